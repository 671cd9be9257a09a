/*
 * Checks the progress bar's tooltip through a save, a failed save and a later good save: first it
 * names where Generate writes, then the file, seed and reproducing command, then the save error.
 */
#include "window_fixture.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QSlider>

namespace qor::ui::test {
namespace {

using ProgressToolTipTest = WindowTest;

TEST_F(ProgressToolTipTest, NamesTheFileTheSeedAndTheCommandOfTheLastMissionWritten)
{
    QProgressBar& bar = control<QProgressBar>("ProgressBar1");
    EXPECT_EQ(bar.toolTip(), "Generate Mission writes " + missionPath());

    type(selector("Player"), "Rafale C");
    control<QSlider>("Skill").setValue(3);
    control<QCheckBox>("Guns").setChecked(true);
    control<QPushButton>("Generate").click();
    // The first save uses FixedSeed, the seed source WindowTest installs.
    const QString seed = QString::number(FixedSeed);
    const QString written = "Wrote " + missionPath() + "\nSeed " + seed +
                            ". To write this vaskel.m again:\n"
                            "qor-mission --aircraft 'Rafale C' --skill 3 --guns-only --seed " +
                            seed;
    EXPECT_EQ(bar.toolTip(), written);

    // A mission that cannot be saved is told as the error box tells it.
    ASSERT_TRUE(QFile::remove(MissionFileName));
    // The file is removed first so a directory of the same name can take its place and make the
    // save fail.
    ASSERT_TRUE(QDir().mkdir(MissionFileName));
    // A different seed, so the recovered save's tooltip shows 7, not the first seed.
    form.setSeedSource([] { return 7u; });
    control<QPushButton>("Generate").click();
    const QString failure = saveErrorText("Cannot create file vaskel.m", "Is a directory");
    // The fixture's error presenter collects exactly this one failure.
    EXPECT_EQ(errors, QStringList{failure});
    EXPECT_EQ(bar.toolTip(), "The last save failed: " + failure);
    EXPECT_FALSE(bar.toolTip().contains("Wrote"));

    // With the directory gone, the next Generate writes again with the settings chosen above.
    ASSERT_TRUE(QDir().rmdir(MissionFileName));
    control<QPushButton>("Generate").click();
    EXPECT_EQ(bar.toolTip(),
              "Wrote " + missionPath() +
                  "\nSeed 7. To write this vaskel.m again:\n"
                  "qor-mission --aircraft 'Rafale C' --skill 3 --guns-only --seed 7");
}

}  // namespace
}  // namespace qor::ui::test
