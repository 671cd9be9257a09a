#include "tests/win32/window_fixture.h"
#include "window_rules/window_rules.h"

#include "platform/windows_text.h"
#include "win32/selector.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace qor::win32::test {
namespace {

using qor::rules::EntryList;

std::wstring textOf(HWND window) { return windowText(window); }

EntryList withExpansion(const qor::rules::SelectorRules& rules)
{
    EntryList list = qor::rules::initialEntries(rules);
    qor::rules::applyEdits(list, qor::rules::expansionEdits(rules, list, true));
    return list;
}

TEST_F(WindowTest, SelectorsListTheSharedEntriesInTheirOrderWithoutSortingThemselves)
{
    for (const auto* rules : {&qor::rules::PlayerSelector, &qor::rules::MapSelector,
                              &qor::rules::WeatherSelector, &qor::rules::TimeOfDaySelector}) {
        SCOPED_TRACE(std::string(rules->controlName()));
        HWND selector = control(rules->controlName());
        EXPECT_EQ(selectorEntries(selector), qor::rules::initialEntries(*rules));
        EXPECT_EQ(textOf(selector), widen(rules->initialText()));
        const auto style = ::GetWindowLongPtrW(selector, GWL_STYLE);
        EXPECT_EQ(style & CBS_SORT, 0);
        EXPECT_EQ(style & 3, CBS_DROPDOWN);
    }
}

TEST_F(WindowTest, ToggleAddsAndRemovesTheExpansionManyTimesKeepingTheTexts)
{
    retype(control("Player"), L"Su-35 Super Flanker");
    retype(control("Map"), L"My own map");
    for (int round = 0; round < 7; ++round) {
        SCOPED_TRACE(round);
        click(control("NATO"));
        const bool checked = round % 2 == 0;
        EXPECT_EQ(::SendMessageW(control("NATO"), BM_GETCHECK, 0, 0) == BST_CHECKED, checked);
        for (const auto* rules : qor::rules::ExpansionSelectors) {
            const EntryList expected =
                checked ? withExpansion(*rules) : qor::rules::initialEntries(*rules);
            EXPECT_EQ(selectorEntries(control(rules->controlName())), expected);
        }
        EXPECT_EQ(textOf(control("Player")), L"Su-35 Super Flanker");
        EXPECT_EQ(textOf(control("Map")), L"My own map");
    }
}

TEST_F(WindowTest, TypedTextStaysAsTypedWithoutCompletion)
{
    HWND player = control("Player");
    for (const std::wstring_view typed : {L"Su", L"f-22a lightning ii", L"Rafale X"}) {
        retype(player, typed);
        EXPECT_EQ(textOf(player), typed);
        ::SendMessageW(player, CB_SHOWDROPDOWN, TRUE, 0);
        pumpMessages();
        ::SendMessageW(player, CB_SHOWDROPDOWN, FALSE, 0);
        pumpMessages();
        EXPECT_EQ(textOf(player), typed) << "after dropping the list and closing it";
    }
}

// The selector's arrow, clicked with the mouse: the list drops. Not so soon
// after another click that the two would make a double click.
void dropWithTheMouse(HWND selector)
{
    ::Sleep(::GetDoubleClickTime() + 50);
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof(parts);
    ::GetComboBoxInfo(selector, &parts);
    mouseClick(selector, parts.rcButton);
}

// The entry, clicked with the mouse in the dropped list, brought into view first.
void clickEntry(HWND selector, std::wstring_view entry)
{
    HWND list = listOf(selector);
    const auto index = ::SendMessageW(selector, CB_FINDSTRINGEXACT, WPARAM(-1),
                                      reinterpret_cast<LPARAM>(std::wstring(entry).c_str()));
    ASSERT_NE(index, CB_ERR) << qor::wideToUtf8(entry);
    RECT item{};
    RECT shown{};
    ::GetClientRect(list, &shown);
    ::SendMessageW(list, LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&item));
    if (item.top < 0 || item.bottom > shown.bottom) {
        ::SendMessageW(list, LB_SETTOPINDEX, WPARAM(index), 0);
        ::SendMessageW(list, LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&item));
    }
    mouseClick(list, item);
}

