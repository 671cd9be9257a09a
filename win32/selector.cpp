/*
 * Connects the drop-down selectors to the shared rules. Entries are read back as UTF-8, one index
 * at a time, and inserted at the positions the rules give. After each fill or edit, the entry
 * matching the shown text becomes the list's current item, and the edit text is left as it is.
 * DropDownMemory records the text when the list opens and writes it back when the list closes by a
 * cancel.
 */
#include "win32/selector.h"

#include "platform/windows_text.h"
#include "win32/ansi_text.h"

#include <stdexcept>

namespace qor::win32 {

namespace {

std::wstring selectorEntry(HWND selector, int index)
{
    // The length comes first, so the buffer can hold the text plus its terminator: a length of 5
    // gives 6 wide characters, trimmed back to 5. An index out of range (CB_ERR) gives an empty
    // entry.
    const auto length = ::SendMessageW(selector, CB_GETLBTEXTLEN, WPARAM(index), 0);
    if (length == CB_ERR) return {};
    std::wstring entry(static_cast<std::size_t>(length) + 1, L'\0');
    ::SendMessageW(selector, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(entry.data()));
    entry.resize(static_cast<std::size_t>(length));
    return entry;
}

void insertEntry(HWND selector, std::size_t index, const std::string& entry)
{
    // The widened temporary lives until the end of the full expression, so its pointer stays valid
    // for the whole call. The explicit index places the entry there rather than sorted.
    const auto inserted = ::SendMessageW(selector, CB_INSERTSTRING, WPARAM(index),
                                         reinterpret_cast<LPARAM>(widen(entry).c_str()));
    if (inserted < 0) throw std::runtime_error(std::string(qor::rules::InsertFailedMessage));
}

}  // namespace

qor::rules::EntryList selectorEntries(HWND selector)
{
    qor::rules::EntryList entries;
    // A failed count is negative, so the loop does not run and the list comes back empty.
    const auto count = ::SendMessageW(selector, CB_GETCOUNT, 0, 0);
    for (int index = 0; index < count; ++index) {
        entries.push_back(qor::wideToUtf8(selectorEntry(selector, index)));
    }
    return entries;
}

void fillSelector(HWND selector, const qor::rules::SelectorRules& rules)
{
    const qor::rules::EntryList entries = qor::rules::initialEntries(rules);
    // Inserting at 0, 1, 2 and so on keeps the rules' order; the text is set afterwards, and then
    // the matching entry is made current.
    for (std::size_t index = 0; index < entries.size(); ++index) {
        insertEntry(selector, index, entries[index]);
    }
    ::SetWindowTextW(selector, widen(rules.initialText()).c_str());
    selectShownEntry(selector);
}

void editSelector(HWND selector, std::span<const qor::rules::ListEdit> edits)
{
    // The text is captured before any edit and written back only when the edits have changed it.
    const std::wstring shown = windowText(selector);
    // Edits apply in order, so each index refers to the list as the previous edit left it.
    // Deleting index 2 twice removes what were entries 2 and 3.
    for (const qor::rules::ListEdit& edit : edits) {
        if (edit.kind == qor::rules::ListEdit::Kind::Insert) {
            insertEntry(selector, edit.index, edit.entry);
        } else {
            ::SendMessageW(selector, CB_DELETESTRING, WPARAM(edit.index), 0);
        }
    }
    if (windowText(selector) != shown) ::SetWindowTextW(selector, shown.c_str());
    selectShownEntry(selector);
}

void selectShownEntry(HWND selector)
{
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof(parts);
    // The list box's handle comes from the combo box info; without it nothing is selected.
    if (!::GetComboBoxInfo(selector, &parts)) return;
    const auto index =
        qor::rules::entryShowing(selectorEntries(selector), qor::wideToUtf8(windowText(selector)));
    // The list itself, not CB_SETCURSEL, which would rewrite the text and its selection.
    ::SendMessageW(parts.hwndList, LB_SETCURSEL, index ? WPARAM(*index) : WPARAM(-1), 0);
}

bool DropDownMemory::onNotification(HWND selector, int code)
{
    // CBN_DROPDOWN records the text and resets the flag, CBN_SELENDCANCEL sets it, and CBN_CLOSEUP
    // restores the text only when it is set. Any other code returns false, so the caller can
    // handle it.
    switch (code) {
        case CBN_DROPDOWN:
            textBeforeDrop = windowText(selector);
            cancelled = false;
            return true;
        case CBN_SELENDCANCEL:
            cancelled = true;
            return true;
        case CBN_CLOSEUP:
            // A list closed by a pick keeps the entry picked current: a click
            // on it reaches the field only after this notification.
            if (!cancelled) return true;
            if (windowText(selector) != textBeforeDrop) {
                ::SetWindowTextW(selector, textBeforeDrop.c_str());
            }
            selectShownEntry(selector);
            return true;
        case CBN_EDITCHANGE:
            selectShownEntry(selector);
            return true;
        default:
            return false;
    }
}

}  // namespace qor::win32
