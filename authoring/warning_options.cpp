// SPDX-License-Identifier: MIT
#include "authoring/warning_options.h"

#include <algorithm>

namespace authoring {
namespace {

constexpr WarningKind kinds[] = {
    {"encoding", "UTF-8 letters beside bytes that are not, read as cp437"},
    {"transliterated", "a character written as a stand-in (--transliterate, .md)"},
    {"lost-tilde", "a tilde before one hex digit, which disappears"},
    {"invisible-text", "text in a colour whose foreground is its background"},
    {"blink", "a colour code with the blink bit"},
    {"anchor-name", "an anchor no function key reaches: its name is no digit"},
    {"duplicate-anchor", "a second anchor of the same name"},
    {"anchor-place", "an anchor after its line's start: a jump shifts the page"},
    {"long-line", "characters the sideways view never reaches"},
    {"scroll-colour", "the lines below change colour as the view scrolls sideways"},
    {"cut-code", "a code cut by a sideways step, shown in part", false},
    {"open-colour", "a colour left in force after its line"},
    {"size", "a document that leaves less than 5 % of its room free"},
    {"html", "an HTML tag in a Markdown file that the screen cannot show"},
    {"nesting", "Markdown or HTML nested too deep to show: laid out flat"},
    {"input-limit", "Markdown that would take far too long to read: read simply"},
    {"section-link", "a link to a section or an anchor the Markdown file lacks"},
};

const WarningKind* kind_named(std::string_view name) {
    const auto found = std::ranges::find(kinds, name, &WarningKind::name);
    return found == std::end(kinds) ? nullptr : found;
}

bool known(std::string_view name) { return kind_named(name) != nullptr; }

}  // namespace

std::span<const WarningKind> warning_kinds() { return kinds; }

std::optional<std::string> WarningOptions::take(std::string_view option) {
    const auto named = [&](std::string_view prefix, std::set<std::string, std::less<>>& into,
                           std::set<std::string, std::less<>>* out_of) -> std::optional<std::string> {
        const std::string_view name = option.substr(prefix.size());
        if (!known(name)) return "unknown warning '" + std::string(name) + "' in -W" + std::string(option);
        into.emplace(name);
        if (out_of) out_of->erase(std::string(name));
        return std::nullopt;
    };
    if (option == "error") {
        all_errors_ = true;
        return std::nullopt;
    }
    if (option.starts_with("error=")) return named("error=", errors_, &not_errors_);
    if (option.starts_with("no-error=")) return named("no-error=", not_errors_, &errors_);
    if (option.starts_with("no-")) return named("no-", off_, &asked_);
    if (!known(option)) return "unknown warning option -W" + std::string(option);
    off_.erase(std::string(option));
    asked_.emplace(option);
    return std::nullopt;
}

std::optional<Diagnostic> WarningOptions::apply(Diagnostic diagnostic) const {
    if (diagnostic.severity != Severity::warning) return diagnostic;
    if (off_.contains(diagnostic.kind)) return std::nullopt;
    const WarningKind* kind = kind_named(diagnostic.kind);
    if (kind && !kind->said_unasked && !asked_.contains(diagnostic.kind)) return std::nullopt;
    const bool error = errors_.contains(diagnostic.kind) || (all_errors_ && !not_errors_.contains(diagnostic.kind));
    if (error) diagnostic.severity = Severity::error;
    return diagnostic;
}

}  // namespace authoring
