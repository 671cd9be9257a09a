#include "mission/safe_save_detail.h"

#include <cctype>
#include <thread>

namespace qor::detail {

namespace {

constexpr std::string_view TemporaryStart = ".qor-";
constexpr std::string_view TemporaryEnd = ".tmp";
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
    if (!fileName.starts_with('.') || mark == fileName.npos) return false;
    std::string_view rest = fileName.substr(mark + EarlierTemporaryMark.size());
    return !rest.starts_with('0') && skipNumberAndDot(rest, 10) && skipNumberAndDot(rest, 16) &&
           skipNumberAndDot(rest, 10) && rest == TemporaryEnd.substr(1);
}

}  // namespace

void failCreate(const std::string& fileName, std::string cause)
{
    throw SaveError("Cannot create file " + fileName, std::move(cause));
}

void failWrite(std::string cause) { throw SaveError("Stream write error", std::move(cause)); }

std::string temporaryName(std::uint64_t randomBits)
{
    constexpr std::string_view Digits = "0123456789abcdef";
    std::string name(TemporaryStart);
    for (int shift = 4 * (TemporaryDigits - 1); shift >= 0; shift -= 4)
        name += Digits[(randomBits >> shift) & 0xf];
    return name.append(TemporaryEnd);
}

bool isTemporaryName(std::string_view fileName)
{
    if (fileName.size() == TemporaryStart.size() + TemporaryDigits + TemporaryEnd.size() &&
        fileName.starts_with(TemporaryStart) && fileName.ends_with(TemporaryEnd)) {
        const std::string_view digits = fileName.substr(TemporaryStart.size(), TemporaryDigits);
        if (digits.find_first_not_of("0123456789abcdef") == digits.npos) return true;
    }
    return isEarlierTemporaryName(fileName);
}

Attempt retryWhileBusy(const std::function<Attempt()>& attempt, std::chrono::milliseconds pause,
                       std::chrono::milliseconds patience, const SaveWaitNotice& waiting)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    Attempt result = attempt();
    for (bool first = true; result == Attempt::Busy; first = false) {
        if (std::chrono::steady_clock::now() >= deadline) break;
        if (first && waiting) waiting();
        std::this_thread::sleep_for(pause);
        result = attempt();
    }
    return result;
}

}  // namespace qor::detail
