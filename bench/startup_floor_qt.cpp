// The floor of the Qt window's start-up: the least a Qt 6 window program
// does, a dialog with one label. The start-up benchmark measures the window
// against it.
#include <QApplication>
#include <QDialog>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("QOR start-up floor"));
    QLabel label(QStringLiteral("Player"), &dialog);
    dialog.show();
    return application.exec();
}