TEST_F(WindowTest, AnEntryClickedWithTheMouseIsTakenAndGenerateWritesIt)
{
    const struct {
        const char* selector;
        std::wstring_view entry;
    } picks[] = {{"Weather", L"Foggy"}, {"Map", L"France"}, {"Player", L"Su-27 Flanker"}};
    for (const auto& pick : picks) {
        SCOPED_TRACE(pick.selector);
        HWND selector = control(pick.selector);
        dropWithTheMouse(selector);
        ASSERT_TRUE(::IsWindowVisible(listOf(selector))) << "the list did not drop";
        clickEntry(selector, pick.entry);
        EXPECT_FALSE(::IsWindowVisible(listOf(selector)));
        EXPECT_EQ(textOf(selector), pick.entry);
        EXPECT_EQ(::SendMessageW(selector, CB_GETCURSEL, 0, 0),
                  ::SendMessageW(selector, CB_FINDSTRINGEXACT, WPARAM(-1),
                                 reinterpret_cast<LPARAM>(std::wstring(pick.entry).c_str())));
    }
    mouseClick(control("Generate"));
    MissionSettings settings;
    settings.aircraftText = "Su-27 Flanker";
    settings.theatreText = "France";
    settings.weatherText = "Foggy";
    EXPECT_EQ(missionFile(), composeMission(settings, FixedSeed).text());
    EXPECT_TRUE(errors.empty());
}

// However the dropped list closes without a pick, the field shows again what
// it showed before the drop; Down and Enter pick the entry after it.
TEST_F(WindowTest, ADropClosedWithoutAPickRestoresTheTextAndTheKeysStillPick)
{
    HWND map = control("Map");
    const EntryList entries = selectorEntries(map);
    const std::wstring afterFrance =
        widen(entries.at(qor::rules::entryShowing(entries, "France").value() + 1));
    const struct {
        const char* name;
        std::function<void()> close;
        std::wstring_view typed;
        std::wstring_view shown;
    } closings[] = {
        {"a click outside the list", [this] { mouseClick(control("Label3")); }, L"Fr", L"Fr"},
        {"Escape", [] { pressKey(VK_ESCAPE); }, L"Fr", L"Fr"},
        {"Down and Enter",
         [] {
             pressKey(VK_DOWN);
             pressKey(VK_RETURN);
         },
         L"France", afterFrance},
    };
    for (const auto& closing : closings) {
        SCOPED_TRACE(closing.name);
        retype(map, closing.typed);
        ::SetFocus(editOf(map));
        dropWithTheMouse(map);
        ASSERT_TRUE(::IsWindowVisible(listOf(map))) << "the list did not drop";
        closing.close();
        EXPECT_FALSE(::IsWindowVisible(listOf(map)));
        EXPECT_EQ(textOf(map), closing.shown);
    }
    EXPECT_EQ(seedsTaken, 0) << "Enter in the dropped list generated";
}

// The control as it paints itself, pixel by pixel.
std::vector<std::uint32_t> picture(HWND control)
{
    RECT client;
    ::GetClientRect(control, &client);
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    format.bmiHeader.biWidth = client.right;
    format.bmiHeader.biHeight = -client.bottom;  // top row first
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    HDC dc = ::CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(dc, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = ::SelectObject(dc, bitmap);
    ::SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc),
                   PRF_CLIENT | PRF_ERASEBKGND);
    ::GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> painted(pixels, pixels + client.right * client.bottom);
    ::SelectObject(dc, previous);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    return painted;
}

// Of a change to the focus and accelerator marks, the window lets through
// all but hiding the focus marks: the system hides them at start and after
// mouse input, until a key is pressed.
TEST(FocusMarks, StayShownWhateverChangeIsAskedFor)
{
    const struct {
        WPARAM asked;
        std::optional<WPARAM> made;
    } changes[] = {
        {MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), std::nullopt},
        {MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL), MAKEWPARAM(UIS_SET, UISF_HIDEACCEL)},
        {MAKEWPARAM(UIS_INITIALIZE, 0), MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS)},
        {MAKEWPARAM(UIS_INITIALIZE, UISF_HIDEFOCUS), MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS)},
        {MAKEWPARAM(UIS_SET, UISF_HIDEACCEL), MAKEWPARAM(UIS_SET, UISF_HIDEACCEL)},
        {MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS)},
    };
    for (const auto& change : changes) {
        EXPECT_EQ(changeKeepingFocusShown(change.asked), change.made)
            << std::hex << "asked " << change.asked;
    }
}

// What reaches a window's procedure of the changes to its marks.
class MarkChanges {
public:
    explicit MarkChanges(HWND window) : window_(window)
    {
        ::SetWindowSubclass(window_, record, 1, reinterpret_cast<DWORD_PTR>(this));
    }
    ~MarkChanges() { ::RemoveWindowSubclass(window_, record, 1); }
    MarkChanges(const MarkChanges&) = delete;
    MarkChanges& operator=(const MarkChanges&) = delete;

    std::vector<WPARAM> seen;

private:
    static LRESULT CALLBACK record(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR, DWORD_PTR self)
    {
        if (message == WM_CHANGEUISTATE || message == WM_UPDATEUISTATE) {
            reinterpret_cast<MarkChanges*>(self)->seen.push_back(wParam);
        }
        return ::DefSubclassProc(window, message, wParam, lParam);
    }

    HWND window_;
};

