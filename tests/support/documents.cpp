#include "tests/support/documents.h"

namespace viewer_test {

std::string numbered_lines(int count) {
    std::string text;
    for (int line = 1; line <= count; ++line) text += "line " + std::to_string(line) + "\n";
    return text;
}

}  // namespace viewer_test
