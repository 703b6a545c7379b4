// SPDX-License-Identifier: MIT
#include "tests/random/random_case.h"

#include "document/document_block.h"
#include "image/image_builder.h"
#include "image/viewer_area.h"
#include "tests/random/dice.h"
#include "tests/random/random_document.h"
#include "tests/random/random_keys.h"
#include "tests/support/viewer_run.h"

#include <algorithm>
#include <exception>

namespace random_case {
namespace {

// How many attempts a shrink may make: each is a run on both builds.
constexpr int shrink_attempts = 4000;

// Drops ever smaller runs of items, keeping every drop after which the case
// still fails.
template <typename Item>
void drop_items(std::vector<Item>& items, int& attempts, const std::function<bool(const std::vector<Item>&)>& fails) {
    for (std::size_t run = std::max<std::size_t>(1, items.size() / 2); run > 0; run /= 2) {
        for (std::size_t at = 0; at < items.size() && attempts > 0;) {
            std::vector<Item> fewer = items;
            fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(at),
                        fewer.begin() + static_cast<std::ptrdiff_t>(std::min(items.size(), at + run)));
            --attempts;
            if (fails(fewer)) items = std::move(fewer);
            else at += run;
        }
    }
}

}  // namespace

std::size_t document_room() {
    return image::document_room(viewer_area::bytes().size(), {}).room - block_layout::text_offset;
}

RandomCase make_case(uint64_t seed) {
    Dice dice(seed);
    RandomCase made;
    made.seed = seed;
    made.document = random_document(dice, document_room());
    const std::vector<uint8_t> text = viewer_test::stored_text(made.document);
    made.files = random_files(dice, text.size());
    made.keys = random_keys(dice, text, made.files);
    made.refuse_creates = dice.chance(8);
    return made;
}

std::string describe(const Failure& failure) {
    switch (failure.kind) {
    case Failure::Kind::refused: return "the builder refused the document: " + failure.what;
    case Failure::Kind::exe_fault: return "the .EXE faulted: " + failure.what;
    case Failure::Kind::host_fault: return "the host core failed: " + failure.what;
    case Failure::Kind::difference: return failure.what;
    }
    return failure.what;
}

std::optional<Failure> check_case(const RandomCase& random_case) {
    const viewer_test::Script script(random_case.keys);
    const viewer_test::RunSetup setup{.files = random_case.files, .refuse_creates = random_case.refuse_creates};
    std::vector<uint8_t> exe;
    try {
        exe = image::make_exe(viewer_area::bytes(), viewer_test::stored_text(random_case.document));
    } catch (const std::exception& refusal) {
        return Failure{Failure::Kind::refused, refusal.what()};
    }
    viewer_test::Outcome emulated;
    try {
        emulated = viewer_test::run_program(exe, script, setup);
    } catch (const std::exception& fault) {
        return Failure{Failure::Kind::exe_fault, fault.what()};
    }
    viewer_test::Outcome host;
    try {
        host = viewer_test::run_on_host(random_case.document, script, setup);
    } catch (const std::exception& fault) {
        return Failure{Failure::Kind::host_fault, fault.what()};
    }
    if (std::optional<std::string> parted = viewer_test::difference(host, emulated))
        return Failure{Failure::Kind::difference, std::move(*parted)};
    return std::nullopt;
}

std::vector<std::string> lines_of(const std::string& document) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < document.size()) {
        const std::size_t end = document.find('\n', start);
        const std::size_t next = end == std::string::npos ? document.size() : end + 1;
        lines.push_back(document.substr(start, next - start));
        start = next;
    }
    return lines;
}

RandomCase shrink(RandomCase failing, Failure::Kind kind, const Check& check) {
    int attempts = shrink_attempts;
    const auto fails = [&](const RandomCase& candidate) {
        const std::optional<Failure> failure = check(candidate);
        return failure && failure->kind == kind;
    };
    drop_items<pc::Key>(failing.keys, attempts, [&](const std::vector<pc::Key>& keys) {
        RandomCase candidate = failing;
        candidate.keys = keys;
        return fails(candidate);
    });
    std::vector<std::string> lines = lines_of(failing.document);
    drop_items<std::string>(lines, attempts, [&](const std::vector<std::string>& fewer) {
        RandomCase candidate = failing;
        candidate.document.clear();
        for (const std::string& line : fewer) candidate.document += line;
        if (!fails(candidate)) return false;
        failing.document = candidate.document;
        return true;
    });
    return failing;
}

}  // namespace random_case
