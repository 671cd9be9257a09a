#include "ui/open_dialog.h"

#include "ui/form_style.h"
#include "ui/selector.h"
#include "window_rules/window_rules.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace qor::ui {

namespace {

// Qt's dialog lists the launcher in any letter case but opens a typed name
// only as spelt, so "qor.bat" would not open QOR.BAT on a case-sensitive
// file system. A typed name that names no file but matches exactly one file
// in its folder in another letter case opens that file.
class LauncherFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QStringList typed = selectedFiles();
        if (typed.size() == 1) {
            if (const QString match = caseInsensitiveMatch(typed.front()); !match.isEmpty()) {
                selectFile(match);
            }
        }
        QFileDialog::accept();
    }

private:
    static QString caseInsensitiveMatch(const QString& path)
    {
        const QFileInfo file(path);
        if (file.exists() || file.fileName().contains(QRegularExpression(QStringLiteral("[*?[]"))))
            return {};
        const QStringList matches = file.dir().entryList({file.fileName()}, QDir::Files);
        return matches.size() == 1 ? file.dir().filePath(matches.front()) : QString();
    }
};

QFileDialog* makeLauncherDialog(QWidget* parent)
{
    auto* dialog = new LauncherFileDialog(parent);
    dialog->setObjectName(QStringLiteral("OpenDialog1"));
    dialog->setFont(desktopFont());
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    // Qt matches the pattern in the filter's last parentheses, QOR.BAT, in
    // any letter case, so the launcher is listed however it is spelt.
    dialog->setFilter(dialog->filter() & ~QDir::CaseSensitive);
    dialog->setNameFilter(toQString(rules::LauncherFilterDescription));
    dialog->setDirectory(initialDirectory(toQString(rules::PreferredDirectory)));
    return dialog;
}

}  // namespace

QString initialDirectory(const QString& preferred)
{
    const QFileInfo directory(preferred);
    return directory.isAbsolute() && directory.isDir() ? preferred : QDir::homePath();
}

OpenDialog::OpenDialog(QWidget* owner) : parent(owner) {}

// Made on first use: Qt's file dialog takes a while to build and most runs
// never locate the launcher.
QFileDialog& OpenDialog::dialog()
{
    if (!fileDialog) {
        fileDialog = makeLauncherDialog(parent);
    }
    return *fileDialog;
}

void OpenDialog::run(QString& fileName)
{
    QFileDialog& files = dialog();
    files.selectFile(fileName);
    if (files.exec() == QDialog::Accepted) {
        fileName = files.selectedFiles().value(0, fileName);
    }
}

}  // namespace qor::ui
