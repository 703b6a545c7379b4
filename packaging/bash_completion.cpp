#include "packaging/bash_completion.h"

#include <vector>

namespace packaging {
namespace {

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

}  // namespace

std::string bash_completion(std::span<const cli::Subcommand* const> commands) {
    std::string names;
    std::string branches;
    for (const cli::Subcommand* command : commands) {
        add_word(names, command->name);
        branches += branch_for(*command);
    }
    return "# bash completion for selfdoc: its subcommands, their options, and the files\n"
           "# and folders that the options and the subcommands take.\n"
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
           "    case \" $others \" in *\" $previous \"*) return ;; esac\n"
           "    if [[ $current == -* ]]; then\n"
           "        COMPREPLY=($(compgen -W \"$options\" -- \"$current\"))\n"
           "    else\n"
           "        COMPREPLY=($(compgen -f -- \"$current\"))\n"
           "    fi\n"
           "}\n"
           "complete -o filenames -F _selfdoc selfdoc\n";
}

}  // namespace packaging
