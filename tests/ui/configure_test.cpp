/*
 * Drives the configure dialog that the main window builds, checking its size, flags, fonts, tab
 * order, and how its Locate button picks the launcher through a Qt file dialog. A modal dialog
 * blocks the call that opens it. So each test first queues its actions with whenModal, or with
 * WhenShown for windows that may pop up later, and only then clicks the button whose handler opens
 * the dialog. ConfigureTest reaches the dialog's controls by name, and makes files in the test's
 * own directory for the file dialog to find. The field Edit1 receives the chosen launcher's folder
 * with a trailing slash, and a later cancel leaves it unchanged.
 */
#include "ui/Unit2.h"
#include "ui/application.h"
#include "ui/form_style.h"
#include "ui/selector.h"
#include "window_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <utility>

namespace qor::ui::test {
namespace {

// Acts on the modal window the code under test is about to run, as its user.
template <typename Window>
void whenModal(std::function<void(Window&)> act)
{
    // A zero-delay timer fires only once the event loop runs, which happens inside the modal loop
    // started by the next call. So whenModal must be called before the dialog is opened.
    QTimer::singleShot(0, [act] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        // If no modal window of that type is up when the timer fires, a failure is recorded and
        // act never runs.
        if (!window) {
            ADD_FAILURE() << "no such modal window";
            return;
        }
        act(*window);
    });
}

// While it lives, acts on each window of that kind as soon as it shows.
template <typename Window>
class WhenShown : public QObject {
public:
    explicit WhenShown(std::function<void(Window&)> act) : act_(std::move(act))
    {
        // Filtering at the application level sees the Show event of every object, so windows
        // created after this point are caught too; the destructor stops it.
        QApplication::instance()->installEventFilter(this);
    }
    WhenShown(const WhenShown&) = delete;
    WhenShown& operator=(const WhenShown&) = delete;
    ~WhenShown() override { QApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (auto* window = qobject_cast<Window*>(watched);
            window && event->type() == QEvent::Show) {
            // The action is queued to run after the Show event has been delivered, so it acts on a
            // window already shown.
            QMetaObject::invokeMethod(
                window, [this, window] { act_(*window); }, Qt::QueuedConnection);
        }
        // Returning false lets every event through unchanged.
        return false;
    }

private:
    std::function<void(Window&)> act_;
};

QLineEdit& fileNameField(QFileDialog& dialog) { return child<QLineEdit>(dialog, "fileNameEdit"); }

// The files the dialog lists in the folder it shows.
QStringList listedFiles(QFileDialog& dialog)
{
    // The model fills the folder in the background, so rows may still be missing when this runs;
    // callers wait until the list settles.
    const auto* model = dialog.findChild<QFileSystemModel*>();
    const QModelIndex folder = model->index(dialog.directory().absolutePath());
    QStringList files;
    for (int row = 0; row < model->rowCount(folder); ++row) {
        const QModelIndex entry = model->index(row, 0, folder);
        // Folders are left out so only file names are compared. Sorting makes the result
        // independent of the model's order.
        if (!model->isDir(entry)) {
            files << model->fileName(entry);
        }
    }
    files.sort();
    return files;
}

// The main window with its configure dialog, as the program starts them.
class ConfigureTest : public WindowTest {
protected:
    // Takes the dialog the main window built rather than a new one, so the tests see it as the
    // program starts it.
    ConfigureTest() : dialog(&form.configure()) {}

    template <typename Widget>
    Widget& dialogControl(const char* name)
    {
        return child<Widget>(*dialog, name);
    }

    QString location() { return dialogControl<QLineEdit>("Edit1").text(); }

    void locate() { dialogControl<QPushButton>("Button1").click(); }

    // Makes the file, and the folders on its way, in the test's directory.
    QString makeFile(const QString& relativePath)
    {
        // The relative path is joined to the test directory. mkpath then creates every missing
        // folder on the way, and the empty file is closed when file goes out of scope.
        const QString path = QDir(directory.path()).filePath(relativePath);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        return path;
    }

    // Queues typing the path into the name field and pressing Return, so the next locate() accepts
    // that file.
    static void choose(const QString& path)
    {
        whenModal<QFileDialog>([path](QFileDialog& files) {
            fileNameField(files).setText(path);
            QTest::keyClick(&fileNameField(files), Qt::Key_Return);
        });
    }

    // Queues an Escape in the name field, which rejects the dialog as a user cancelling would.
    static void cancel()
    {
        whenModal<QFileDialog>(
            [](QFileDialog& files) { QTest::keyClick(&fileNameField(files), Qt::Key_Escape); });
    }

    TConfigure* dialog = nullptr;
};

TEST_F(ConfigureTest, IsAChildOfTheMainWindow)
{
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parent(), &form);
}