// Both windows make the change that keeps the focus shown in place of the
// one asked for. (Wine never hides focus marks itself.)
TEST_F(WindowTest, BothWindowsKeepTheirFocusMarksShown)
{
    for (const UINT message : {WM_CHANGEUISTATE, WM_UPDATEUISTATE}) {
        for (HWND window : {form->handle(), form->configure().handle()}) {
            MarkChanges changes(window);
            const WPARAM hide = MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL);
            ::SendMessageW(window, message, hide, 0);
            EXPECT_EQ(changes.seen,
                      (std::vector<WPARAM>{hide, MAKEWPARAM(UIS_SET, UISF_HIDEACCEL)}));
        }
    }
}

TEST_F(WindowTest, TheFocusShowsAndOnTheDefaultButtonLooksDifferentFromBeingTheDefault)
{
    ::SendMessageW(form->handle(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
    focus("NATO");
    const auto natoFocused = picture(control("NATO"));
    const auto merelyDefault = picture(control("Generate"));
    ASSERT_EQ(::SendMessageW(form->handle(), DM_GETDEFID, 0, 0),
              MAKELRESULT(::GetDlgCtrlID(control("Generate")), DC_HASDEFID));
    focus("Generate");
    EXPECT_NE(picture(control("Generate")), merelyDefault);
    EXPECT_NE(picture(control("NATO")), natoFocused);
}

TEST_F(WindowTest, TheEntryEqualToTheTypedTextIsCurrentAndTheArrowsMoveOnFromIt)
{
    HWND player = control("Player");
    const EntryList entries = selectorEntries(player);
    retype(player, L"Su-27 Flanker");
    const auto index = qor::rules::entryShowing(entries, "Su-27 Flanker");
    ASSERT_TRUE(index.has_value());
    EXPECT_EQ(::SendMessageW(player, CB_GETCURSEL, 0, 0), LRESULT(*index));
    ::SetFocus(editOf(player));
    pressKey(VK_DOWN);
    EXPECT_EQ(qor::wideToUtf8(textOf(player)), entries.at(*index + 1));

    retype(player, L"su-27 flanker");
    EXPECT_EQ(::SendMessageW(player, CB_GETCURSEL, 0, 0), CB_ERR) << "letter case counts";
}

TEST_F(WindowTest, EnterGeneratesFromAnyControlButAnotherButton)
{
    for (const std::string_view name : {"Player", "NATO", "Skill", "Guns", "Generate"}) {
        SCOPED_TRACE(std::string(name));
        const int before = seedsTaken;
        focus(name);
        pressKey(VK_RETURN);
        EXPECT_EQ(seedsTaken, before + 1);
        EXPECT_TRUE(::IsWindow(form->handle()));
    }
}

TEST_F(WindowTest, EnterOnQuitPressesQuit)
{
    focus("Quit");
    ::PostMessageW(::GetFocus(), WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(pumpMessages(), 0);
    EXPECT_FALSE(::IsWindow(form->handle()));
    EXPECT_EQ(seedsTaken, 0);
}

TEST_F(WindowTest, EscapeDoesNothingAndNoControlHasTheCancelId)
{
    for (const std::string_view name : {"NATO", "Player", "Skill", "Quit"}) {
        focus(name);
        ::PostMessageW(::GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1);
        EXPECT_EQ(pumpMessages(), std::nullopt) << name;
        EXPECT_TRUE(::IsWindow(form->handle()));
    }
    EXPECT_EQ(seedsTaken, 0);
    EXPECT_TRUE(errors.empty());
    ::EnumChildWindows(
        form->handle(),
        [](HWND child, LPARAM) {
            EXPECT_NE(::GetDlgCtrlID(child), IDCANCEL);
            return TRUE;
        },
        0);
}

TEST_F(WindowTest, TabFollowsTheDesignOrderIntoThePanelsPassingDisabledControls)
{
    const std::array order{"NATO", "Player", "Skill", "Guns",    "Generate",
                           "Quit", "Mtype1", "Map",   "Weather", "NATO"};
    ::SetFocus(control("NATO"));
    for (std::size_t step = 1; step < order.size(); ++step) {
        pressKey(VK_TAB);
        HWND focused = ::GetFocus();
        HWND expected = control(order[step]);
        EXPECT_TRUE(focused == expected || ::IsChild(expected, focused))
            << "after " << order[step - 1] << " expected " << order[step];
    }
}

struct SkillStep {
    UINT key;
    int position;
    const wchar_t* caption;
};

TEST_F(WindowTest, TrackBarMovesByOneWithArrowsAndTwoWithPagesAndTheCaptionFollows)
{
    HWND skill = control("Skill");
    EXPECT_EQ(textOf(control("Label3")), L"Easy");
    EXPECT_EQ(::SendMessageW(skill, TBM_GETRANGEMIN, 0, 0), 0);
    EXPECT_EQ(::SendMessageW(skill, TBM_GETRANGEMAX, 0, 0), 4);
    EXPECT_EQ(::SendMessageW(skill, TBM_GETNUMTICS, 0, 0), 5);
    const auto style = ::GetWindowLongPtrW(skill, GWL_STYLE);
    EXPECT_NE(style & TBS_AUTOTICKS, 0);
    EXPECT_EQ(style & (TBS_VERT | TBS_TOP | TBS_BOTH | TBS_NOTICKS), 0) << "ticks below";
    ::SetFocus(skill);
    const SkillStep steps[] = {
        {VK_RIGHT, 1, L"Medium"},     {VK_NEXT, 3, L"Expert"}, {VK_RIGHT, 4, L"Impossilbe?"},
        {VK_NEXT, 4, L"Impossilbe?"}, {VK_LEFT, 3, L"Expert"}, {VK_PRIOR, 1, L"Medium"},
        {VK_DOWN, 2, L"Hard"},        {VK_HOME, 0, L"Easy"},   {VK_END, 4, L"Impossilbe?"},
    };
    for (const SkillStep& step : steps) {
        pressKey(step.key);
        EXPECT_EQ(::SendMessageW(skill, TBM_GETPOS, 0, 0), step.position) << step.caption;
        EXPECT_EQ(textOf(control("Label3")), step.caption);
    }
}

TEST_F(WindowTest, TheDesignsDisabledControlsStayDisabled)
{
    for (const std::string_view name : {"Tod", "Mtype2", "Fawacs", "Eawacs", "Wingman", "Config"}) {
        EXPECT_FALSE(::IsWindowEnabled(control(name))) << name;
    }
    for (const std::string_view name :
         {"NATO", "Player", "Map", "Weather", "Skill", "Guns", "Generate", "Quit", "Mtype1"}) {
        EXPECT_TRUE(::IsWindowEnabled(control(name))) << name;
    }
    EXPECT_EQ(::SendMessageW(control("Mtype1"), BM_GETCHECK, 0, 0), BST_CHECKED);
    const auto wingmanStyle = ::GetWindowLongPtrW(control("Wingman"), GWL_STYLE) & BS_TYPEMASK;
    EXPECT_EQ(wingmanStyle, BS_AUTO3STATE);
}

// Windows names a control that has no text of its own after the label just
// before it in the stacking order, which is the order of creation.
TEST_F(WindowTest, EachCaptionComesJustBeforeTheControlItNames)
{
    const std::pair<const char*, const char*> captions[] = {
        {"Label1", "Player"}, {"Label5", "Map"},   {"Label6", "Weather"},
        {"Label7", "Tod"},    {"Label2", "Skill"},
    };
    for (const auto& [caption, named] : captions) {
        EXPECT_EQ(::GetWindow(control(named), GW_HWNDPREV), control(caption)) << named;
    }
    TConfigure& configure = form->configure();
    EXPECT_EQ(::GetWindow(controlOf(configure, "Edit1"), GW_HWNDPREV),
              controlOf(configure, "Label1"));
}

bool anyWindowOfClass(const wchar_t* className)
{
    return std::ranges::any_of(topLevelWindows(), [className](HWND window) {
        wchar_t name[64]{};
        ::GetClassNameW(window, name, 64);
        return std::wstring_view(name) == className;
    });
}

// Every window adds to the start-up, so the two that nothing shows at first,
// the configure dialog and the progress bar's tooltip, are made when needed.
TEST_F(WindowTest, MakesTheConfigureDialogAndTheTooltipOnlyWhenNeeded)
{
    const auto configureShown = [](HWND window) {
        return windowText(window) == L"Configure QOR Mission Generator";
    };
    EXPECT_FALSE(std::ranges::any_of(topLevelWindows(), configureShown));
    EXPECT_FALSE(anyWindowOfClass(TOOLTIPS_CLASSW));

    HWND configure = form->configure().handle();
    EXPECT_TRUE(std::ranges::any_of(topLevelWindows(), configureShown));
    EXPECT_FALSE(::IsWindowVisible(configure));
    EXPECT_EQ(::GetWindow(configure, GW_OWNER), form->handle());
    click(control("Generate"));
    EXPECT_TRUE(anyWindowOfClass(TOOLTIPS_CLASSW));
}

TEST_F(WindowTest, QuitAndCloseEndTheMessageLoopWithStatusZero)
{
    ::SendMessageW(control("Quit"), BM_CLICK, 0, 0);
    EXPECT_EQ(runMessageLoop(), 0);
    EXPECT_FALSE(::IsWindow(form->handle()));

    form = std::make_unique<TForm1>();
    form->show(SW_SHOWNORMAL);
    ::PostMessageW(form->handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(runMessageLoop(), 0);
    EXPECT_FALSE(::IsWindow(form->handle()));
}

}  // namespace
}  // namespace qor::win32::test
