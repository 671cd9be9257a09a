#include "ui/error_display.h"

#include "ui/form_style.h"
#include "ui/selector.h"
#include "window_rules/window_rules.h"

#include <QMessageBox>

namespace qor::ui {

QString errorMessage(const std::exception& error)
{
    const std::string_view message = rules::errorMessage(error);
    return QString::fromLocal8Bit(message.data(), static_cast<qsizetype>(message.size()));
}

void showErrorBox(QWidget* parent, const QString& message)
{
    QMessageBox box(QMessageBox::Critical, toQString(rules::ApplicationTitle),
                    toQString(rules::errorText(message.toStdString())), QMessageBox::Ok, parent);
    box.setFont(desktopFont());
    box.exec();
}

}  // namespace qor::ui
