#include "ui/error_display.h"

#include "ui/application.h"

#include <QMessageBox>

namespace qor::ui {

void showErrorBox(QWidget* parent, const QString& message)
{
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(ApplicationTitle),
                    message + QLatin1Char('.'), QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace qor::ui
