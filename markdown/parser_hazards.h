// SPDX-License-Identifier: MIT
// The inputs on which the CommonMark library spends time or memory out of all
// proportion to their size, found in the file before the library reads it and
// defused so that it reads them in linear time:
//   - containers opened many to a line (">>>>" or "- - - -"): each later line
//     walks the chain of them, so past the nesting the layout shows the
//     markers are dropped, and what follows is laid out flat;
//   - in one paragraph, hundreds of "![" that no "]" closes (every link walks
//     back over them all) or of "<?", "<!X" and "<![CDATA[" that nothing
//     closes (each scans to the paragraph's end): past the first hundred they
//     are escaped, which reads them as the text they are anyway;
//   - a table whose header row times its rows passes a bound no document can
//     hold (the library gives every row a cell for each column): it is left
//     as text;
//   - link reference definitions whose address, copied at every use, would
//     come to far more than the file: their address is left out.
// Each defusing is said as a warning. The file keeps its lines, so places in
// the defused text are places in the file, but for the columns after an edit.
#pragma once

#include "markdown/source_place.h"

#include <string>
#include <string_view>
#include <vector>

namespace markdown {

struct DefusedText {
    std::string text;
    std::vector<Finding> findings;
};

DefusedText defused(std::string_view markdown);

}  // namespace markdown
