// SPDX-License-Identifier: MIT
// A document too large for one program made a set of volumes (--split), as
// build, convert and web write them: the volumes' names, and writing them.
#pragma once

#include "authoring/text_volumes.h"
#include "cli/command_options.h"
#include "cli/document_options.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace cli {

inline constexpr OptionSpec split_option{"split"};

// What --help says of --split, followed by the lines that say what a volume is.
std::string split_help(std::string_view volumes);

// The file of volume number of count: the output's stem in capitals, cut so
// that stem and number fit the 8 letters of a DOS name, then the number, with
// the output's extension (BIG.EXE gives BIG1.EXE; manual.exe, as the twelfth
// of twelve, MANUAL12.exe).
std::filesystem::path volume_file(const std::filesystem::path& output, std::size_t number, std::size_t count);

// What a volume's closing line names the next one's program by: DOS reads a
// name in any case, and the texts convert writes are those build makes.
inline constexpr std::string_view program_extension = ".EXE";

// The split of a document whose volumes are files named after output, and
// name one another by those names with the extension given (a program's), or
// their own when it is empty (a page's).
authoring::VolumeSplit volume_split(const std::filesystem::path& output, std::string_view named_extension = {});

// The texts of a checked document: its volumes, or its one text.
std::vector<std::span<const uint8_t>> texts_of(const CheckedFile& checked);

// Writes the bytes made of each text to its volume's file, or of the one text
// of a document that needed no split to output; a fault is reported. Gives
// the exit status.
int write_volumes(const std::filesystem::path& input, const std::filesystem::path& output,
                  std::span<const std::span<const uint8_t>> texts,
                  const std::function<std::vector<uint8_t>(std::span<const uint8_t> text)>& make);

}  // namespace cli
