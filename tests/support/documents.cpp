// SPDX-License-Identifier: MIT
#include "tests/support/documents.h"

#include <random>

namespace viewer_test {

std::string numbered_lines(int count) {
    std::string text;
    for (int line = 1; line <= count; ++line) text += "line " + std::to_string(line) + "\n";
    return text;
}

std::string random_document(unsigned seed) {
    constexpr char hex_digits[] = "0123456789ABCDEF";
    std::mt19937 random(seed);
    std::string text;
    const int lines = 1 + static_cast<int>(random() % 300);
    for (int line = 0; line < lines; ++line) {
        const int length = static_cast<int>(random() % 120);
        for (int i = 0; i < length; ++i) {
            switch (random() % 14) {
            case 0: text += '~'; break;
            case 1: text += "~~"; break;
            case 2: text += {'~', hex_digits[random() % 16], hex_digits[random() % 16]}; break;
            case 3: text += "~#" + std::to_string(random() % 10); break;
            case 4: text += static_cast<char>(0x80 + random() % 0x80); break;
            default: text += static_cast<char>(0x20 + random() % 0x60); break;
            }
        }
        text += '\n';
    }
    return text;
}

}  // namespace viewer_test
