/*
 * Keeps an editable combo box's typed text and caret where they were while its list changes, and
 * makes the current entry follow that text. Every list change goes through keepingShownText: it
 * records the text and caret, makes the change, then puts both back through showText. findEntry
 * asks the rules which entry shows a given text, passing them a copy of the list built by
 * selectorEntries. makeSelector must run before fillSelector or any edit, because those use the
 * line edit that only an editable box has.
 */
#include "ui/selector.h"

#include <QComboBox>
#include <QLineEdit>

#include <stdexcept>

namespace qor::ui {

namespace {

// Gives the index of the entry the rules take as showing text, or -1 when none does; -1 is also
// the value setCurrentIndex takes for no current entry.
int findEntry(const QComboBox& box, const QString& text)
{
    const std::optional<std::size_t> entry =
        rules::entryShowing(selectorEntries(box), text.toStdString());
    return entry ? static_cast<int>(*entry) : -1;
}

// Shows text as typed, with the caret where it was. When the text is no
// entry, no entry is current, as Qt would otherwise pick a neighbour.
void showText(QComboBox& box, const QString& text, int cursorPosition)
{
    const int entry = findEntry(box, text);
    // Setting the index rewrites the edit text, to the entry's text or to empty for -1, so the
    // typed text is put back when it differs.
    box.setCurrentIndex(entry);
    if (box.currentText() != text) {
        box.setEditText(text);
    }
    // Setting the text moves the caret to its end, so the caret is placed last.
    box.lineEdit()->setCursorPosition(cursorPosition);
}

// Makes a change to the list, then shows the text and caret as they were.
template <typename Change>
void keepingShownText(QComboBox& box, Change change)
{
    // Read before the change, because inserting into an empty list or removing the current entry
    // alters the shown text.
    const QString text = box.currentText();
    const int cursorPosition = box.lineEdit()->cursorPosition();
    change();
    showText(box, text, cursorPosition);
}

void insertEntry(QComboBox& box, const rules::ListEdit& edit)
{
    const int countBefore = box.count();
    keepingShownText(box,
                     [&] { box.insertItem(static_cast<int>(edit.index), toQString(edit.entry)); });
    // insertItem returns no result, so the count is checked instead; an insert that added no entry
    // throws the rules' message.
    if (box.count() != countBefore + 1) {
        throw std::runtime_error(std::string(rules::InsertFailedMessage));
    }
}

void removeEntry(QComboBox& box, const rules::ListEdit& edit)
{
    keepingShownText(box, [&] { box.removeItem(static_cast<int>(edit.index)); });
}

}  // namespace

QString toQString(std::string_view text)
{
    // The size is passed explicitly, so text needs no terminating NUL.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void makeSelector(QComboBox& box)
{
    box.setEditable(true);
    // Without a completer or an insert policy, Qt neither completes typed text nor adds it to the
    // list on Enter. textEdited fires only for the user's typing, not for setEditText, so showText
    // never triggers selectShownEntry.
    box.setCompleter(nullptr);
    box.setInsertPolicy(QComboBox::NoInsert);
    QObject::connect(box.lineEdit(), &QLineEdit::textEdited, &box,
                     [&box] { selectShownEntry(box); });
}

void fillSelector(QComboBox& box, const rules::SelectorRules& selector)
{
    for (const std::string& entry : rules::initialEntries(selector)) {
        box.addItem(toQString(entry));
    }
    const QString text = toQString(selector.initialText());
    // The caret goes after the last character, as if the initial text had been typed.
    showText(box, text, static_cast<int>(text.size()));
}

rules::EntryList selectorEntries(const QComboBox& box)
{
    rules::EntryList list;
    for (int i = 0; i < box.count(); ++i) {
        list.push_back(box.itemText(i).toStdString());
    }
    return list;
}

void editSelector(QComboBox& box, std::span<const rules::ListEdit> edits)
{
    // Edits are applied in order, so each index refers to the list as the earlier edits left it.
    for (const rules::ListEdit& edit : edits) {
        if (edit.kind == rules::ListEdit::Kind::Insert) {
            insertEntry(box, edit);
        } else {
            removeEntry(box, edit);
        }
    }
}

void selectShownEntry(QComboBox& box)
{
    const int entry = findEntry(box, box.currentText());
    // When the text matches no entry, the current entry stays as it was; unlike showText, this
    // does not clear it.
    if (entry >= 0) {
        box.setCurrentIndex(entry);
    }
}

}  // namespace qor::ui
