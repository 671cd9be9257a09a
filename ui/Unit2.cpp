#include "ui/Unit2.h"

TConfigure* Configure = nullptr;

TConfigure::TConfigure(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Configure"));
    setWindowTitle(QStringLiteral("Configure QOR Mission Generator"));
}
