#include "ui/error_display.h"

#include "ui/application.h"

#include <QMessageBox>

#include <new>

namespace qor::ui {

QString errorMessage(const std::exception& error)
{
    if (dynamic_cast<const std::bad_alloc*>(&error)) return QStringLiteral("Out of memory");
    return QString::fromLocal8Bit(error.what());
}

void showErrorBox(QWidget* parent, const QString& message)
{
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(ApplicationTitle),
                    message + QLatin1Char('.'), QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace qor::ui
