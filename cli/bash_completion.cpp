/*
 * Builds the bash completion script as one string: two fixed shell helpers, then a function whose
 * case statement has one arm for each option that takes a value, and a default arm that offers
 * every option name. A value arm either passes the word to the file or folder helper, or feeds the
 * offering helper a here-document of the allowed words, taken from the option's catalogue or the
 * range of skill numbers. Both the arms and the name list are read from commandOptions(), so an
 * option added to that table shows up in the script.
 */
#include "cli/bash_completion.h"

#include "mission/catalogue.h"
#include "mission/command_options.h"

#include <span>
#include <string_view>

namespace qor::cli {

namespace {

// Offers the words, one per line on standard input, that begin with the word
// being completed, each quoted for the shell so that it stays one word. Inside
// an opening quote, bash puts the word after that quote and closes it, so the
// word is offered as it stands, with only what that quote cannot hold escaped.
constexpr std::string_view OfferTexts = R"bash(_qor_mission_offer()
{
    local cur=$1 quote= text b='\' d='"' q="'"
    case $cur in
        [\"\']*) quote=${cur:0:1} cur=${cur:1} ;;
        *) cur=${cur//"$b "/" "} ;;
    esac
    while IFS= read -r text; do
        [[ $text == "$cur"* ]] || continue
        case $quote in
            \")
                text=${text//"$b"/"$b$b"} text=${text//"$d"/"$b$d"}
                text=${text//"\$"/"$b\$"} text=${text//"\`"/"$b\`"}
                ;;
            \') text=${text//"$q"/"$q$b$q$q"} ;;
            *) printf -v text %q "$text" ;;
        esac
        COMPREPLY+=("$text")
    done
}

# Offers the files (-f) or folders (-d) that begin with the word being
# completed, which bash quotes as file names.
_qor_mission_files()
{
    local cur=$2 b='\'
    case $cur in
        [\"\']*) cur=${cur:1} ;;
        *) cur=${cur//"$b "/" "} ;;
    esac
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen "$1" -- "$cur")
}
)bash";

// Each catalogue key goes on a line of its own, the form the here-document feeds to
// _qor_mission_offer, whose read -r keeps spaces and slashes inside a key.
std::string lines(std::span<const CatalogueEntry> table)
{
    std::string text;
    for (const CatalogueEntry& entry : table) {
        text += entry.key;
        text += '\n';
    }
    return text;
}

// The loop includes highest, so a highest of 4 gives the five lines "0" to "4".
std::string numbersUpTo(std::uint32_t highest)
{
    std::string text;
    for (std::uint32_t n = 0; n <= highest; ++n) text += std::to_string(n) + '\n';
    return text;
}

// The words an option's value may be, one per line; empty for none.
std::string valueWords(const CommandOption& option)
{
    // The catalogue is checked first, so an option with a catalogue offers its keys whatever its
    // value kind is.
    if (option.catalogue) return lines(option.catalogue->entries);
    if (option.value == OptionValue::SkillNumber) return numbersUpTo(highestNumber(option.value));
    return {};
}

std::string valueCase(const CommandOption& option)
{
    // The arm's pattern is the option's name exactly as written, and it is matched against the
    // word before the one being completed.
    const std::string arm = "        " + std::string(option.name) + ")\n";
    if (option.value == OptionValue::FileName || option.value == OptionValue::OptionalFolder) {
        // A FileName option completes files (-f) and an OptionalFolder option completes folders
        // (-d); both go through compgen in _qor_mission_files.
        const std::string_view kind = option.value == OptionValue::FileName ? "-f" : "-d";
        return arm + "            _qor_mission_files " + std::string(kind) +
               " \"$cur\"\n            ;;\n";
    }
    // The delimiter is quoted, so bash expands nothing inside the word list. When valueWords is
    // empty the here-document is empty and nothing is offered.
    return arm + "            _qor_mission_offer \"$cur\" <<'QOR_TEXTS'\n" + valueWords(option) +
           "QOR_TEXTS\n            ;;\n";
}

// All the names of every option, aliases before the main name, separated by spaces, for the
// default arm's compgen -W.
std::string optionNames()
{
    std::string names;
    for (const CommandOption& option : commandOptions()) {
        for (const std::string_view name : option.otherNames) names.append(name).append(" ");
        names += option.name;
        names += ' ';
    }
    // Removes the space left after the last name.
    names.pop_back();
    return names;
}

}  // namespace

std::string bashCompletionScript()
{
    const std::string program(CommandProgramName);
    // For "--option=value", bash makes "=" a word of its own. When the current word is "=", it is
    // cleared and the option is the word before it. When the previous word is "=", the option is
    // two words back.
    std::string script = "# bash completion for " + program +
                         ", written from its option table and catalogue\n\n" +
                         std::string(OfferTexts) +
                         "\n_qor_mission()\n"
                         "{\n"
                         "    local cur=${COMP_WORDS[COMP_CWORD]} previous=\n"
                         "    ((COMP_CWORD > 0)) && previous=${COMP_WORDS[COMP_CWORD - 1]}\n"
                         "    # --option=value: bash splits at the equals sign.\n"
                         "    [[ $cur == = ]] && cur=\n"
                         "    if [[ $previous == = ]] && ((COMP_CWORD > 1)); then\n"
                         "        previous=${COMP_WORDS[COMP_CWORD - 2]}\n"
                         "    elif [[ ${COMP_WORDS[COMP_CWORD]} == = ]]; then\n"
                         "        previous=${COMP_WORDS[COMP_CWORD - 1]}\n"
                         "    fi\n"
                         "    COMPREPLY=()\n"
                         "    case $previous in\n";
    // Options that take no value get no arm, so after them the default arm offers option names
    // again.
    for (const CommandOption& option : commandOptions()) {
        if (option.takesValue()) script += valueCase(option);
    }
    script +=
        "        *)\n"
        "            COMPREPLY=($(compgen -W '" +
        optionNames() +
        "' -- \"$cur\"))\n"
        "            ;;\n"
        "    esac\n"
        "}\n\n"
        "complete -F _qor_mission " +
        program + "\n";
    return script;
}

}  // namespace qor::cli
