// SPDX-License-Identifier: MIT
// Case files: every byte of a document and of a file comes back as written,
// and a malformed file is refused with the line at fault.
#include "tests/random/case_file.h"

#include "tests/support/temporary_folder.h"

#include <gtest/gtest.h>

namespace random_case {
namespace {

TEST(CaseFile, ComesBackAsWritten) {
    CaseFile file;
    file.random_case.seed = 18446744073709551615u;
    file.random_case.document = "~1FTitle\r\n\x1A\xFF\n\nno line end\x1A";
    file.random_case.keys = {{0x00, 0x00}, {0x51, 0x00}, {0xFF, 0xFF}, {0x14, 't'}};
    file.random_case.files = {{"OLD.TXT", {'\n', '\n', 0x00, 0x1A}}, {"A B", {}}};
    file.random_case.refuse_creates = true;
    file.fault = "at key wait 3 the screens differ:\ncell 1,2";
    file.skip = "the viewer core reads past the text";

    test_support::TemporaryFolder folder;
    write_case_file(folder.path() / "x.case", file);
    const CaseFile back = read_case_file(folder.path() / "x.case");
    EXPECT_EQ(back.random_case.seed, file.random_case.seed);
    EXPECT_EQ(back.random_case.document, file.random_case.document);
    ASSERT_EQ(back.random_case.keys.size(), file.random_case.keys.size());
    for (std::size_t i = 0; i < back.random_case.keys.size(); ++i) {
        EXPECT_EQ(back.random_case.keys[i].scan, file.random_case.keys[i].scan);
        EXPECT_EQ(back.random_case.keys[i].character, file.random_case.keys[i].character);
    }
    EXPECT_EQ(back.random_case.files, file.random_case.files);
    EXPECT_TRUE(back.random_case.refuse_creates);
    EXPECT_EQ(back.fault, "at key wait 3 the screens differ: cell 1,2");  // on one line
    EXPECT_EQ(back.skip, file.skip);
    EXPECT_EQ(folder.files().size(), 1u) << "nothing but the case is left behind";
}

TEST(CaseFile, RefusesWhatIsNoCase) {
    struct Bad {
        const char* text;
        const char* message;
    };
    const Bad cases[] = {
        {"keys 51:00 5100\ndocument 1\nx\n", "line 1: \"5100\" is no key"},
        {"keys 51:0G\ndocument 1\nx\n", "\"51:0G\" is no key"},
        {"seed twelve\ndocument 1\nx\n", "line 1: \"twelve\" is no number"},
        {"seed 1\ndocument 10\nabc\n", "line 2: the file ends before the 10 bytes"},
        {"document 3\nabcd\n", "the file ends before the 3 bytes"},
        {"file OLD.TXT\ndocument 1\nx\n", "\"file\" needs a name and a byte count"},
        {"colour 7\ndocument 1\nx\n", "line 1: \"colour\" is no part of a case"},
        {"seed 1\nkeys\n", "the case has no document"},
        {"seed 1", "a line has no line end"},
    };
    for (const Bad& bad : cases) {
        try {
            read_case(bad.text);
            ADD_FAILURE() << "accepted: " << bad.text;
        } catch (const CaseFileError& error) {
            EXPECT_NE(std::string(error.what()).find(bad.message), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace random_case
