// SPDX-License-Identifier: MIT
// The inputs on which the CommonMark library spends time or memory out of all
// proportion to their size, found in the file and defused so that it reads
// them in linear time:
//   - containers opened many to a line (">>>>" or "- - - -"): each later line
//     walks the chain of them, so past the nesting the layout shows the
//     markers are dropped, and what follows is laid out flat;
//   - in one paragraph, hundreds of "![" that no "]" closes (every link walks
//     back over them all) or of "<?", "<!X" and "<![CDATA[" that nothing
//     closes (each scans to the paragraph's end): past the first hundred they
//     are escaped, which reads them as the text they are anyway;
//   - a table row of hundreds of cells (the table extension appends each to
//     a list it walks from its start): its pipes past the bound are escaped,
//     the cells past them read as the text of the last;
//   - in one paragraph, lines after lines that look like a table's delimiter
//     row and match no header (the extension reads the whole paragraph again
//     for each): past a bound they are escaped, read as the text they are;
//   - a table whose header row times its rows passes a bound no document can
//     hold (the library gives every row a cell for each column): it is left
//     as text;
//   - link reference definitions whose address, copied at every use, would
//     come to far more than the file: their address is left out.
// The hazards are looked for as the parser would meet them, in every line,
// since only the parser knows what a line is: the file defused everywhere is
// read first, and the lines that reading takes for code or for an HTML block,
// where the library reads no text and none of this costs it anything, are
// then read again as they are written. Each defusing is said as a warning.
// The file keeps its lines, so places in the defused text are places in the
// file, but for the columns after an edit.
#pragma once

#include "markdown/source_place.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace markdown {

// Lines of the file, first to last (from 1), that the parser read as one
// block of code or of HTML.
struct LineSpan {
    int first, last;
};

class ParserHazards {
public:
    explicit ParserHazards(std::string_view markdown);

    bool any() const { return !edits_.empty(); }
    // Whether a defusing stands in the spans, which it need not.
    bool touches(std::span<const LineSpan> opaque) const;
    // The file with every defusing made but those in the spans (sorted).
    std::string defused(std::span<const LineSpan> opaque = {}) const;
    // What the defusings made say, in the order of the file.
    std::vector<Finding> findings(std::span<const LineSpan> opaque = {}) const;

    // One change of the file's text, within one line.
    struct Edit {
        std::size_t offset, erase;
        std::string insert;
        int line;  // from 1
        // Container markers, which on the first line of a block open the
        // containers around it and stay; elsewhere text of the block.
        bool markers = false;
    };
    // Edits said as one warning, at the first of them made.
    struct Defusing {
        std::string kind, message;
        std::vector<std::size_t> edits;
        std::vector<std::size_t> said_at;  // for each edit, the offset the warning names
    };

private:
    bool made(const Edit& edit, std::span<const LineSpan> opaque) const;
    SourcePlace place_of(std::size_t offset) const;

    std::string_view text_;
    std::vector<std::size_t> line_starts_;
    std::vector<Edit> edits_;
    std::vector<Defusing> defusings_;
};

}  // namespace markdown
