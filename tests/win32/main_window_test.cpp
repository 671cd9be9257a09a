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

TEST_F(WindowTest, SelectorsAreDropDownsThatDoNotSortThemselves)
{
    for (const auto* rules : {&qor::rules::PlayerSelector, &qor::rules::MapSelector,
                              &qor::rules::WeatherSelector, &qor::rules::TimeOfDaySelector}) {
        SCOPED_TRACE(std::string(rules->controlName()));
        const auto style = ::GetWindowLongPtrW(control(rules->controlName()), GWL_STYLE);
        EXPECT_EQ(style & CBS_SORT, 0);
        EXPECT_EQ(style & 3, CBS_DROPDOWN);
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

// The field shows again what it showed before the drop.
TEST_F(WindowTest, ADropClosedByAClickOutsideTheListRestoresTheText)
{
    HWND map = control("Map");
    retype(map, L"Fr");
    ::SetFocus(editOf(map));
    dropWithTheMouse(map);
    ASSERT_TRUE(::IsWindowVisible(listOf(map))) << "the list did not drop";
    mouseClick(control("Label3"));
    EXPECT_FALSE(::IsWindowVisible(listOf(map)));
    EXPECT_EQ(textOf(map), L"Fr");
    EXPECT_EQ(seedsTaken, 0);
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

// Both windows make the change that keeps the focus shown in place of the
// one asked for. (Wine never hides focus marks itself.)
TEST_F(WindowTest, BothWindowsKeepTheirFocusMarksShown)
{
    for (const UINT message : {WM_CHANGEUISTATE, WM_UPDATEUISTATE}) {
        for (HWND window : {form->handle(), form->configure().handle()}) {
            MessageRecorder changes(window, {WM_CHANGEUISTATE, WM_UPDATEUISTATE});
            const WPARAM hide = MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL);
            ::SendMessageW(window, message, hide, 0);
            EXPECT_EQ(changes.seen(),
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

// Letter case counts: a text that differs from an entry only in it is no entry.
TEST_F(WindowTest, ATextTypedInAnotherLetterCaseIsNoEntry)
{
    HWND player = control("Player");
    retype(player, L"Su-27 Flanker");
    ASSERT_NE(::SendMessageW(player, CB_GETCURSEL, 0, 0), CB_ERR);
    retype(player, L"su-27 flanker");
    EXPECT_EQ(::SendMessageW(player, CB_GETCURSEL, 0, 0), CB_ERR);
}

// The dialog manager would take Escape as a press of the control with IDCANCEL.
TEST_F(WindowTest, NoControlHasTheCancelId)
{
    ::EnumChildWindows(
        form->handle(),
        [](HWND child, LPARAM) {
            EXPECT_NE(::GetDlgCtrlID(child), IDCANCEL);
            return TRUE;
        },
        0);
}

struct SkillStep {
    UINT key;
    int position;
};

// The track bar's own keys: Down moves on by one, Page Down by two, Page Up
// back by two.
TEST_F(WindowTest, TrackBarTicksEveryPositionBelowAndThePagesMoveByTwo)
{
    HWND skill = control("Skill");
    EXPECT_EQ(::SendMessageW(skill, TBM_GETNUMTICS, 0, 0), 5);
    const auto style = ::GetWindowLongPtrW(skill, GWL_STYLE);
    EXPECT_NE(style & TBS_AUTOTICKS, 0);
    EXPECT_EQ(style & (TBS_VERT | TBS_TOP | TBS_BOTH | TBS_NOTICKS), 0) << "ticks below";
    ::SetFocus(skill);
    const SkillStep steps[] = {
        {VK_NEXT, 2}, {VK_NEXT, 4}, {VK_NEXT, 4}, {VK_PRIOR, 2}, {VK_DOWN, 3}, {VK_PRIOR, 1},
    };
    for (const SkillStep& step : steps) {
        pressKey(step.key);
        EXPECT_EQ(::SendMessageW(skill, TBM_GETPOS, 0, 0), step.position) << step.key;
        EXPECT_EQ(qor::wideToUtf8(textOf(control("Label3"))),
                  qor::expected::SkillNames.at(std::size_t(step.position)));
    }
}

// Only the wingman's box, disabled as designed, has three states.
TEST_F(WindowTest, TheWingmansBoxHasThreeStates)
{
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
