#pragma once

#include "mission/command_options.h"
#include "mission/mission_writer.h"
#include "mission/shown_text.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qor {

// The shell that a reproducing command line is written for: a POSIX shell,
// or Windows' cmd.exe in front of a program that splits its command line as
// the C runtime does.
enum class Shell { Posix, Cmd };

#ifdef _WIN32
inline constexpr Shell NativeShell = Shell::Cmd;
#else
inline constexpr Shell NativeShell = Shell::Posix;
#endif

// The text as one word for a POSIX shell, shown in the encoding: unchanged
// when it holds only characters the shell takes literally, in single quotes,
// with each embedded quote written '\'', when it shows as it is, otherwise
// in $'...' with escapes (see shellEscaped), as is a text cut at `limit`.
std::string shellQuoted(std::string_view text, Encoding encoding = Encoding::Utf8,
                        std::size_t limit = std::string_view::npos);

// The text as one argument typed at cmd.exe, shown in the encoding: unchanged
// when it holds only characters that neither cmd nor the C runtime treat
// apart; otherwise in double quotes, with a quote and the backslashes before
// it or before the closing quote escaped by backslashes for the C runtime, and
// each percent sign between quotes of its own, so that no %name% is expanded.
// Where the text holds a quote, every character that cmd treats apart is
// escaped with a caret too, the quotes included. A text that does not show as
// it is, or is cut at `limit`, is given in quotes as shownText shows it, as
// cmd cannot take a control character.
std::string cmdQuoted(std::string_view text, Encoding encoding = Encoding::Utf8,
                      std::size_t limit = std::string_view::npos);

// How a reproducing command line is written: the program it names, as it is
// to be typed before quoting, the shell it is for, and the encoding its texts
// are shown in.
struct CommandForm {
    std::string program = std::string(CommandProgramName);
    Shell shell = NativeShell;
    Encoding encoding = Encoding::Utf8;
};

// The qor-mission command line that writes the same file again: every
// setting that differs from the command's default, the seed, and the output
// file unless it is vaskel.m, each shown in the encoding, for this system's
// shell. A selector's text longer than MaxShownBytes is cut there; the
// output's name never is.
std::string reproducingCommand(const MissionSettings& settings, std::uint32_t seed,
                               std::string_view output = MissionFileName,
                               Encoding encoding = Encoding::Utf8);
std::string reproducingCommand(const MissionSettings& settings, std::uint32_t seed,
                               std::string_view output, const CommandForm& form);

// The form of the command that a window shows: on Windows, qor-mission.exe
// by its full path when it lies beside the running program, as the installer
// and the portable archive put it, for cmd.exe; elsewhere, qor-mission for a
// POSIX shell.
CommandForm windowCommandForm();

// Two lines for the window: the seed, and the command that writes the same
// vaskel.m again.
std::string reproductionNote(const MissionSettings& settings, std::uint32_t seed,
                             const CommandForm& form = windowCommandForm());

}  // namespace qor
