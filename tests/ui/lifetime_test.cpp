/*
 * Checks how the window program ends and how it survives errors. Clicking Quit or closing the
 * window must end the event loop with status zero and hide the window. An error thrown out of an
 * event handler must be shown in a critical error box, and the window must still generate a
 * mission afterwards. The built program, started without a usable display or platform plugin, must
 * write exactly one line naming the reason and exit with code one.
 */
#include "window_fixture.h"

#include <QDir>
#include <QLibraryInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <stdexcept>

namespace qor::ui::test {
namespace {

using LifetimeTest = WindowTest;

TEST_F(LifetimeTest, QuitEndsTheEventLoopWithStatusZero)
{
    form.show();
    // Queued with no delay so the click runs once exec has started its loop; clicked before exec,
    // there would be no loop to end and exec would wait.
    QTimer::singleShot(0, [this] { control<QPushButton>("Quit").click(); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(LifetimeTest, ClosingTheWindowEndsTheEventLoopWithStatusZero)
{
    form.show();
    QTimer::singleShot(0, [this] { form.close(); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(form.isVisible());
}

// An object whose events fail, as a handler's unforeseen error would.
class FailingObject : public QObject {
protected:
    bool event(QEvent*) override { throw std::runtime_error("Unforeseen failure"); }
};

TEST_F(LifetimeTest, AnErrorEscapingAnEventIsShownAndTheProgramCarriesOn)
{
    FailingObject failing;
    QEvent event(QEvent::User);
    ShownBox shown;
    // The error box runs its own modal loop, so the queued answer runs inside it and records what
    // the box showed.
    QTimer::singleShot(0, [&shown] { answerErrorBox(shown); });
    // The test expects the escaped error to leave the event counted as unhandled rather than
    // ending the program.
    EXPECT_FALSE(QCoreApplication::sendEvent(&failing, &event));
    EXPECT_EQ(shown.title.toStdString(), expected::ErrorBoxTitle);
    // The shown text is the exception's message with a full stop added.
    EXPECT_EQ(shown.text, "Unforeseen failure.");
    EXPECT_EQ(shown.icon, QMessageBox::Critical);

    // Generating after the error writes the mission for default settings, which shows the program
    // carried on.
    control<QPushButton>("Generate").click();
    EXPECT_EQ(missionFile(), expectedMission(MissionSettings{}));
}

TEST(ProgramTest, WhenThePlatformCannotStartSaysWhyInOneLineAndExitsWithOne)
{
    // Without its plugin, a Wayland display is named with what brings the
    // plugin and what works instead; with it, the display that did not open.
    const bool hasWaylandPlugin =
        !QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms")
             .entryList({"libqwayland*"})
             .isEmpty();
    // The expected reason for a Wayland display without a platform name depends on whether the
    // platform plugin is installed on the machine running the test.
    const char* const waylandReason =
        hasWaylandPlugin ? "cannot open a display (WAYLAND_DISPLAY=wl-test)"
                         : "cannot use the Wayland display (WAYLAND_DISPLAY=wl-test): the Qt "
                           "platform plugin \"wayland\" is missing, which the package qt6-wayland "
                           "brings; an X display or XWayland (DISPLAY) works without it";
    const struct {
        const char* platform;  // QT_QPA_PLATFORM, or none
        const char* wayland;   // WAYLAND_DISPLAY, or none
        const char* reason;
    } cases[] = {
        {nullptr, nullptr, "cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {"bogus", nullptr, "cannot load the Qt platform plugin \"bogus\" named by QT_QPA_PLATFORM"},
        {nullptr, "wl-test", waylandReason},
        {"wayland", "wl-test",
         hasWaylandPlugin
             ? "cannot open a display (WAYLAND_DISPLAY=wl-test)"
             : "cannot load the Qt platform plugin \"wayland\" named by QT_QPA_PLATFORM"},
    };
    // One temporary folder serves as the runtime folder for every case.
    const QTemporaryDir runtime;
    for (const auto& [platform, wayland, reason] : cases) {
        SCOPED_TRACE(reason);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Removes the inherited display settings, so each case sees only the values it inserts.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            environment.remove(QString::fromLatin1(name));
        }
        if (platform) environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        if (wayland) environment.insert(QStringLiteral("WAYLAND_DISPLAY"), wayland);
        // As on a desktop, so that Qt's Wayland plugin has nothing else to say.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QOR_WINDOW_PROGRAM), {});
        // Each run may take up to 30 seconds before the case fails.
        ASSERT_TRUE(program.waitForFinished(30000));

        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 1);
        const QString error = QString::fromLocal8Bit(program.readAllStandardError());
        // Exactly one newline means the reason fits on a single line.
        EXPECT_EQ(error.count(QLatin1Char('\n')), 1) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(reason))) << error.toStdString();
    }
}

}  // namespace
}  // namespace qor::ui::test
