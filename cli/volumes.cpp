// SPDX-License-Identifier: MIT
#include "cli/volumes.h"

#include "cli/command_support.h"
#include "cli/document_reading.h"
#include "cli/dos_program_name.h"

#include <algorithm>

namespace cli {
namespace {

constexpr std::size_t dos_name_letters = 8;

}  // namespace

std::string split_help(std::string_view volumes) {
    return "      --split            a document too large for one program becomes\n" + std::string(volumes);
}

std::filesystem::path volume_file(const std::filesystem::path& output, std::size_t number, std::size_t count) {
    const std::string digits = std::to_string(count);
    const std::string stem = output.stem().string().substr(0, dos_name_letters - std::min(digits.size(), dos_name_letters - 1));
    std::filesystem::path name = dos_program_name(stem + std::to_string(number));
    return output.parent_path() / name.replace_extension(output.extension());
}

authoring::VolumeSplit volume_split(const std::filesystem::path& output, std::string_view named_extension) {
    const std::filesystem::path extension = named_extension.empty() ? output.extension() : named_extension;
    return {volume_room(), [output, extension](std::size_t number, std::size_t count) {
                return volume_file(output, number, count).filename().replace_extension(extension).string();
            }};
}

std::vector<std::span<const uint8_t>> texts_of(const CheckedFile& checked) {
    if (checked.volumes.empty()) return {checked.check.text};
    return {checked.volumes.begin(), checked.volumes.end()};
}

int write_volumes(const std::filesystem::path& input, const std::filesystem::path& output,
                  std::span<const std::span<const uint8_t>> texts,
                  const std::function<std::vector<uint8_t>(std::span<const uint8_t> text)>& make) {
    std::vector<std::filesystem::path> files;
    for (std::size_t number = 1; number <= texts.size(); ++number)
        files.push_back(texts.size() == 1 ? output : volume_file(output, number, texts.size()));
    // A name that cannot take its volume stops the set before any volume is written.
    for (const std::filesystem::path& file : files) {
        if (const auto problem = unfit_output(input, file)) return report(file, *problem);
    }
    for (std::size_t index = 0; index < files.size(); ++index) {
        if (const int status = write_output(input, files[index], make(texts[index])); status != exit_done) return status;
    }
    return exit_done;
}

}  // namespace cli
