#include "ui/error_display.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace qor::ui {

void showErrorBox(QWidget* parent, const QString& message)
{
    QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(),
                    message + QLatin1Char('.'), QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace qor::ui
