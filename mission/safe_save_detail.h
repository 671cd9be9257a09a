#pragma once

// What the platforms' ways of saving a file share.

#include "mission/safe_save.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qor::detail {

[[noreturn]] void failCreate(const std::string& fileName, std::string cause);
[[noreturn]] void failWrite(std::string cause);

inline constexpr int MaxTemporaryNameTries = 100;

// Causes the system has no words for.
inline constexpr std::string_view LinkNotFollowedCause =
    "a symbolic link in a shared folder that is neither yours nor the folder owner's";
inline constexpr std::string_view HardLinkRefusedCause =
    "another user's file with more than one name in a shared folder";
inline constexpr std::string_view OthersOpenFileCause =
    "a link of /proc to a file that this program does not hold open";
inline constexpr std::string_view OthersFileInSharedFolderCause =
    "the file belongs to another user in a shared folder";
inline constexpr std::string_view ReplacedMeanwhileCause =
    "another file took its name during the save";
inline constexpr std::string_view NotTakenCause = "nothing took the text within two seconds";
// Any program that may read a file may hold its lock, or a Windows file open.
inline constexpr std::string_view InUseCause = "in use by another program";

// The name of a new file beside the target, ".qor-<16 hex digits>.tmp", the
// same length whatever the target's name is, from 64 random bits.
std::string temporaryName(std::uint64_t randomBits);

// Whether a file name is one that temporaryName gives, or one that earlier
// releases gave (".<name>~qor.<process>.<ticks>.<attempt>.tmp").
bool isTemporaryName(std::string_view fileName);

// The last part of a path, after its last slash or backslash.
std::string_view lastPartOf(std::string_view path);

// A file name as Windows makes it, without the dots and spaces that end it,
// unless nothing but dots and spaces would be left.
std::string_view withoutTrailingDotsAndSpaces(std::string_view fileName);

// The device that Windows opens for a file name of this last part, whatever
// its folder, extension and letter case ("nul.txt" opens NUL), as typed
// ("nul"); empty for a name of a file.
std::string_view deviceNamed(std::string_view lastPart);

enum class Attempt { Done, Busy, Failed };

// Repeats the attempt while it answers Busy, pausing `pause` between tries,
// for about `patience` in all; `waiting` hears of the first pause.
Attempt retryWhileBusy(const std::function<Attempt()>& attempt, std::chrono::milliseconds pause,
                       std::chrono::milliseconds patience, const SaveWaitNotice& waiting);

inline constexpr std::chrono::milliseconds BusyPatience{2000};

}  // namespace qor::detail