TEST_F(ConfigureTest, HasItsFixedCentredSizeAndOnlyASystemMenu)
{
    EXPECT_EQ(dialog->size(), QSize(319, 104));
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());

    const Qt::WindowFlags flags = dialog->windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowContextHelpButtonHint);

    // A tolerance of one pixel allows for rounding when a 319-pixel width is centred.
    const QPoint offCentre =
        dialog->geometry().center() - dialog->screen()->availableGeometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 1);
    // Shown, it stays there rather than moving over the main window.
    const QPoint placed = dialog->pos();
    // Moving the main window first shows whether showing the dialog would re-centre it over its
    // parent.
    form.move(0, 0);
    dialog->show();
    EXPECT_EQ(dialog->frameGeometry().topLeft(), placed);
}

TEST_F(ConfigureTest, ShowsItsControlsInTheDesignFonts)
{
    EXPECT_EQ(dialogControl<QLabel>("Label1").text().remove('&'), "Location Of QOR");
    EXPECT_EQ(dialogControl<QPushButton>("Button1").text().remove('&'), "Locate");
    EXPECT_EQ(dialogControl<QPushButton>("Button2").text().remove('&'), "Done");
    EXPECT_TRUE(dialogControl<QPushButton>("Button2").isDefault());

    const QFont label = dialogControl<QLabel>("Label1").font();
    EXPECT_EQ(label.family(), "Liberation Serif");
    EXPECT_EQ(QFontInfo(label).family(), "Liberation Serif");
    // QFontInfo reports the font actually matched, so these checks fail if a substitute family is
    // used.
    EXPECT_EQ(QFontInfo(label).pixelSize(), 11);
    EXPECT_EQ(dialogControl<QLabel>("Label1").palette().color(QPalette::WindowText),
              QColor(Qt::black));
    for (const char* name : {"Edit1", "Button1", "Button2"}) {
        EXPECT_EQ(QFontInfo(dialogControl<QWidget>(name).font()).family(), "Liberation Sans")
            << name;
    }
}

TEST_F(ConfigureTest, TabVisitsTheFieldLocateAndDone)
{
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    // The list ends on Edit1 again, to check that Tab wraps from Done back to the field; the loop
    // takes three steps after the initial focus.
    const QStringList order = qStrings({"Edit1", "Button1", "Button2", "Edit1"});
    QStringList visited{focusedControl()};
    for (qsizetype step = 1; step < order.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << focusedControl();
    }
    EXPECT_EQ(visited, order);
}

