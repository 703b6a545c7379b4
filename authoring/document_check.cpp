// SPDX-License-Identifier: MIT
#include "authoring/document_check.h"

#include "authoring/document_lint.h"
#include "image/image_builder.h"

#include <algorithm>

namespace authoring {
namespace {

Diagnostic placed(const image::TextFault& fault, const SourceText& source) {
    const int column = fault.line > 0 ? source.column(fault.line, fault.column) : 0;
    return {Severity::error, fault.line, column, "", fault.message, {}};
}

// The file's order: by line and column, what belongs to the whole document last.
bool earlier(const Diagnostic& a, const Diagnostic& b) {
    const auto key = [](const Diagnostic& d) { return std::pair(d.line == 0 ? INT32_MAX : d.line, d.column); };
    return key(a) < key(b);
}

}  // namespace

bool DocumentCheck::has_errors() const {
    return std::ranges::any_of(diagnostics, [](const Diagnostic& d) { return d.severity == Severity::error; });
}

DocumentCheck check_document(std::span<const uint8_t> file, const CheckOptions& options, std::size_t viewer_size) {
    DocumentCheck check{read_document(file, options.reading), {}, {}};
    if (check.source.refused) {  // no text to check
        check.diagnostics = check.source.diagnostics;
        return check;
    }
    std::vector<Diagnostic> found = check.source.diagnostics;
    image::PreparedText prepared = image::prepare_document(check.source.text);
    for (const image::TextFault& fault : prepared.faults) found.push_back(placed(fault, check.source));
    check.text = std::move(prepared.text);
    if (!check.text.empty()) {
        if (const auto fault = image::size_fault(viewer_size, check.text)) found.push_back(placed(*fault, check.source));
        std::ranges::move(lint_document(check.text, check.source, {viewer_size, options.room_note}),
                          std::back_inserter(found));
    }
    std::ranges::stable_sort(found, earlier);
    for (Diagnostic& diagnostic : found) {
        if (auto applied = options.warnings.apply(std::move(diagnostic))) check.diagnostics.push_back(std::move(*applied));
    }
    return check;
}

}  // namespace authoring
