/*
 * Builds the fixed table of scenarios that drive the mission generator's main window and its
 * configure dialog. Each Scenario is a name plus an ordered list of Steps: actions such as typing,
 * clicking, pressing keys or failing a save, and expectations about what the window shows or
 * writes. Helpers build reusable step runs: settle reaches a given set of picks, expectExpansion
 * checks the NATO-dependent lists, and pickEach picks entries with the mouse or the keys. A
 * file-local operator+ joins these runs in order. windowScenarios assembles everything once into
 * function-local statics and hands every caller a reference to the same vector, with the
 * access-key scenarios placed last.
 */
#include "window_scenarios.h"

#include "mission/reproduction.h"

namespace qor::scenarios {
namespace {

using expected::NoonSeed;

// Fills MissionSettings in field order: aircraft, theatre, weather, skill, guns-only, wingman. The
// defaults mean picks("X", "Y") asks for clear weather, skill 0 and both options off.
MissionSettings picks(const char* aircraft, const char* theatre, const char* weather = "Clear",
                      int skill = 0, bool gunsOnly = false, bool wingman = false)
{
    return {aircraft, theatre, weather, skill, gunsOnly, wingman};
}

// Each error is a shown message plus an optional cause taken from the expected texts. OutOfMemory
// carries no cause, so both the error list and failedTip expect the message alone.
const ErrorText FolderInTheWay{"Cannot create file vaskel.m",
                               std::string(expected::FolderInTheWayCause)};
const ErrorText DiskFull{"Stream write error", std::string(expected::DiskFullCause)};
const ErrorText OutOfMemory{"Out of memory", std::nullopt};

// Indexes expected::SkillNames by skill position. The scenarios only pass 0 to 4, the range
// startState expects the Skill control to have.
std::string skillName(int position) { return std::string(expected::SkillNames.at(position)); }

// The selectors' texts typed, the skill moved there from 0 with the keys.
std::vector<Step> settle(const MissionSettings& settings)
{
    // The texts are typed before anything else, then the focus moves to Skill, so the Right
    // presses below go to that control. Skill 2, for example, gives two Right presses from the
    // starting 0.
    std::vector<Step> steps{
        Type{"Player", settings.aircraftText},
        Type{"Map", settings.theatreText},
        Type{"Weather", settings.weatherText},
        Focus{"Skill"},
    };
    for (int position = 0; position < settings.skill; ++position)
        steps.push_back(Press{Key::Right});
    // A single click reaches the checked state only because Guns starts unchecked, as startState
    // asserts.
    if (settings.gunsOnly) steps.push_back(Click{"Guns"});
    // Wingman is set directly to Checked rather than clicked. startState expects it to be
    // disabled.
    if (settings.wingman) steps.push_back(SetCheck{"Wingman", Check::Checked});
    return steps;
}

// first is taken by value and returned, so the caller's vector is left unchanged and runs can be
// chained left to right, as in settle(settings) + {...} + checks.
std::vector<Step> operator+(std::vector<Step> first, const std::vector<Step>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

Scenario startState()
{
    return {"StartState",
            {
                ExpectCaption{Window::Main, std::string(expected::MainWindowTitle)},
                ExpectSkill{0},
                ExpectSkillRange{0, 4},
                ExpectText{"Label3", skillName(0)},
                ExpectProgress{0},
                ExpectChecked{"NATO", Check::Unchecked},
                ExpectChecked{"Guns", Check::Unchecked},
                ExpectChecked{"Wingman", Check::Unchecked},
                ExpectChecked{"Mtype1", Check::Checked},
                ExpectDefault{"Generate"},
                ExpectEnabled{{"Tod", "Mtype2", "Fawacs", "Eawacs", "Wingman", "Config"}, false},
                ExpectEnabled{{"Player", "Map", "Weather", "Skill", "NATO", "Guns", "Mtype1",
                               "Generate", "Quit"},
                              true},
                ExpectEntries{"Player", entries(expected::BasePlayers)},
                ExpectText{"Player", "F-22A Lightning II"},
                ExpectCurrentEntry{"Player", "F-22A Lightning II"},
                ExpectEntries{"Map", entries(expected::BaseMaps)},
                ExpectText{"Map", "Egypt"},
                ExpectCurrentEntry{"Map", "Egypt"},
                ExpectEntries{"Weather", entries(expected::Weathers)},
                ExpectText{"Weather", "Clear"},
                ExpectCurrentEntry{"Weather", "Clear"},
                ExpectEntries{"Tod", entries(expected::TimesOfDay)},
                ExpectText{"Tod", "Day"},
                ExpectCurrentEntry{"Tod", std::nullopt},
                ExpectCaption{Window::Configure, std::string(expected::ConfigureTitle)},
                ExpectConfigureHidden{},
                ExpectLocation{"C:\\"},
                ExpectNoMission{},
                ExpectErrors{},
            }};
}

// Right and Left move by one, Home and End to the ends, and never beyond.
Scenario skillCaption()
{
    // Trace: four Rights climb 1 to 4 and a fifth stays at 4. Four Lefts fall 3 to 0 and a fifth
    // stays at 0. End jumps to 4 and Home back to 0. Each press is followed by a check of both the
    // skill value and the Label3 caption.
    std::vector<Step> steps{Focus{"Skill"}};
    // Captures steps by reference so that each call appends to the scenario being built.
    const auto at = [&steps](Key key, int position) {
        steps.push_back(Press{key});
        steps.push_back(ExpectSkill{position});
        steps.push_back(ExpectText{"Label3", skillName(position)});
    };
    for (int position = 1; position <= 4; ++position) at(Key::Right, position);
    at(Key::Right, 4);
    for (int position = 3; position >= 0; --position) at(Key::Left, position);
    at(Key::Left, 0);
    at(Key::End, 4);
    at(Key::Home, 0);
    steps.push_back(ExpectNoMission{});
    return {"SkillCaptionNamesEveryPosition", steps};
}

// Reaches the settings, generates, and requires the mission to match them with progress at 100 and
// no errors. Any extra checks run after that.
Scenario generate(const char* name, const MissionSettings& settings, std::vector<Step> checks = {})
{
    return {name, settle(settings) +
                      std::vector<Step>{Click{"Generate"}, ExpectMission{settings},
                                        ExpectProgress{100}, ExpectErrors{}} +
                      checks};
}

// The wingman box is forced into its greyed third state after settling. The mission is still
// expected to equal settings, whose wingman flag is false.
Scenario greyedWingman()
{
    const MissionSettings settings = picks("X-29 FSW", "Egypt", "Clear", 2);
    return {"GreyedWingmanCountsAsNone",
            settle(settings) + std::vector<Step>{SetCheck{"Wingman", Check::Greyed},
                                                 Click{"Generate"}, ExpectMission{settings}}};
}

// The first Generate leaves progress at 100 before recording starts, so the recorded run has to
// begin again from 0 to yield the seven values. SeedFrom comes before the second Generate, so that
// mission is expected with NoonSeed + 1.
Scenario progressSteps()
{
    const MissionSettings settings = picks("Su-27 Flanker", "Baltics", "Foggy", 2, true);
    return {"ProgressTakesTheSevenStepsAndKeepsTheLast",
            std::vector<Step>{Click{"Generate"}, RecordProgress{}, SeedFrom{NoonSeed + 1}} +
                settle(settings) +
                std::vector<Step>{
                    Click{"Generate"},
                    ExpectProgressSteps{{0, 10, 20, 30, 40, 90, 100}},
                    ExpectProgress{100},
                    ExpectMission{settings, NoonSeed + 1},
                    ExpectErrors{},
                }};
}

// Player and Map switch between their base and expanded entries with the NATO state. Weather keeps
// the same entries either way.
std::vector<Step> expectExpansion(bool shown)
{
    return {
        ExpectChecked{"NATO", shown ? Check::Checked : Check::Unchecked},
        ExpectEntries{"Player",
                      shown ? entries(expected::ExpandedPlayers) : entries(expected::BasePlayers)},
        ExpectEntries{"Map", shown ? entries(expected::ExpandedMaps) : entries(expected::BaseMaps)},
        ExpectEntries{"Weather", entries(expected::Weathers)},
    };
}

Scenario natoToggle()
{
    // Two clicks from the start: the first adds the expansion entries and the second removes them
    // again.
    return {"NatoAddsTheExpansionAndClearingRemovesIt",
            std::vector<Step>{Click{"NATO"}} + expectExpansion(true) +
                std::vector<Step>{Click{"NATO"}} + expectExpansion(false)};
}

// Clicks in runs of 2, 3, 10 and 25, each run ending clear.
Scenario natoManyClicks()
{
    // An odd run leaves NATO checked, so one extra click clears it before the next run. A run of
    // 3, for example, gives three clicks, a check of the expanded lists, then one click. Even runs
    // of 2 and 10 already end clear.
    std::vector<Step> steps;
    for (const int clicks : {2, 3, 10, 25}) {
        for (int click = 0; click < clicks; ++click) steps.push_back(Click{"NATO"});
        steps = steps + expectExpansion(clicks % 2 == 1);
        if (clicks % 2 == 1) steps.push_back(Click{"NATO"});
    }
    steps.push_back(ExpectErrors{});
    return {"AnyNumberOfNatoClicksNeitherDuplicatesNorLosesEntries", steps};
}

Scenario natoKeepsTypedTexts()
{
    // One typed text is an expansion entry and the other matches no entry. Both must survive the
    // lists growing and shrinking. Round 0 checks NATO, so even rounds expect the expansion, and
    // the seventh round ends checked.
    std::vector<Step> steps{Type{"Player", "Su-35 Super Flanker"}, Type{"Map", "My own map"}};
    for (int round = 0; round < 7; ++round) {
        steps.push_back(Click{"NATO"});
        steps = steps + expectExpansion(round % 2 == 0);
        steps.push_back(ExpectText{"Player", "Su-35 Super Flanker"});
        steps.push_back(ExpectText{"Map", "My own map"});
    }
    return {"NatoTogglesKeepTheTypedTexts", steps};
}

Scenario natoKeepsOtherTypedTexts()
{
    // "rafale c" differs only in case from the listed "Rafale C". The untouched Map and Tod fields
    // must keep their starting texts through a check and uncheck.
    return {"TypedTextsSurviveTheToggle",
            {
                Type{"Player", "rafale c"},
                Type{"Weather", "Hail"},
                Click{"NATO"},
                Click{"NATO"},
                ExpectText{"Player", "rafale c"},
                ExpectText{"Weather", "Hail"},
                ExpectText{"Map", "Egypt"},
                ExpectText{"Tod", "Day"},
            }};
}

// Space toggles a focused check box, and generates nothing.
Scenario spaceToggles()
{
    // The Map entries follow NATO's state with no click at all. Guns toggled twice ends unchecked.
    // ExpectNoMission shows that Space on a check box never counts as Generate.
    return {"SpaceTogglesTheCheckBoxes",
            {
                Focus{"NATO"},
                Press{Key::Space},
                ExpectChecked{"NATO", Check::Checked},
                ExpectEntries{"Map", entries(expected::ExpandedMaps)},
                Press{Key::Space},
                ExpectChecked{"NATO", Check::Unchecked},
                ExpectEntries{"Map", entries(expected::BaseMaps)},
                Focus{"Guns"},
                Press{Key::Space},
                ExpectChecked{"Guns", Check::Checked},
                Press{Key::Space},
                ExpectChecked{"Guns", Check::Unchecked},
                ExpectNoMission{},
            }};
}

Scenario removedCurrentEntryKeepsItsText()
{
    // Both picks exist only in the expansion. Clearing NATO removes them from the lists, but the
    // fields keep their texts with no current entry, because the shown text is no longer listed.
    return {"RemovingTheCurrentEntryKeepsItsText",
            {
                Click{"NATO"},
                PickWithKeys{"Player", "Su-35 Super Flanker"},
                PickWithKeys{"Map", "Baltics"},
                Click{"NATO"},
                ExpectText{"Player", "Su-35 Super Flanker"},
                ExpectText{"Map", "Baltics"},
                ExpectEntries{"Player", entries(expected::BasePlayers)},
                ExpectEntries{"Map", entries(expected::BaseMaps)},
                ExpectCurrentEntry{"Player", std::nullopt},
                ExpectCurrentEntry{"Map", std::nullopt},
            }};
}

Scenario shownEntryStaysCurrent()
{
    // X-32 ASTOVL is a base entry picked before the expansion is added. It must stay current while
    // NATO adds and removes entries, and Down then moves to YAK-141 Freestyle, the entry after it,
    // not to one left over from an older index.
    return {"ShownEntryStaysCurrentWhileEntriesComeAndGo",
            {
                PickWithKeys{"Player", "X-32 ASTOVL"},
                Click{"NATO"},
                ExpectText{"Player", "X-32 ASTOVL"},
                ExpectCurrentEntry{"Player", "X-32 ASTOVL"},
                Click{"NATO"},
                ExpectCurrentEntry{"Player", "X-32 ASTOVL"},
                Focus{"Player"},
                Press{Key::Down},
                ExpectText{"Player", "YAK-141 Freestyle"},
            }};
}

Scenario typedExpansionEntryBecomesCurrent()
{
    // Baltics is typed while NATO is clear, so it matches nothing at first. Once the expansion
    // lists it, it becomes current, and Down shows Egypt, the entry following Baltics in the
    // expanded map list.
    return {"ExpansionEntryTypedWhileClearBecomesCurrentOnceListed",
            {
                Type{"Map", "Baltics"},
                Click{"NATO"},
                ExpectText{"Map", "Baltics"},
                ExpectCurrentEntry{"Map", "Baltics"},
                Focus{"Map"},
                Press{Key::Down},
                ExpectText{"Map", "Egypt"},
            }};
}

Scenario arrowsMoveFromTheShownEntry()
{
    // Down from the starting F-22A Lightning II gives Rafale C. Up from a typed Foggy gives
    // Cloudy, the entry before it, so typing alone sets where the arrows start.
    return {"ArrowKeysMoveFromTheShownEntry",
            {
                Focus{"Player"},
                Press{Key::Down},
                ExpectText{"Player", "Rafale C"},
                Type{"Weather", "Foggy"},
                Focus{"Weather"},
                Press{Key::Up},
                ExpectText{"Weather", "Cloudy"},
            }};
}

Scenario typedEntryIsCurrent()
{
    // Typing a text equal to an entry makes that entry current. Down then gives X-29 FSW, the next
    // entry.
    return {"TheEntryEqualToTheTypedTextIsCurrent",
            {
                Type{"Player", "Su-27 Flanker"},
                ExpectCurrentEntry{"Player", "Su-27 Flanker"},
                Focus{"Player"},
                Press{Key::Down},
                ExpectText{"Player", "X-29 FSW"},
            }};
}

// The picks of a run with mouse or keys, each checked, then Generate.
std::vector<Step> pickEach(bool withMouse)
{
    // Each pick must close the list, show the entry and make it current, and none of them may
    // generate. The run ends with the mission of those three picks at skill 0 with both options
    // off.
    std::vector<Step> steps;
    for (const auto& [selector, entry] : {std::pair{"Weather", "Foggy"}, std::pair{"Map", "France"},
                                          std::pair{"Player", "Su-27 Flanker"}}) {
        if (withMouse) {
            steps.push_back(PickWithMouse{selector, entry});
        } else {
            steps.push_back(PickWithKeys{selector, entry});
        }
        steps.push_back(ExpectListClosed{selector});
        steps.push_back(ExpectText{selector, entry});
        steps.push_back(ExpectCurrentEntry{selector, entry});
    }
    steps.push_back(ExpectNoMission{});
    // Both operands are wrapped as Step so that the conditional has one common type. MouseClick
    // and Click are distinct step types.
    steps.push_back(withMouse ? Step{MouseClick{"Generate"}} : Step{Click{"Generate"}});
    steps.push_back(ExpectMission{picks("Su-27 Flanker", "France", "Foggy")});
    steps.push_back(ExpectErrors{});
    return steps;
}

// Enter in the dropped list takes the entry highlighted and closes the list;
// only the next Enter generates.
Scenario enterInTheDroppedList(const char* name, Key enter)
{
    // OpenList drops Map from Egypt and Down highlights France. The first Enter only takes France
    // and closes the list. The second, with the list closed, generates with France and the other
    // defaults.
    return {name,
            {
                Focus{"Map"},
                Press{Key::OpenList},
                Press{Key::Down},
                Press{enter},
                ExpectListClosed{"Map"},
                ExpectText{"Map", "France"},
                ExpectNoMission{},
                Press{enter},
                ExpectMission{picks("F-22A Lightning II", "France")},
            }};
}

// However the dropped list closes without a pick, the field shows again what
// it showed before the drop; Down and Enter pick the entry after it.
Scenario dropClosedWithoutAPick()
{
    // "Fr" matches no entry, yet Escape restores it exactly. After France is typed, the drop
    // starts there, so Down and Enter give Vladivostok, the entry after France, while generating
    // nothing and leaving the window open.
    return {"ADropClosedWithoutAPickKeepsTheTextAndTheKeysStillPick",
            {
                Type{"Map", "Fr"},
                Focus{"Map"},
                DropWithMouse{"Map"},
                Press{Key::Escape},
                ExpectListClosed{"Map"},
                ExpectText{"Map", "Fr"},
                Type{"Map", "France"},
                DropWithMouse{"Map"},
                Press{Key::Down},
                Press{Key::Enter},
                ExpectListClosed{"Map"},
                ExpectText{"Map", "Vladivostok"},
                ExpectNoMission{},
                ExpectWindowOpen{true},
            }};
}

// Each Enter writes a mission of its own seed; the check boxes stay clear.
Scenario enterGenerates()
{
    // Nine presses cover selectors, check boxes, the skill control and Generate, with Guns hit by
    // both Enter keys. None of them is Quit, whose Enter closes the window instead.
    const std::pair<const char*, Key> presses[] = {
        {"Player", Key::Enter}, {"Map", Key::KeypadEnter},  {"Weather", Key::Enter},
        {"Guns", Key::Enter},   {"NATO", Key::KeypadEnter}, {"Mtype1", Key::Enter},
        {"Skill", Key::Enter},  {"Generate", Key::Enter},   {"Guns", Key::KeypadEnter},
    };
    std::vector<Step> steps;
    // Each round seeds the next mission with the following value, NoonSeed through NoonSeed + 8.
    // Each mission is therefore told apart by its seed while the settings stay at their defaults.
    std::uint32_t seed = NoonSeed;
    for (const auto& [control, key] : presses) {
        steps.push_back(SeedFrom{seed});
        steps.push_back(Focus{control});
        steps.push_back(Press{key});
        steps.push_back(ExpectMission{MissionSettings{}, seed});
        steps.push_back(ExpectWindowOpen{true});
        // Enter on NATO or Guns must generate without toggling the box, so both stay clear after
        // every press.
        steps.push_back(ExpectChecked{"NATO", Check::Unchecked});
        steps.push_back(ExpectChecked{"Guns", Check::Unchecked});
        ++seed;
    }
    return {"EnterGeneratesFromEveryControlButAnotherButton", steps};
}

Scenario enterInATypedSelector()
{
    // The typed text goes into the mission as written, not matched to "Rafale C". It is also not
    // added to the Player entries.
    return {"TypedTextIsKeptExactlyAndEnterGeneratesWithIt",
            {
                Focus{"Player"},
                Type{"Player", "rafale c"},
                Press{Key::Enter},
                ExpectMission{picks("rafale c", "Egypt")},
                ExpectText{"Player", "rafale c"},
                ExpectEntries{"Player", entries(expected::BasePlayers)},
            }};
}

Scenario enterOnQuit()
{
    // Enter on the focused Quit button acts as Quit: the window closes and nothing is written.
    return {"EnterOnQuitPressesQuit",
            {Focus{"Quit"}, Press{Key::Enter}, ExpectWindowOpen{false}, ExpectNoMission{}}};
}

Scenario generateIsDefaultAgain()
{
    // Tab from Quit lands on Mtype1, matching tabOrder. Enter there generates the default mission,
    // so Quit no longer holds the default.
    return {"GenerateIsDefaultAgainOnceFocusLeavesAnotherButton",
            {
                Focus{"Quit"},
                Press{Key::Tab},
                ExpectFocus{"Mtype1"},
                Press{Key::Enter},
                ExpectWindowOpen{true},
                ExpectMission{MissionSettings{}},
            }};
}

Scenario escapeKeepsTheWindowOpen()
{
    // Escape on a selector, a check box, the skill control or either button never closes the
    // window or writes anything.
    std::vector<Step> steps;
    for (const char* control : {"NATO", "Player", "Skill", "Guns", "Generate", "Quit"}) {
        steps.push_back(Focus{control});
        steps.push_back(Press{Key::Escape});
        steps.push_back(ExpectWindowOpen{true});
    }
    steps.push_back(ExpectNoMission{});
    steps.push_back(ExpectErrors{});
    return {"EscapeLeavesTheWindowOpen", steps};
}

// The focus starts on the first control; Tab visits the rest in order, past
// the disabled ones, and Shift+Tab goes back.
Scenario tabOrder()
{
    // The controls that startState expects disabled are absent from this order. With step % size,
    // the ninth Tab wraps to order[0], back on NATO. The BackTab loop then walks order[8] down to
    // order[0], from Weather round to NATO.
    const char* order[] = {"NATO", "Player", "Skill", "Guns",   "Generate",
                           "Quit", "Mtype1", "Map",   "Weather"};
    std::vector<Step> steps{ExpectFocus{order[0]}};
    for (std::size_t step = 1; step <= std::size(order); ++step) {
        steps.push_back(Press{Key::Tab});
        steps.push_back(ExpectFocus{order[step % std::size(order)]});
    }
    for (std::size_t step = std::size(order); step > 0; --step) {
        steps.push_back(Press{Key::BackTab});
        steps.push_back(ExpectFocus{order[step - 1]});
    }
    return {"TabVisitsTheFocusableControlsInOrder", steps};
}

Scenario quitCloses()
{
    // Clicking Quit closes the window without writing a mission.
    return {"QuitClosesTheWindow", {Click{"Quit"}, ExpectWindowOpen{false}, ExpectNoMission{}}};
}

Scenario failedSave()
{
    // The save fault stops progress at 90, the step just before 100 in the recorded run. After the
    // next save succeeds, the error list still holds only the earlier error, so errors accumulate
    // and a success adds none.
    return {"AFailedSaveIsShownAndTheWindowCarriesOn",
            {
                FailSave{SaveFault::FolderInTheWay},
                Click{"Generate"},
                ExpectErrors{{FolderInTheWay}},
                ExpectProgress{90},
                LetSaveSucceed{},
                Click{"Generate"},
                ExpectMission{MissionSettings{}},
                ExpectProgress{100},
                ExpectErrors{{FolderInTheWay}},
            }};
}

Scenario fullDisk()
{
    // The full-disk fault is listed with its cause, and a later Generate writes the default
    // mission once saving succeeds.
    return {"AFullDiskIsShownWithWhereAndWhy",
            {
                FailSave{SaveFault::FullDisk},
                Click{"Generate"},
                ExpectErrors{{DiskFull}},
                ExpectProgress{90},
                LetSaveSucceed{},
                Click{"Generate"},
                ExpectMission{MissionSettings{}},
            }};
}

Scenario outOfMemory()
{
    // The mission file is pre-filled so it can be shown untouched. Running out of memory leaves
    // those bytes and progress at 0, where the save faults reach 90. The next Generate is then
    // expected to write the NoonSeed mission while the error stays listed.
    return {"RunningOutOfMemoryIsShownAndTheWindowCarriesOn",
            {
                PutMission{"earlier\r\n"},
                RunOutOfMemory{},
                Click{"Generate"},
                ExpectErrors{{OutOfMemory}},
                ExpectMissionBytes{"earlier\r\n"},
                ExpectProgress{0},
                SeedFrom{NoonSeed},
                Click{"Generate"},
                ExpectMission{MissionSettings{}},
                ExpectErrors{{OutOfMemory}},
            }};
}

Scenario errorBox()
{
    // With error boxes on, a failed save shows a box titled with the expected title, holding the
    // error and a single OK button. The main window stays open behind it.
    return {"TheErrorBoxShowsTheErrorUnderTheTitleWithOk",
            {
                ShowErrorBoxes{},
                FailSave{SaveFault::FolderInTheWay},
                Click{"Generate"},
                ExpectErrorBox{std::string(expected::ErrorBoxTitle), FolderInTheWay, {"OK"}},
                ExpectWindowOpen{true},
            }};
}

// The tooltip once the mission of these settings was written with the seed.
std::string wroteTip(const MissionSettings& settings, std::uint32_t seed,
                     const std::vector<std::string>& warnings = {})
{
    // Example: two warnings give "Wrote {path}", then one line per warning, then the reproduction
    // note for these settings and seed. "{path}" stays literal here, as in failedTip and the first
    // tip.
    std::string tip = "Wrote {path}\n";
    for (const std::string& warning : warnings) tip += warning + "\n";
    return tip + reproductionNote(settings, seed);
}

std::string failedTip(const ErrorText& error)
{
    // The failure tip repeats the error as shownText renders it, with "{path}" passed in the same
    // literal form.
    return "The last save failed: " + shownText(error, "{path}");
}

Scenario tipNamesTheTarget()
{
    // Before any mission the tip says what Generate will write. After a first Generate with no
    // SeedFrom step, the expected tip names the defaults with NoonSeed.
    return {"TheProgressTipNamesTheFileBeforeTheFirstMissionAndAfterIt",
            {
                ExpectProgressTip{"Generate Mission writes {path}"},
                ExpectNoMission{},
                Click{"Generate"},
                ExpectProgressTip{wroteTip(MissionSettings{}, NoonSeed)},
            }};
}

Scenario tipTellsTheFailure()
{
    // Each failure replaces the tip with its own failure text, and the success in between shows
    // the wrote tip for NoonSeed + 5. The out-of-memory run leaves that NoonSeed + 5 mission in
    // place. The errors are listed in the order they occurred.
    const MissionSettings settings = picks("Rafale C", "France", "Cloudy", 2);
    return {"TheProgressTipTellsThatTheLastSaveFailedAndWhy",
            settle(settings) + std::vector<Step>{
                                   FailSave{SaveFault::FullDisk},
                                   Click{"Generate"},
                                   ExpectProgressTip{failedTip(DiskFull)},
                                   LetSaveSucceed{},
                                   FailSave{SaveFault::FolderInTheWay},
                                   Click{"Generate"},
                                   ExpectProgressTip{failedTip(FolderInTheWay)},
                                   LetSaveSucceed{},
                                   SeedFrom{NoonSeed + 5},
                                   Click{"Generate"},
                                   ExpectProgressTip{wroteTip(settings, NoonSeed + 5)},
                                   RunOutOfMemory{},
                                   Click{"Generate"},
                                   ExpectProgressTip{failedTip(OutOfMemory)},
                                   ExpectMission{settings, NoonSeed + 5},
                                   ExpectErrors{{DiskFull, FolderInTheWay, OutOfMemory}},
                               }};
}

// The mission flies the defaults; the tooltip names each text that matched
// nothing and the file flown instead, as the command warns of them.
Scenario unknownTextsAreTold()
{
    // Neither the MiG-29 Fulcrum nor Sunny is in the catalogue, so the mission flies F22.PT and
    // the tip carries two warnings. The retyped Su-27 Flanker and Foggy match, but "Baltic" lacks
    // its s and falls back to FRA.T2, leaving one warning. Skill 1 carries over because typing
    // leaves it alone.
    const MissionSettings settings = picks("MiG-29 Fulcrum", "Egypt", "Sunny", 1);
    return {
        "GenerateTellsWhichTextsMatchedNothingAndWhatFlewInstead",
        settle(settings) +
            std::vector<Step>{
                Click{"Generate"},
                ExpectMission{settings},
                ExpectMissionHas{"type F22.PT\r\n"},
                ExpectErrors{},
                ExpectProgressTip{wroteTip(
                    settings, NoonSeed,
                    {"warning: aircraft \"MiG-29 Fulcrum\" is not in the catalogue; using F22.PT",
                     "warning: weather \"Sunny\" is not in the catalogue; using DAY2E.LAY"})},
                Type{"Map", "Baltic"},
                Type{"Player", "Su-27 Flanker"},
                Type{"Weather", "Foggy"},
                Click{"Generate"},
                ExpectProgressTip{wroteTip(
                    picks("Su-27 Flanker", "Baltic", "Foggy", 1), NoonSeed,
                    {"warning: theatre \"Baltic\" is not in the catalogue; using FRA.T2"})},
            }};
}

// Each access key of the main window, pressed from a selector's field, does
// what its control does, and types nothing into the field.
std::vector<Scenario> accessKeys()
{
    // Each access-key case starts with Baltics typed into the focused Map field. The ExpectText
    // right after Alt+letter proves the letter was not typed in. The case's own checks follow.
    const auto fromMap = [](const char* name, char letter, std::vector<Step> checks) {
        return Scenario{name, std::vector<Step>{Type{"Map", "Baltics"}, Focus{"Map"},
                                                PressAlt{letter}, ExpectText{"Map", "Baltics"}} +
                                  checks};
    };
    // Used by Alt+G and Alt+Z: the default picks with Baltics as the theatre, which the typed text
    // must produce.
    const MissionSettings baltics = picks("F-22A Lightning II", "Baltics");
    // Alt+Q is built by hand to drop the field check, since the window has closed. Alt+M starts
    // from Player instead. Alt+S's Right press proves the focus really reached Skill. Alt+Z maps
    // to no control, so the focus stays on Map and Enter generates with Baltics unchanged.
    return {
        fromMap("AltNChecksNato", 'n',
                {ExpectFocus{"NATO"}, ExpectChecked{"NATO", Check::Checked},
                 ExpectEntries{"Map", entries(expected::ExpandedMaps)}}),
        fromMap("AltPGoesToPlayerAircraft", 'p', {ExpectFocus{"Player"}}),
        fromMap("AltSGoesToSkillLevel", 's',
                {ExpectFocus{"Skill"}, Press{Key::Right}, ExpectSkill{1}}),
        fromMap("AltOChecksGunsOnly", 'o',
                {ExpectFocus{"Guns"}, ExpectChecked{"Guns", Check::Checked}}),
        fromMap("AltGGeneratesWithTheTextAsShown", 'g',
                {ExpectMission{baltics}, ExpectMissionHas{"\r\nmap BAL.T2\r\n"}, ExpectErrors{}}),
        Scenario{"AltQQuits",
                 {Type{"Map", "Baltics"}, Focus{"Map"}, PressAlt{'q'}, ExpectWindowOpen{false},
                  ExpectNoMission{}}},
        fromMap("AltISelectsInterception", 'i',
                {ExpectFocus{"Mtype1"}, ExpectChecked{"Mtype1", Check::Checked}}),
        Scenario{"AltMGoesToSelectMap",
                 {Focus{"Player"}, PressAlt{'m'}, ExpectFocus{"Map"},
                  ExpectText{"Player", "F-22A Lightning II"}}},
        fromMap("AltWGoesToWeather", 'w', {ExpectFocus{"Weather"}}),
        fromMap("AltWithALetterOfNoKeyTypesNothing", 'z',
                {ExpectFocus{"Map"}, Press{Key::Enter}, ExpectMission{baltics}}),
    };
}

// The wheel over a selector turns it only while it has the focus.
Scenario wheelNeedsTheFocus()
{
    // While NATO holds the focus, wheel turns over Map and Player change nothing. Once Map is
    // focused, one turn of +1 moves Egypt to France, the next entry. A turn over the unfocused
    // Weather is ignored and the focus stays on Map.
    return {"TheWheelTurnsOnlyTheFocusedSelector",
            {
                Focus{"NATO"},
                Wheel{"Map", 1},
                Wheel{"Map", 1},
                ExpectText{"Map", "Egypt"},
                Wheel{"Player", -1},
                ExpectText{"Player", "F-22A Lightning II"},
                Focus{"Map"},
                Wheel{"Map", 1},
                ExpectText{"Map", "France"},
                Wheel{"Weather", 1},
                ExpectText{"Weather", "Clear"},
                ExpectFocus{"Map"},
            }};
}

Scenario locateShowsTheFolder()
{
    // The shown location is the chosen path up to and including its last backslash, slash or drive
    // colon. "D:QOR.BAT" gives "D:", mixed separators cut at whichever comes last, a path already
    // ending in a separator is kept whole, and a bare name or an empty path gives "".
    const std::pair<const char*, const char*> cases[] = {
        {"D:\\GAMES\\QOR\\QOR.BAT", "D:\\GAMES\\QOR\\"},
        {"/home/pilot/qor/QOR.BAT", "/home/pilot/qor/"},
        {"D:QOR.BAT", "D:"},
        {"C:\\games/qor/QOR.BAT", "C:\\games/qor/"},
        {"/games/qor\\QOR.BAT", "/games/qor\\"},
        {"/QOR.BAT", "/"},
        {"D:\\GAMES\\QOR\\", "D:\\GAMES\\QOR\\"},
        {"qor.bat", ""},
        {"", ""},
    };
    std::vector<Step> steps;
    for (const auto& [chosen, shown] : cases) {
        steps.push_back(Locate{chosen});
        steps.push_back(ExpectLocation{shown});
    }
    // Each Locate runs the file dialog once, so the run count equals the nine cases.
    steps.push_back(ExpectDialogRuns{static_cast<int>(std::size(cases))});
    return {"LocateShowsTheFolderOfTheChosenFile", steps};
}

Scenario locateKeepsTheFolderOnACancel()
{
    // A cancelled Locate keeps the last chosen folder but still counts as a run, so three runs are
    // expected for two choices and one cancel.
    return {"ACancelledLocateKeepsTheLastChoice",
            {
                ExpectLocation{"C:\\"},
                Locate{"D:\\GAMES\\QOR\\QOR.BAT"},
                ExpectLocation{"D:\\GAMES\\QOR\\"},
                Locate{std::nullopt},
                ExpectLocation{"D:\\GAMES\\QOR\\"},
                Locate{"E:QOR.BAT"},
                ExpectLocation{"E:"},
                ExpectDialogRuns{3},
            }};
}

Scenario firstLocateCancelled()
{
    return {"CancellingTheFirstLocateEmptiesTheLocation",
            {Locate{std::nullopt}, ExpectLocation{""}}};
}

// The configure dialog shown modally, the steps taken while it shows, then ended.
Step whileConfigureShows(Ending ending, std::vector<Step> inside)
{
    // The inner steps are held behind a shared_ptr to const, so the Step stays copyable while the
    // steps run only while the dialog shows. The ending chooses how the dialog closes afterwards.
    return Action{ShowConfigure{
        ending, std::make_shared<const StepsWhileShown>(StepsWhileShown{std::move(inside)})}};
}

// Each access key of the configure dialog does what its control does; a
// letter with Alt types nothing into its field, and the main window's keys
// do nothing while it shows.
std::vector<Scenario> configureAccessKeys()
{
    // typed is a location entered with forward slashes; located is the folder expected from the
    // D:\GAMES\QOR\QOR.BAT answer. AnswerFileDialog set before the dialog opens supplies the first
    // Alt+O run. The second run is answered with a cancel and must keep located, giving two runs
    // in all.
    const std::string typed = "/games/qor/";
    const std::string located = "D:\\GAMES\\QOR\\";
    return {
        {"AltLInTheConfigureDialogGoesToTheLocation",
         {
             TypeLocation{typed},
             whileConfigureShows(Ending::Escape,
                                 {ExpectFocus{"Edit1"}, Focus{"Button2"}, ExpectFocus{"Button2"},
                                  PressAlt{'l'}, ExpectFocus{"Edit1"}, ExpectLocation{typed}}),
             ExpectConfigureHidden{},
             ExpectLocation{typed},
         }},
        {"AltOInTheConfigureDialogLocates",
         {
             AnswerFileDialog{located + "QOR.BAT"},
             whileConfigureShows(
                 Ending::Done,
                 {Focus{"Edit1"}, PressAlt{'o'}, ExpectDialogRuns{1}, ExpectLocation{located},
                  AnswerFileDialog{std::nullopt}, Focus{"Edit1"}, PressAlt{'o'},
                  ExpectDialogRuns{2}, ExpectLocation{located}}),
             ExpectConfigureHidden{},
             ExpectLocation{located},
             ExpectDialogRuns{2},
         }},
        {"AltDInTheConfigureDialogEndsIt",
         {
             TypeLocation{typed},
             whileConfigureShows(Ending::ByAStepWhileShown,
                                 {Focus{"Edit1"}, PressAlt{'d'}, ExpectConfigureHidden{}}),
             ExpectLocation{typed},
             ExpectWindowOpen{true},
             ExpectNoMission{},
         }},
        {"AltInTheConfigureDialogTypesNothingAndNoKeyOfTheMainWindowActs",
         {
             TypeLocation{typed},
             whileConfigureShows(
                 Ending::EnterInTheField,
                 {Focus{"Edit1"}, PressAlt{'z'}, PressAlt{'g'}, PressAlt{'n'}, PressAlt{'q'},
                  ExpectFocus{"Edit1"}, ExpectLocation{typed}, ExpectNoMission{}}),
             ExpectConfigureHidden{},
             ExpectLocation{typed},
             ExpectChecked{"NATO", Check::Unchecked},
             ExpectWindowOpen{true},
             ExpectNoMission{},
         }},
    };
}

// The configure dialog is shown with no inner steps, once for each way of ending it. The location
// typed beforehand must survive all four, and the main window must stay open throughout.
Scenario configureEnds()
{
    std::vector<Step> steps{TypeLocation{"/games/qor/"}};
    for (const Ending ending :
         {Ending::Done, Ending::EnterInTheField, Ending::TitleBarClose, Ending::Escape}) {
        steps.push_back(ShowConfigure{ending});
        steps.push_back(ExpectConfigureHidden{});
        steps.push_back(ExpectWindowOpen{true});
        steps.push_back(ExpectLocation{"/games/qor/"});
    }
    return {"DoneEnterEscapeAndCloseEachEndTheConfigureDialog", steps};
}

// The configure dialog starts at its field; Tab visits Locate and Done and
// comes back, and Shift+Tab goes back.
Scenario configureTabOrder()
{
    // Same wrap-around as tabOrder: the third Tab returns to Edit1, and BackTab from there goes to
    // Button2, then Button1, then back to Edit1.
    const char* order[] = {"Edit1", "Button1", "Button2"};
    std::vector<Step> inside{ExpectFocus{order[0]}};
    for (std::size_t step = 1; step <= std::size(order); ++step) {
        inside.push_back(Press{Key::Tab});
        inside.push_back(ExpectFocus{order[step % std::size(order)]});
    }
    for (std::size_t step = std::size(order); step > 0; --step) {
        inside.push_back(Press{Key::BackTab});
        inside.push_back(ExpectFocus{order[step - 1]});
    }
    return {"TabInTheConfigureDialogVisitsTheFieldLocateAndDone",
            {whileConfigureShows(Ending::Escape, inside), ExpectConfigureHidden{}}};
}

}  // namespace

// Function-local statics are built on the first call only, and every call returns the same
// withKeys vector.
const std::vector<Scenario>& windowScenarios()
{
    // The generate rows cover the initial picks, a typed unknown aircraft, guns-only at top skill
    // 4 and a wingman at skill 3. One case types "rafale c" and expects the F22.PT fallback, the
    // BAL.T2 map, RAFALE.PT checked with the false flag, and a file starting with the text-format
    // and guns-only lines.
    static const std::vector<Scenario> all{
        startState(),
        skillCaption(),
        generate("GenerateWritesTheInitialPicks", MissionSettings{}),
        generate("GenerateTakesATypedUnknownAircraft", picks("rafale c", "France", "Cloudy", 1)),
        generate("GenerateLooksTheTextsUpAsTyped", picks("rafale c", "Baltics", "Clear", 0, true),
                 {ExpectMissionHas{"\r\nmap BAL.T2\r\n"}, ExpectMissionHas{"type F22.PT\r\n"},
                  ExpectMissionHas{"RAFALE.PT", false},
                  ExpectMissionStartsWith{"textFormat\r\ngunsonly\r\n"}}),
        generate("GenerateWritesGunsOnlyAtTopSkill",
                 picks("Su-27 Flanker", "Vladivostok", "Foggy", 4, true)),
        generate("GenerateWritesTheWingman",
                 picks("AV-8B Harrier II", "Egypt", "Clear", 3, false, true)),
        generate("GenerateTakesAnExpansionTheatreTypedWhileNotListed",
                 picks("F-22A Lightning II", "Baltics")),
        greyedWingman(),
        progressSteps(),
        natoToggle(),
        natoManyClicks(),
        natoKeepsTypedTexts(),
        natoKeepsOtherTypedTexts(),
        spaceToggles(),
        removedCurrentEntryKeepsItsText(),
        shownEntryStaysCurrent(),
        typedExpansionEntryBecomesCurrent(),
        arrowsMoveFromTheShownEntry(),
        typedEntryIsCurrent(),
        {"EntriesPickedWithTheMouseAreTakenAndGenerateWritesThem", pickEach(true)},
        {"EntriesPickedWithTheKeysAreTakenAndGenerateWritesThem", pickEach(false)},
        enterInTheDroppedList("EnterInTheDroppedListTakesTheEntryAndGeneratesNothing", Key::Enter),
        enterInTheDroppedList("KeypadEnterInTheDroppedListTakesTheEntryAndGeneratesNothing",
                              Key::KeypadEnter),
        dropClosedWithoutAPick(),
        enterGenerates(),
        enterInATypedSelector(),
        enterOnQuit(),
        generateIsDefaultAgain(),
        escapeKeepsTheWindowOpen(),
        tabOrder(),
        quitCloses(),
        failedSave(),
        fullDisk(),
        outOfMemory(),
        errorBox(),
        locateShowsTheFolder(),
        locateKeepsTheFolderOnACancel(),
        firstLocateCancelled(),
        configureEnds(),
        configureTabOrder(),
        tipNamesTheTarget(),
        tipTellsTheFailure(),
        unknownTextsAreTold(),
        wheelNeedsTheFocus(),
    };
    // Copies all and then appends the access-key scenarios, so those always come after the
    // scenarios above.
    static const std::vector<Scenario> withKeys = [] {
        std::vector<Scenario> rows = all;
        // The vector returned by accessKeys() lives for the whole loop, so its rows are moved out
        // rather than copied.
        for (Scenario& row : accessKeys()) rows.push_back(std::move(row));
        for (Scenario& row : configureAccessKeys()) rows.push_back(std::move(row));
        return rows;
    }();
    return withKeys;
}

}  // namespace qor::scenarios
