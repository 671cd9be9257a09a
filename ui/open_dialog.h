#pragma once

#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

namespace qor::ui {

// Runs a file-open dialog modally on fileName, which it replaces with the full
// path of the file chosen; a cancel keeps it.
using OpenDialogRun = std::function<void(QString& fileName)>;

// The preferred directory where it is an existing absolute one, else the
// user's home.
QString initialDirectory(const QString& preferred);

// Qt's own file dialog, never the platform's, set up to find the simulator's
// launcher. The one dialog serves every run, so it keeps its folder.
class OpenDialog {
public:
    explicit OpenDialog(QWidget* owner);

    // As OpenDialogRun.
    void run(QString& fileName);

private:
    QFileDialog& dialog();

    QWidget* parent;
    QFileDialog* fileDialog = nullptr;  // owned by the parent once made
};

}  // namespace qor::ui
