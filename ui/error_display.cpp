/*
 * Turns the window rules' error bytes into text and shows it in a modal box until OK.
 */
#include "ui/error_display.h"

#include "ui/form_style.h"
#include "ui/selector.h"
#include "window_rules/window_rules.h"

#include <QMessageBox>

namespace qor::ui {

QString errorBoxText(std::string_view text)
{
    // The size is passed, as a view need not end in a null.
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

void showErrorBox(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, toQString(rules::ApplicationTitle), text,
                    QMessageBox::Ok, parent);
    box.setFont(desktopFont());
    box.exec();
}

}  // namespace qor::ui