TEST_F(ConfigureTest, OpenDialogIsQtsOwnSetToFindTheLauncher)
{
    whenModal<QFileDialog>([](QFileDialog& files) {
        EXPECT_EQ(files.objectName(), "OpenDialog1");
        EXPECT_TRUE(files.testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(files.acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(files.fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(files.nameFilters(), QStringList{"QOR Executeable (QOR.BAT)"});
        EXPECT_EQ(files.windowTitle(), "Open");
        EXPECT_EQ(files.font(), desktopFont());
        EXPECT_EQ(fileNameField(files).text(), "qor.bat");
        EXPECT_EQ(files.directory().absolutePath(), QDir::homePath());
        files.reject();
    });
    locate();
}

TEST_F(ConfigureTest, OpenDialogListsTheLauncherInAnyLetterCase)
{
    // Only the three letter-case variants of the exact launcher name should be listed. qor.bat.txt
    // and readme.txt must be left out.
    for (const char* name : {"QOR.BAT", "qor.bat", "Qor.Bat", "qor.bat.txt", "readme.txt"}) {
        makeFile(QStringLiteral("qor/") + QString::fromLatin1(name));
    }
    const QString folder = QDir(directory.path()).filePath("qor");
    // Given in sorted order, as listedFiles returns it: "QOR" sorts before "Qor" because 'O' comes
    // before 'o'.
    const QString launchers = QStringLiteral("QOR.BAT Qor.Bat qor.bat");
    QString listed;
    whenModal<QFileDialog>([&](QFileDialog& files) {
        files.setDirectory(folder);
        // The folder is read in the background; wait until it shows, or a while.
        (void)QTest::qWaitFor([&] { return listedFiles(files).join(' ') == launchers; });
        listed = listedFiles(files).join(' ');
        files.reject();
    });
    locate();
    EXPECT_EQ(listed.toStdString(), launchers.toStdString());
}

TEST_F(ConfigureTest, OpeningTheFirstNameFindsTheLauncherInAnyLetterCase)
{
    const QString launcher = makeFile("qor/QOR.BAT");
    const QString folder = QFileInfo(launcher).absolutePath();
    whenModal<QFileDialog>([folder](QFileDialog& files) {
        files.setDirectory(folder);
        // Should the dialog refuse the name, it shows a message: end both.
        const WhenShown<QMessageBox> refusal([&files](QMessageBox& message) {
            message.close();
            files.reject();
        });
        QTest::keyClick(&fileNameField(files), Qt::Key_Return);
    });
    locate();
    // Return accepts the prefilled name, and the field gets the launcher's folder with a trailing
    // slash.
    EXPECT_EQ(location().toStdString(), (folder + QLatin1Char('/')).toStdString());

    QString reopenedWith;
    whenModal<QFileDialog>([&](QFileDialog& files) {
        reopenedWith = fileNameField(files).text();
        files.reject();
    });
    locate();
    // The reopened dialog offers the name as it was found on disk, QOR.BAT, not the lowercase
    // default.
    EXPECT_EQ(reopenedWith.toStdString(), "QOR.BAT");
}

TEST_F(ConfigureTest, OpenDialogStartsInThePreferredFolderOnlyWhereItIsOne)
{
    const QString existing = QDir(directory.path()).absolutePath();
    const QString missing = QDir(existing).filePath("missing");
    const QString file = makeFile("QOR.BAT");
    // Each pair is a preferred folder and where the dialog should start. Only an existing absolute
    // folder is kept. rules::PreferredDirectory, a missing path, a file and "." all fall back to
    // the home folder here.
    const QString cases[][2] = {
        {existing, existing},        {toQString(rules::PreferredDirectory), QDir::homePath()},
        {missing, QDir::homePath()}, {file, QDir::homePath()},
        {".", QDir::homePath()},
    };
    for (const auto& [preferred, expected] : cases) {
        EXPECT_EQ(initialDirectory(preferred), expected) << preferred.toStdString();
    }
}

TEST_F(ConfigureTest, CancellingBeforeAnyChoiceEmptiesTheField)
{
    cancel();
    locate();
    EXPECT_EQ(location(), "");
}

TEST_F(ConfigureTest, ChoosingShowsTheFolderWhichACancelLaterKeeps)
{
    const QString launcher = makeFile("games/qor/QOR.BAT");
    const QString folder = QFileInfo(launcher).absolutePath() + QLatin1Char('/');

    choose(launcher);
    locate();
    EXPECT_EQ(location(), folder);
    // Choosing a file must leave the process's working directory at the test directory.
    EXPECT_EQ(QDir::currentPath(), QDir(directory.path()).absolutePath());

    QString reopenedIn;
    QString reopenedWith;
    whenModal<QFileDialog>([&](QFileDialog& files) {
        reopenedIn = files.directory().absolutePath() + QLatin1Char('/');
        reopenedWith = fileNameField(files).text();
        QTest::keyClick(&fileNameField(files), Qt::Key_Escape);
    });
    locate();
    // The reopened dialog starts in the chosen folder with the chosen name, and escaping it leaves
    // the field's folder unchanged.
    EXPECT_EQ(reopenedIn, folder);
    EXPECT_EQ(reopenedWith, "QOR.BAT");
    EXPECT_EQ(location(), folder);
}

TEST_F(ConfigureTest, ChoosingAgainReplacesTheFolder)
{
    choose(makeFile("first/QOR.BAT"));
    locate();
    const QString second = makeFile("second/qor.bat");
    choose(second);
    locate();
    EXPECT_EQ(location(), QFileInfo(second).absolutePath() + QLatin1Char('/'));
    // Locating again reuses one file dialog child rather than adding another each time.
    EXPECT_EQ(dialog->findChildren<QFileDialog*>().size(), 1);
}

TEST_F(ConfigureTest, ConfigClickShowsTheDialogModallyAndKeepsItsField)
{
    form.show();
    // The button is disabled as shipped; enabled here to reach its handler.
    QPushButton& config = control<QPushButton>("Config");
    config.setEnabled(true);
    QStringList fields;
    for (const char* typed : {"/games/qor/", ""}) {
        // The first round types a path and the second types nothing. So the text seen at the start
        // of the second round shows that the first round's path was kept after Done.
        whenModal<TConfigure>([&, typed](TConfigure& shown) {
            EXPECT_EQ(&shown, dialog);
            EXPECT_EQ(shown.windowModality(), Qt::ApplicationModal);
            QLineEdit& field = child<QLineEdit>(shown, "Edit1");
            fields << field.text();
            if (*typed) {
                field.setText(QString::fromLatin1(typed));
            }
            child<QPushButton>(shown, "Button2").click();
        });
        config.click();
        // Done hides the dialog, and click returns only after the modal run has ended.
        EXPECT_FALSE(dialog->isVisible());
    }
    // Before anything is typed, the field starts as "C:\".
    EXPECT_EQ(fields, qStrings({"C:\\", "/games/qor/"}));
    EXPECT_TRUE(form.isVisible());
}

}  // namespace
}  // namespace qor::ui::test
