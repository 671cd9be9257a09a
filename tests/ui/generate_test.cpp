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
#include <functional>
#include <new>

namespace qor::ui::test {
namespace {

using GenerateTest = WindowTest;

struct ControlState {
    const char* name;
    QString player;
    QString map;
    QString weather;
    int skill;
    Qt::CheckState guns;
    Qt::CheckState wingman;
    MissionSettings expected;
};

MissionSettings settings(const char* aircraft, const char* theatre, const char* weather, int skill,
                         bool gunsOnly, bool wingman)
{
    return {aircraft, theatre, weather, skill, gunsOnly, wingman};
}

TEST_F(GenerateTest, WritesTheMissionOfTheControlsState)
{
    const ControlState cases[] = {
        {"initial", "F-22A Lightning II", "Egypt", "Clear", 0, Qt::Unchecked, Qt::Unchecked,
         settings("F-22A Lightning II", "Egypt", "Clear", 0, false, false)},
        {"typed unknown aircraft", "rafale c", "France", "Cloudy", 1, Qt::Unchecked, Qt::Unchecked,
         settings("rafale c", "France", "Cloudy", 1, false, false)},
        {"guns only at top skill", "Su-27 Flanker", "Vladivostok", "Foggy", 4, Qt::Checked,
         Qt::Unchecked, settings("Su-27 Flanker", "Vladivostok", "Foggy", 4, true, false)},
        {"greyed wingman counts as none", "X-29 FSW", "Egypt", "Clear", 2, Qt::PartiallyChecked,
         Qt::PartiallyChecked, settings("X-29 FSW", "Egypt", "Clear", 2, false, false)},
        {"wingman", "AV-8B Harrier II", "Egypt", "Clear", 3, Qt::Unchecked, Qt::Checked,
         settings("AV-8B Harrier II", "Egypt", "Clear", 3, false, true)},
        {"expansion theatre typed while not listed", "F-22A Lightning II", "Baltics", "Clear", 0,
         Qt::Unchecked, Qt::Unchecked,
         settings("F-22A Lightning II", "Baltics", "Clear", 0, false, false)},
    };
    for (const ControlState& state : cases) {
        SCOPED_TRACE(state.name);
        type(selector("Player"), state.player);
        type(selector("Map"), state.map);
        type(selector("Weather"), state.weather);
        control<QSlider>("Skill").setValue(state.skill);
        control<QCheckBox>("Guns").setCheckState(state.guns);
        control<QCheckBox>("Wingman").setCheckState(state.wingman);

        control<QPushButton>("Generate").click();

        EXPECT_EQ(missionFile(), expectedMission(state.expected));
        EXPECT_EQ(progress(), 100);
    }
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(GenerateTest, LooksUpTheTextsAsTyped)
{
    type(selector("Player"), "rafale c");
    type(selector("Map"), "Baltics");
    control<QCheckBox>("Guns").setChecked(true);
    control<QPushButton>("Generate").click();

    const std::string mission = missionFile().value_or("");
    EXPECT_NE(mission.find("\r\nmap BAL.T2\r\n"), std::string::npos);
    EXPECT_NE(mission.find("type F22.PT\r\n"), std::string::npos);
    EXPECT_EQ(mission.find("RAFALE.PT"), std::string::npos);
    EXPECT_EQ(mission.substr(0, mission.find("\r\n", 12) + 2), "textFormat\r\ngunsonly\r\n");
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

TEST_F(GenerateTest, ProgressBarTakesEveryReportedValueAndKeepsTheLast)
{
    control<QPushButton>("Generate").click();
    std::vector<int> values;
    QObject::connect(&control<QProgressBar>("ProgressBar1"), &QProgressBar::valueChanged,
                     [&values](int value) { values.push_back(value); });

    form.setSeedSource([] { return FixedSeed + 1; });
    control<QPushButton>("Generate").click();

    EXPECT_EQ(values, (std::vector<int>{0, 10, 20, 30, 40, 90, 100}));
    EXPECT_EQ(progress(), 100);
    EXPECT_EQ(missionFile(), expectedMission(MissionSettings{}, FixedSeed + 1));
}

TEST_F(GenerateTest, FailedSaveIsReportedAndTheWindowCarriesOn)
{
    ASSERT_TRUE(QDir().mkdir(MissionFileName));
    control<QPushButton>("Generate").click();
    EXPECT_EQ(errors, QStringList{saveErrorText("Cannot create file vaskel.m", "Is a directory")});
    EXPECT_EQ(progress(), 90);

    ASSERT_TRUE(QDir().rmdir(MissionFileName));
    control<QPushButton>("Generate").click();
    EXPECT_EQ(missionFile(), expectedMission(MissionSettings{}));
    EXPECT_EQ(progress(), 100);
    EXPECT_EQ(errors.size(), 1);
}

// Another user's file in a sticky folder is rewritten where it stands, after
// any other save that holds it: the window shows the wait cursor meanwhile.
TEST_F(GenerateTest, SaveThatWaitsShowsTheWaitCursorUntilItEnds)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the file to another user";
    constexpr uid_t Nobody = 65534;
    std::ofstream(MissionFileName, std::ios::binary) << "earlier\r\n";
    ASSERT_EQ(::chmod(".", 01777), 0);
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
    control<QPushButton>("Generate").click();
    ::close(otherSave);

    EXPECT_EQ(cursorWhileWaiting, Qt::WaitCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(missionFile(), expectedMission(MissionSettings{}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(", ").toStdString();
}

TEST_F(GenerateTest, RunningOutOfMemoryIsReportedAndTheWindowCarriesOn)
{
    std::ofstream(MissionFileName, std::ios::binary) << "earlier\r\n";
    form.setSeedSource([]() -> std::uint32_t { throw std::bad_alloc(); });
    control<QPushButton>("Generate").click();
    EXPECT_EQ(errors, QStringList{"Out of memory."});
    EXPECT_EQ(missionFile(), "earlier\r\n");
    EXPECT_EQ(progress(), 0);

    form.setSeedSource([] { return FixedSeed; });
    control<QPushButton>("Generate").click();
    EXPECT_EQ(missionFile(), expectedMission(MissionSettings{}, FixedSeed));
    EXPECT_EQ(errors.size(), 1);
}

// Whatever the save knows of why it failed, the box says under the message,
// after the file's full path. The progress bar stays where the save began.
TEST_F(GenerateTest, AFailedSaveSaysWhereAndWhyUnderTheMessage)
{
    const struct {
        const char* name;
        std::function<void()> prepare;
        const char* message;
        const char* cause;
    } cases[] = {
        {"a folder of that name", [] { ASSERT_TRUE(QDir().mkdir(MissionFileName)); },
         "Cannot create file vaskel.m", "Is a directory"},
        {"a full disk", [] { ASSERT_TRUE(QFile::link("/dev/full", MissionFileName)); },
         "Stream write error", "No space left on device"},
        {"a link to itself", [] { ASSERT_TRUE(QFile::link(MissionFileName, MissionFileName)); },
         "Cannot create file vaskel.m", "Too many levels of symbolic links"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        errors.clear();
        test.prepare();
        control<QPushButton>("Generate").click();
        EXPECT_EQ(errors, QStringList{saveErrorText(test.message, test.cause)});
        EXPECT_EQ(progress(), 90);
        ASSERT_TRUE(QDir().rmdir(MissionFileName) || QFile::remove(MissionFileName));
    }
}

TEST_F(GenerateTest, ErrorBoxShowsTheMessageWithAFullStopThenWhereAndWhy)
{
    TForm1 window;
    ASSERT_TRUE(QDir().mkdir(MissionFileName));
    ShownBox shown;
    QTimer::singleShot(0, [&shown] { answerErrorBox(shown); });
    window.findChild<QPushButton*>("Generate")->click();

    EXPECT_EQ(shown.title, "QOR Random Mission Generator");
    EXPECT_EQ(shown.text, saveErrorText("Cannot create file vaskel.m", "Is a directory"));
    EXPECT_TRUE(shown.text.startsWith("Cannot create file vaskel.m.\n"));
    EXPECT_EQ(shown.icon, QMessageBox::Critical);
    EXPECT_EQ(shown.buttons, QMessageBox::Ok);
    EXPECT_TRUE(shown.modal);
    EXPECT_EQ(shown.font, desktopFont());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

struct EnterCase {
    const char* control;
    Qt::Key key;
};

TEST_F(GenerateTest, EnterGeneratesFromSelectorsAndCheckBoxes)
{
    showActive();
    const EnterCase cases[] = {
        {"Player", Qt::Key_Return}, {"Map", Qt::Key_Enter},       {"Weather", Qt::Key_Return},
        {"Guns", Qt::Key_Return},   {"NATO", Qt::Key_Enter},      {"Mtype1", Qt::Key_Return},
        {"Skill", Qt::Key_Return},  {"Generate", Qt::Key_Return},
    };
    std::uint32_t seed = FixedSeed;
    for (const EnterCase& test : cases) {
        SCOPED_TRACE(test.control);
        form.setSeedSource([&seed] { return seed; });
        control<QWidget>(test.control).setFocus();
        QTest::keyClick(QApplication::focusWidget(), test.key);
        EXPECT_EQ(missionFile(), expectedMission(MissionSettings{}, seed));
        ++seed;
    }
    EXPECT_EQ(control<QCheckBox>("NATO").checkState(), Qt::Unchecked);
    EXPECT_EQ(control<QCheckBox>("Guns").checkState(), Qt::Unchecked);
}

TEST_F(GenerateTest, EnterInTypedSelectorGeneratesWithTheTypedText)
{
    showActive();
    QComboBox& player = selector("Player");
    player.setFocus();
    type(player, "rafale c");
    QTest::keyClick(player.lineEdit(), Qt::Key_Return);
    MissionSettings typed;
    typed.aircraftText = "rafale c";
    EXPECT_EQ(missionFile(), expectedMission(typed));
    EXPECT_EQ(player.currentText(), "rafale c");
}

TEST_F(GenerateTest, EnterOnAnotherButtonPressesThatButton)
{
    showActive();
    control<QWidget>("Quit").setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(missionFile(), std::nullopt);
}

TEST_F(GenerateTest, GenerateIsDefaultAgainOnceFocusLeavesAnotherButton)
{
    showActive();
    control<QWidget>("Quit").setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(focusedControl(), "Mtype1");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(missionFile(), expectedMission(MissionSettings{}));
}

}  // namespace
}  // namespace qor::ui::test
