// Documents made for tests.
#pragma once

#include <string>

namespace viewer_test {

// "line 1" to "line <count>", each on its own line: N = count + 1.
std::string numbered_lines(int count);

}  // namespace viewer_test
