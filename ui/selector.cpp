#include "ui/selector.h"

#include "mission/collation.h"

#include <QComboBox>
#include <QLineEdit>

#include <stdexcept>

namespace qor::ui {

namespace {

int findEntry(const QComboBox& box, const QString& text)
{
    return box.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

int sortedPosition(const QComboBox& box, std::string_view entry)
{
    int position = box.count();
    while (position > 0 && collatesBefore(entry, box.itemText(position - 1).toStdString())) {
        --position;
    }
    return position;
}

// Shows text as typed, with the caret where it was. When the text is no
// entry, no entry is current, as Qt would otherwise pick a neighbour.
void showText(QComboBox& box, const QString& text, int cursorPosition)
{
    const int entry = findEntry(box, text);
    box.setCurrentIndex(entry);
    if (box.currentText() != text) {
        box.setEditText(text);
    }
    box.lineEdit()->setCursorPosition(cursorPosition);
}

// Makes a change to the list, then shows the text and caret as they were.
template <typename Change>
void keepingShownText(QComboBox& box, Change change)
{
    const QString text = box.currentText();
    const int cursorPosition = box.lineEdit()->cursorPosition();
    change();
    showText(box, text, cursorPosition);
}

void showInitialText(QComboBox& box, std::string_view initialText)
{
    const QString text = toQString(initialText);
    showText(box, text, static_cast<int>(text.size()));
}

}  // namespace

QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void makeSelector(QComboBox& box)
{
    box.setEditable(true);
    box.setCompleter(nullptr);
    box.setInsertPolicy(QComboBox::NoInsert);
    QObject::connect(box.lineEdit(), &QLineEdit::textEdited, &box,
                     [&box] { selectShownEntry(box); });
}

void fillSorted(QComboBox& box, std::span<const std::string_view> entries,
                std::string_view initialText)
{
    for (const std::string_view entry : entries) {
        insertSorted(box, entry);
    }
    showInitialText(box, initialText);
}

void fillUnsorted(QComboBox& box, std::span<const std::string_view> entries,
                  std::string_view initialText)
{
    for (const std::string_view entry : entries) {
        box.addItem(toQString(entry));
    }
    showInitialText(box, initialText);
}

void insertSorted(QComboBox& box, std::string_view entry)
{
    const QString item = toQString(entry);
    if (findEntry(box, item) >= 0) {
        return;
    }
    const int countBefore = box.count();
    keepingShownText(box, [&] { box.insertItem(sortedPosition(box, entry), item); });
    if (box.count() != countBefore + 1) {
        throw std::runtime_error(InsertFailedMessage);
    }
}

void removeEntry(QComboBox& box, std::string_view entry)
{
    const int index = findEntry(box, toQString(entry));
    if (index < 0) {
        return;
    }
    keepingShownText(box, [&] { box.removeItem(index); });
}

void selectShownEntry(QComboBox& box)
{
    const int entry = findEntry(box, box.currentText());
    if (entry >= 0) {
        box.setCurrentIndex(entry);
    }
}

}  // namespace qor::ui
