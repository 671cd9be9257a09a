#pragma once

#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

namespace qor::ui {

// Runs a file-open dialog modally and returns its file name afterwards: the
// full path of the file chosen, or after a cancel the name it held before.
using OpenDialogRun = std::function<QString()>;

// The preferred directory where it is an existing absolute one, else the
// user's home.
QString initialDirectory(const QString& preferred);

// Qt's own file dialog, never the platform's, set up to find the simulator's
// launcher. The one dialog serves every run, so it keeps its folder and the
// file name last chosen.
class OpenDialog {
public:
    explicit OpenDialog(QWidget* owner);

    QString run();

private:
    QFileDialog& dialog();

    QWidget* parent;
    QFileDialog* fileDialog = nullptr;  // owned by the parent once made
    QString fileName;
};

}  // namespace qor::ui
