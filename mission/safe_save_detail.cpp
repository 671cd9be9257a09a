/*
 * Shared helpers of the platforms' saves: naming temporaries and recognising them, including the
 * earlier releases' layout, reducing a name as Windows does (trailing dots and spaces, device
 * names), throwing SaveError with a cause, and retrying an attempt while it reports Busy.
 */
#include "mission/safe_save_detail.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <thread>

namespace qor::detail {

namespace {

constexpr std::string_view TemporaryStart = ".qor-";
constexpr std::string_view TemporaryEnd = ".tmp";
// Sixteen hex digits hold all 64 bits given to temporaryName.
constexpr std::size_t TemporaryDigits = 16;
constexpr std::string_view EarlierTemporaryMark = "~qor.";

bool isDigitIn(char c, int base)
{
    const auto byte = static_cast<unsigned char>(c);
    return base == 16 ? std::isxdigit(byte) != 0 : std::isdigit(byte) != 0;
}

// Consumes a run of digits in the given base and the dot after it.
bool skipNumberAndDot(std::string_view& text, int base)
{
    std::size_t length = 0;
    while (length < text.size() && isDigitIn(text[length], base)) ++length;
    if (length == 0 || length == text.size() || text[length] != '.') return false;
    text.remove_prefix(length + 1);
    return true;
}

bool isEarlierTemporaryName(std::string_view fileName)
{
    const std::size_t mark = fileName.rfind(EarlierTemporaryMark);
    if (!fileName.starts_with('.') || mark == std::string_view::npos) return false;
    std::string_view rest = fileName.substr(mark + EarlierTemporaryMark.size());
    // A process part that starts with '0' is refused, so neither process 0 nor a padded number
    // matches the earlier layout.
    return !rest.starts_with('0') && skipNumberAndDot(rest, 10) && skipNumberAndDot(rest, 16) &&
           skipNumberAndDot(rest, 10) && rest == TemporaryEnd.substr(1);
}

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    // Ranges of different lengths compare unequal before any character is looked at.
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) ==
               std::toupper(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::string_view lastPartOf(std::string_view path)
{
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

std::string_view withoutTrailingDotsAndSpaces(std::string_view fileName)
{
    // Only dots and spaces in the last part are taken off: "dir/a. ." gives "dir/a", while "x/..."
    // stays as it is, since its last kept character 'x' lies before the last part, and "..."
    // stays, since nothing is kept.
    const std::size_t lastKept = fileName.find_last_not_of(". ");
    if (lastKept == std::string_view::npos ||
        lastKept < fileName.size() - lastPartOf(fileName).size())
        return fileName;
    return fileName.substr(0, lastKept + 1);
}

std::string_view deviceNamed(std::string_view lastPart)
{
    static constexpr std::array<std::string_view, 30> Devices{
        "CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "COM1", "COM2", "COM3", "COM4", "COM5",
        "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7",
        "LPT8", "LPT9",
        // Superscript digits, in UTF-8.
        "COM\xC2\xB9", "COM\xC2\xB2", "COM\xC2\xB3", "LPT\xC2\xB9", "LPT\xC2\xB2", "LPT\xC2\xB3"};
    // The base ends at the first dot and loses its trailing spaces, so "nul .txt" and "COM1.log"
    // both match; an all-space base becomes empty and matches nothing.
    std::string_view base = lastPart.substr(0, lastPart.find('.'));
    base = base.substr(0, base.find_last_not_of(' ') + 1);
    for (const std::string_view device : Devices)
        if (equalIgnoringAsciiCase(base, device)) return base;
    return {};
}

void failCreate(const std::string& fileName, std::string cause)
{
    throw SaveError("Cannot create file " + fileName, std::move(cause));
}

void failWrite(std::string cause) { throw SaveError("Stream write error", std::move(cause)); }

std::string temporaryName(std::uint64_t randomBits)
{
    constexpr std::string_view Digits = "0123456789abcdef";
    std::string name(TemporaryStart);
    // Nibbles go out from bit 60 down to bit 0, most significant first, so 0x1f gives fifteen
    // zeros and then "1f".
    for (int shift = 4 * (TemporaryDigits - 1); shift >= 0; shift -= 4)
        name += Digits[(randomBits >> shift) & 0xf];
    return name.append(TemporaryEnd);
}

bool isTemporaryName(std::string_view fileName)
{
    // Only the exact length, 5 + 16 + 4 = 25 characters, with lowercase hex digits, is the current
    // layout; anything else is tried as the earlier one.
    if (fileName.size() == TemporaryStart.size() + TemporaryDigits + TemporaryEnd.size() &&
        fileName.starts_with(TemporaryStart) && fileName.ends_with(TemporaryEnd)) {
        const std::string_view digits = fileName.substr(TemporaryStart.size(), TemporaryDigits);
        if (digits.find_first_not_of("0123456789abcdef") == std::string_view::npos) return true;
    }
    return isEarlierTemporaryName(fileName);
}

Attempt retryWhileBusy(const std::function<Attempt()>& attempt, std::chrono::milliseconds pause,
                       std::chrono::milliseconds patience, const SaveWaitNotice& waiting)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    // The first attempt runs at once, before the deadline is ever checked.
    Attempt result = attempt();
    for (bool first = true; result == Attempt::Busy; first = false) {
        if (std::chrono::steady_clock::now() >= deadline) break;
        // The notice is given at most once, just before the first pause, and never when the first
        // attempt already succeeds or fails, or when patience is zero.
        if (first && waiting) waiting();
        std::this_thread::sleep_for(pause);
        result = attempt();
    }
    // Busy comes back once the deadline passes, so the whole wait can exceed patience by up to one
    // pause and one attempt.
    return result;
}

}  // namespace qor::detail
