#include "win32/selector.h"

#include "mission/collation.h"
#include "mission/windows_text.h"
#include "win32/ansi_text.h"

#include <stdexcept>

namespace qor::win32 {

namespace {

void restoreText(HWND selector, const std::wstring& text)
{
    if (windowText(selector) != text) ::SetWindowTextW(selector, text.c_str());
}

}  // namespace

std::wstring windowText(HWND window)
{
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), int(text.size()))));
    return text;
}

int selectorCount(HWND selector)
{
    return static_cast<int>(::SendMessageW(selector, CB_GETCOUNT, 0, 0));
}

std::wstring selectorEntry(HWND selector, int index)
{
    const auto length = ::SendMessageW(selector, CB_GETLBTEXTLEN, WPARAM(index), 0);
    if (length == CB_ERR) return {};
    std::wstring entry(static_cast<std::size_t>(length) + 1, L'\0');
    ::SendMessageW(selector, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(entry.data()));
    entry.resize(static_cast<std::size_t>(length));
    return entry;
}

std::optional<int> findEntry(HWND selector, std::wstring_view text)
{
    const int count = selectorCount(selector);
    for (int index = 0; index < count; ++index) {
        if (selectorEntry(selector, index) == text) return index;
    }
    return std::nullopt;
}

void fillSelector(HWND selector, std::span<const std::string_view> entries, ListOrder order,
                  std::string_view initialText)
{
    for (const std::string_view entry : entries) {
        if (order == ListOrder::Sorted) {
            insertSorted(selector, entry);
            continue;
        }
        const auto added = ::SendMessageW(selector, CB_ADDSTRING, 0,
                                          reinterpret_cast<LPARAM>(widen(entry).c_str()));
        if (added < 0) throw std::runtime_error(InsertFailedMessage);
    }
    ::SetWindowTextW(selector, widen(initialText).c_str());
    selectShownEntry(selector);
}

void insertSorted(HWND selector, std::string_view entry)
{
    const std::wstring wide = widen(entry);
    if (findEntry(selector, wide)) return;
    int place = 0;
    const int count = selectorCount(selector);
    while (place < count &&
           qor::collatesBefore(qor::wideToUtf8(selectorEntry(selector, place)), entry)) {
        ++place;
    }
    const std::wstring shown = windowText(selector);
    const auto added = ::SendMessageW(selector, CB_INSERTSTRING, WPARAM(place),
                                      reinterpret_cast<LPARAM>(wide.c_str()));
    if (added < 0) throw std::runtime_error(InsertFailedMessage);
    restoreText(selector, shown);
}

void removeEntry(HWND selector, std::string_view entry)
{
    const std::optional<int> index = findEntry(selector, widen(entry));
    if (!index) return;
    const std::wstring shown = windowText(selector);
    ::SendMessageW(selector, CB_DELETESTRING, WPARAM(*index), 0);
    restoreText(selector, shown);
    selectShownEntry(selector);
}

void selectShownEntry(HWND selector)
{
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof(parts);
    if (!::GetComboBoxInfo(selector, &parts)) return;
    const std::optional<int> index = findEntry(selector, windowText(selector));
    // The list itself, not CB_SETCURSEL, which would rewrite the text and its selection.
    ::SendMessageW(parts.hwndList, LB_SETCURSEL, WPARAM(index.value_or(-1)), 0);
}

}  // namespace qor::win32
