// SPDX-License-Identifier: MIT
#include "cli/volumes.h"

#include "cli/command_support.h"
#include "cli/document_reading.h"
#include "cli/dos_program_name.h"
#include "services/dos_names.h"

#include <algorithm>
#include <system_error>

namespace cli {
namespace {

// Volume number's file in a set of any count, stems cut for each count's
// digits: an older, larger set may have cut its stem shorter.
std::vector<std::filesystem::path> names_of_volume(const std::filesystem::path& output, std::size_t number) {
    std::vector<std::filesystem::path> names;
    for (std::size_t count = number; count < number * 1000; count *= 10) {
        std::filesystem::path name = volume_file(output, number, count);
        if (std::ranges::find(names, name) == names.end()) names.push_back(std::move(name));
    }
    return names;
}

// The volumes of an older set past the count of the new one, which would
// otherwise stand as its continuation: removed up to the first number none
// of whose names is there. A set of one is the output itself and leaves the
// numbered names alone. Gives the exit status.
int remove_old_volumes(const std::filesystem::path& output, std::size_t count) {
    if (count == 1) return exit_done;
    int status = exit_done;
    for (std::size_t number = count + 1;; ++number) {
        bool found = false;
        for (const std::filesystem::path& name : names_of_volume(output, number)) {
            std::error_code error;
            if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(name, error))) continue;
            found = true;
            if (!std::filesystem::remove(name, error))
                status = report(name, "cannot remove this volume of an older set: " + error.message());
        }
        if (!found) return status;
    }
}

}  // namespace

std::string split_help(std::string_view volumes) {
    return "      --split            a document too large for one program becomes\n" + std::string(volumes);
}

std::filesystem::path volume_file(const std::filesystem::path& output, std::size_t number, std::size_t count) {
    const std::string digits = std::to_string(count);
    const std::string stem = output.stem().string().substr(0, pc::base_length - std::min(digits.size(), pc::base_length - 1));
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
    // The volumes take their places together, once all are written whole.
    std::size_t written = 0;
    try {
        host::StagedFiles staged(output.parent_path());
        for (; written < files.size(); ++written) staged.add(files[written].filename().string(), make(texts[written]));
        staged.put_in_place();
    } catch (const host::PartlyInPlace& failure) {
        return report_partly_in_place(files, failure);
    } catch (const std::system_error& error) {
        return report(files[std::min(written, files.size() - 1)], "cannot write: " + error.code().message());
    }
    return remove_old_volumes(output, files.size());
}

}  // namespace cli
