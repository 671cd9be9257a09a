#include "window_fixture.h"

#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

namespace qor::ui::test {
namespace {

using GenerateTest = WindowTest;

// Qt's check boxes take a third state when asked; a greyed box counts as clear.
TEST_F(GenerateTest, GreyedCheckBoxesCountAsClear)
{
    type(selector("Player"), "X-29 FSW");
    control<QSlider>("Skill").setValue(2);
    control<QCheckBox>("Guns").setCheckState(Qt::PartiallyChecked);
    control<QCheckBox>("Wingman").setCheckState(Qt::PartiallyChecked);

    control<QPushButton>("Generate").click();

    EXPECT_EQ(missionFile(), expectedMission({"X-29 FSW", "Egypt", "Clear", 2, false, false}));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(GenerateTest, SeedsEachMissionFromTheClockAtTheClick)
{
    TForm1 clockSeeded;
    const auto seedNow = [] { return timeOfDaySeed(std::chrono::system_clock::now()); };
    const std::uint32_t before = seedNow();
    clockSeeded.findChild<QPushButton*>("Generate")->click();
    const std::uint32_t after = seedNow();
    if (after < before) {
        GTEST_SKIP() << "the clock passed midnight";
    }
    const std::optional<std::string> written = missionFile();
    ASSERT_TRUE(written);
    bool matched = false;
    for (std::uint32_t seed = before; seed <= after && !matched; ++seed) {
        matched = *written == expectedMission(MissionSettings{}, seed);
    }
    EXPECT_TRUE(matched) << "no seed from " << before << " to " << after;
}

// A writable file in a folder that refuses new files is rewritten where it
// stands, after the save takes its turn on the file's lock; while it waits the
// window shows the wait cursor. The window acts as another user (its effective
// user id alone), to whom the folder refuses new files.
TEST_F(GenerateTest, SaveThatWaitsShowsTheWaitCursorUntilItEnds)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the file to another user";
    constexpr uid_t Nobody = 65534;
    std::ofstream(MissionFileName, std::ios::binary) << "earlier\r\n";
    ASSERT_EQ(::chmod(".", 0755), 0);
    ASSERT_EQ(::chown(MissionFileName, Nobody, Nobody), 0);
    const int otherSave = ::open(MissionFileName, O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(otherSave, LOCK_EX), 0);

    // Runs only when the window lets events through, which it does once it
    // has set the cursor; then the other save lets go.
    std::optional<Qt::CursorShape> cursorWhileWaiting;
    QTimer whileWaiting;
    whileWaiting.setSingleShot(true);
    QObject::connect(&whileWaiting, &QTimer::timeout, [&] {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        cursorWhileWaiting = cursor ? cursor->shape() : Qt::ArrowCursor;
        ::flock(otherSave, LOCK_UN);
    });
    whileWaiting.start(0);
    ASSERT_EQ(::seteuid(Nobody), 0);
    control<QPushButton>("Generate").click();
    ASSERT_EQ(::seteuid(0), 0);
    ::close(otherSave);

    EXPECT_EQ(cursorWhileWaiting, Qt::WaitCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(missionFile(), expectedMission(MissionSettings{}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(", ").toStdString();
}

TEST_F(GenerateTest, ALinkToItselfIsNamedAsTheCause)
{
    ASSERT_TRUE(QFile::link(MissionFileName, MissionFileName));
    control<QPushButton>("Generate").click();
    EXPECT_EQ(errors, QStringList{saveErrorText("Cannot create file vaskel.m",
                                                "Too many levels of symbolic links")});
    EXPECT_EQ(progress(), 90);
}

// The window's own error display, without a presenter put in its place: a
// modal box in the desktop's font, gone once answered.
TEST_F(GenerateTest, TheWindowsOwnErrorBoxIsModalInTheDesktopFont)
{
    TForm1 window;
    ASSERT_TRUE(QDir().mkdir(MissionFileName));
    ShownBox shown;
    QTimer::singleShot(0, [&shown] { answerErrorBox(shown); });
    window.findChild<QPushButton*>("Generate")->click();

    EXPECT_EQ(shown.text, saveErrorText("Cannot create file vaskel.m", "Is a directory"));
    EXPECT_TRUE(shown.text.startsWith("Cannot create file vaskel.m.\n"));
    EXPECT_TRUE(shown.modal);
    EXPECT_EQ(shown.font, desktopFont());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace qor::ui::test
