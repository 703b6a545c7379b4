// SPDX-License-Identifier: MIT
#include "packaging/bash_completion.h"

#include "authoring/warning_options.h"
#include "markdown/theme.h"

#include <map>
#include <vector>

namespace packaging {
namespace {

// Where a value's description names a list ("cp437, utf-8 or auto"), its
// words; nothing for a description of another kind ("a file name").
std::vector<std::string> listed_words(std::string_view description) {
    std::vector<std::string> words;
    std::string text(description);
    for (const std::string_view separator : {", ", " or "}) {
        for (std::size_t at; (at = text.find(separator)) != std::string::npos;) text.replace(at, separator.size(), "\n");
    }
    for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
        end = std::min(text.find('\n', start), text.size());
        words.push_back(text.substr(start, end - start));
        if (words.back().find(' ') != std::string::npos) return {};
    }
    if (words.size() < 2) return {};
    return words;
}

// The values the completion offers for an option's value: the words of a
// list its description spells out, each NAME in them as every warning's name,
// and the themes by name.
std::vector<std::string> offered_values(const cli::OptionSpec& option) {
    std::vector<std::string> values;
    if (option.long_name == "theme") {
        for (const markdown::Theme& theme : markdown::themes()) values.emplace_back(theme.name);
        return values;
    }
    constexpr std::string_view placeholder = "NAME";
    for (const std::string& word : listed_words(option.value)) {
        const std::size_t at = word.find(placeholder);
        if (at == std::string::npos) {
            values.push_back(word);
            continue;
        }
        for (const authoring::WarningKind& kind : authoring::warning_kinds())
            values.push_back(word.substr(0, at) + std::string(kind.name) + word.substr(at + placeholder.size()));
    }
    return values;
}

// What an option's value is, as its description says it: a folder, a file,
// or something else, which is left to the user to type.
enum class ValueKind { none, file, folder, other };

ValueKind value_kind(const cli::OptionSpec& option) {
    if (option.value.empty()) return ValueKind::none;
    if (option.value.find("folder") != std::string_view::npos) return ValueKind::folder;
    if (option.value.find("file") != std::string_view::npos) return ValueKind::file;
    return ValueKind::other;
}

std::string spellings(const cli::OptionSpec& option) {
    std::string words = "--" + std::string(option.long_name);
    if (option.short_name) words = std::string("-") + option.short_name + ' ' + words;
    return words;
}

void add_word(std::string& list, std::string_view word) {
    if (!list.empty()) list += ' ';
    list += word;
}

// One "case" branch: the subcommand's options, and those whose value is a
// file, a folder or something else.
std::string branch_for(const cli::Subcommand& command) {
    std::string options = "-h --help", files, folders, others;
    for (const cli::OptionSpec& option : command.options) {
        const std::string words = spellings(option);
        add_word(options, words);
        switch (value_kind(option)) {
        case ValueKind::file: add_word(files, words); break;
        case ValueKind::folder: add_word(folders, words); break;
        case ValueKind::other: add_word(others, words); break;
        case ValueKind::none: break;
        }
    }
    return "        " + std::string(command.name) + ")\n"
           "            options='" + options + "' files='" + files + "' folders='" + folders +
           "' others='" + others + "' ;;\n";
}

// A function that prints the values an option of a subcommand takes, for
// each option (by every spelling) that takes one of a list. The subcommands
// whose option takes the same values share a branch.
std::string values_function(std::span<const cli::Subcommand* const> commands) {
    std::map<std::pair<std::string, std::string>, std::string> patterns;  // by spelling and values
    for (const cli::Subcommand* command : commands) {
        for (const cli::OptionSpec& option : command->options) {
            std::string values;
            for (const std::string& value : offered_values(option)) add_word(values, value);
            if (values.empty()) continue;
            std::vector<std::string> spellings{"--" + std::string(option.long_name)};
            if (option.short_name) spellings.push_back(std::string("-") + option.short_name);
            for (const std::string& spelling : spellings) {
                std::string& pattern = patterns[{spelling, values}];
                pattern += (pattern.empty() ? "'" : "|'") + std::string(command->name) + " " + spelling + "'";
            }
        }
    }
    std::string branches;
    for (const auto& [key, pattern] : patterns) branches += "        " + pattern + ") echo '" + key.second + "' ;;\n";
    return "# The values an option of a subcommand takes, where it takes one of a list.\n"
           "_selfdoc_values() {\n"
           "    case \"$1 $2\" in\n" +
           branches +
           "    esac\n"
           "}\n";
}

}  // namespace

std::string bash_completion(std::span<const cli::Subcommand* const> commands) {
    std::string names;
    std::string branches;
    for (const cli::Subcommand* command : commands) {
        add_word(names, command->name);
        branches += branch_for(*command);
    }
    return "# bash completion for selfdoc: its subcommands, their options, the files\n"
           "# and folders that the options and the subcommands take, and the values of\n"
           "# the options that take one of a list.\n" +
           values_function(commands) +
           "_selfdoc() {\n"
           "    local current=${COMP_WORDS[COMP_CWORD]} previous=${COMP_WORDS[COMP_CWORD-1]}\n"
           "    COMPREPLY=()\n"
           "    # bash splits --folder=DIR at the '='.\n"
           "    if [[ $current == = ]]; then\n"
           "        current=\n"
           "    elif [[ $previous == = ]]; then\n"
           "        previous=${COMP_WORDS[COMP_CWORD-2]}\n"
           "    fi\n"
           "    if (( COMP_CWORD == 1 )); then\n"
           "        COMPREPLY=($(compgen -W '" + names + " -h --help -V --version' -- \"$current\"))\n"
           "        return\n"
           "    fi\n"
           "    local options files folders others\n"
           "    case ${COMP_WORDS[1]} in\n" +
           branches +
           "        *) return ;;\n"
           "    esac\n"
           "    case \" $files \" in *\" $previous \"*) COMPREPLY=($(compgen -f -- \"$current\")); return ;; esac\n"
           "    case \" $folders \" in *\" $previous \"*) COMPREPLY=($(compgen -d -- \"$current\")); return ;; esac\n"
           "    case \" $others \" in *\" $previous \"*)\n"
           "        COMPREPLY=($(compgen -W \"$(_selfdoc_values \"${COMP_WORDS[1]}\" \"$previous\")\" -- \"$current\")); return ;;\n"
           "    esac\n"
           "    # A short option's value may stand in the same word: -Wno-blink.\n"
           "    local short=${current:0:2}\n"
           "    if [[ $current == -[!-]?* ]] && case \" $others \" in *\" $short \"*) true ;; *) false ;; esac; then\n"
           "        COMPREPLY=($(compgen -P \"$short\" -W \"$(_selfdoc_values \"${COMP_WORDS[1]}\" \"$short\")\" -- \"${current:2}\"))\n"
           "        return\n"
           "    fi\n"
           "    if [[ $current == -* ]]; then\n"
           "        COMPREPLY=($(compgen -W \"$options\" -- \"$current\"))\n"
           "    else\n"
           "        COMPREPLY=($(compgen -f -- \"$current\"))\n"
           "    fi\n"
           "}\n"
           "complete -o filenames -F _selfdoc selfdoc\n";
}

}  // namespace packaging
