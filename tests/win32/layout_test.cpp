/*
 * Checks both windows against the shared layout tables: each control's parent, place, size, text,
 * state and font, scaled from the design DPI to the window's DPI, with nothing more than the table
 * lists. It also checks the main window's class, style, centring, the effects of its manifest, and
 * a new layout after WM_DPICHANGED. expectLaidOut reads one table row by row and finds each
 * control through a callback by its name, so the same walk serves the main window and the
 * configure dialog. childCount recurses into panels so that controls nested in them are counted
 * against the table too.
 */
#include "tests/win32/window_fixture.h"
#include "window_rules/window_layout.h"

#include <array>
#include <cstdlib>
#include <string>

namespace qor::win32::test {
namespace {

// The DPI the prefix is set to: 96 unless QOR_EXPECTED_DPI says otherwise.
UINT expectedDpi()
{
    const char* setting = std::getenv("QOR_EXPECTED_DPI");
    // Unset falls back to the design DPI.
    return setting ? UINT(std::atoi(setting)) : qor::layout::DesignDpi;
}

RECT placeInParent(HWND control)
{
    RECT place;
    ::GetWindowRect(control, &place);
    ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// The face and the LOGFONT height asked for when the font was made; a negative height is the
// character height in pixels.
struct FontRequest {
    std::wstring face;
    int height;
};

FontRequest requestedFont(HWND control)
{
    LOGFONTW font{};
    // WM_GETFONT returns the HFONT the control was given, whose LOGFONTW GetObjectW copies out.
    auto handle = reinterpret_cast<HGDIOBJ>(::SendMessageW(control, WM_GETFONT, 0, 0));
    ::GetObjectW(handle, sizeof(font), &font);
    return {font.lfFaceName, font.lfHeight};
}

// These kinds draw no text, so their font is not checked.
bool showsText(qor::layout::Kind kind)
{
    using enum qor::layout::Kind;
    return kind != Bevel && kind != Panel && kind != TrackBar && kind != ProgressBar;
}

void expectFlags(const qor::layout::ControlRow& row, HWND control, HWND window)
{
    using qor::layout::Flag;
    const auto style = ::GetWindowLongPtrW(control, GWL_STYLE);
    // Each flag in the row must agree with the live control, in both directions.
    EXPECT_EQ(::IsWindowEnabled(control) != FALSE, row.enabled());
    EXPECT_EQ((style & WS_VISIBLE) == 0, row.has(Flag::Hidden));
    if (row.kind == qor::layout::Kind::RadioButton || row.kind == qor::layout::Kind::CheckBox) {
        EXPECT_EQ(::SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED,
                  row.has(Flag::Checked));
        EXPECT_EQ((style & BS_TYPEMASK) == BS_AUTO3STATE, row.has(Flag::ThreeState));
    }
    if (row.kind == qor::layout::Kind::Button) {
        // The default button must be both the dialog's default id and styled BS_DEFPUSHBUTTON;
        // either one without the other fails.
        const auto defaultId = LOWORD(::SendMessageW(window, DM_GETDEFID, 0, 0));
        EXPECT_EQ(defaultId == ::GetDlgCtrlID(control), row.has(Flag::DefaultButton));
        EXPECT_EQ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON, row.has(Flag::DefaultButton));
    }
    if (row.kind == qor::layout::Kind::Selector) {
        EXPECT_EQ(style & CBS_SORT, 0) << "the program places the entries, not the control";
    }
}

std::wstring className(HWND window)
{
    // 64 characters cover the class names compared here; a longer name would be cut short.
    std::array<wchar_t, 64> name{};
    ::GetClassNameW(window, name.data(), int(name.size()));
    return name.data();
}

// The window's child windows, the panels' children and a selector's parts
// not counted.
std::size_t childCount(HWND window)
{
    std::size_t count = 0;
    // Only direct children are walked, so a selector's own edit and list are not counted, while a
    // QorPanel's children are added in by recursion.
    for (HWND child = ::GetWindow(window, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        const std::wstring type = className(child);
        count += 1 + (type == L"QorPanel" ? childCount(child) : 0);
    }
    return count;
}

// Every control of the shared layout table where its row puts it, with its
// text, state and font, scaled to the DPI; and no control beyond the table.
void expectLaidOut(const qor::layout::WindowLayout& layout,
                   const std::function<HWND(std::string_view)>& control, HWND window, UINT dpi)
{
    // MulDiv rounds to the nearest pixel: 352 at 144 DPI gives 528, and 9 at 120 DPI gives 11.25,
    // so 11.
    const auto scaled = [dpi](int pixels) {
        return ::MulDiv(pixels, int(dpi), qor::layout::DesignDpi);
    };
    EXPECT_EQ(windowText(window), widen(layout.caption));
    // Equal counts together with each row found by name leave no control outside the table.
    EXPECT_EQ(childCount(window), layout.controls.size());
    RECT client;
    ::GetClientRect(window, &client);
    EXPECT_EQ(client.right, scaled(layout.clientWidth));
    EXPECT_EQ(client.bottom, scaled(layout.clientHeight));
    for (const qor::layout::ControlRow& row : layout.controls) {
        SCOPED_TRACE(std::string(row.name));
        HWND handle = control(row.name);
        ASSERT_NE(handle, nullptr);
        // A row whose parent is the layout's own name sits directly on the window.
        const HWND parent = row.parent == layout.name ? window : control(row.parent);
        EXPECT_EQ(::GetParent(handle), parent);
        const RECT place = placeInParent(handle);
        EXPECT_EQ(place.left, scaled(row.place.left));
        EXPECT_EQ(place.top, scaled(row.place.top));
        // Controls sized to their text have no fixed size in the table, so only a non-empty size
        // is required.
        if (row.has(qor::layout::Flag::SizedToText)) {
            EXPECT_GT(place.right - place.left, 0);
            EXPECT_GT(place.bottom - place.top, 0);
        } else {
            EXPECT_EQ(place.right - place.left, scaled(row.place.width));
            EXPECT_EQ(place.bottom - place.top, scaled(row.place.height));
        }
        EXPECT_EQ(windowText(handle), widen(row.text));
        expectFlags(row, handle, window);
        if (showsText(row.kind)) {
            const FontRequest font = requestedFont(handle);
            EXPECT_EQ(font.face, widen(row.face().family));
            // The font is asked for by character height, hence the minus: a row height of 9 at 120
            // DPI gives -11.
            EXPECT_EQ(font.height, -scaled(row.face().height));
        }
    }
}

void expectMainWindowLaidOut(TForm1& form, UINT dpi)
{
    expectLaidOut(
        qor::layout::MainWindowLayout,
        [&form](std::string_view name) { return controlOf(form, name); }, form.handle(), dpi);
}

class LayoutTest : public WindowTest {};

TEST_F(LayoutTest, EveryControlSitsAtItsDesignPlaceAndSizeScaledToTheDpi)
{
    // Everything that follows scales to this DPI, so a mismatch would make every later check fail.
    ASSERT_EQ(form->dpi(), expectedDpi()) << "the prefix's LogPixels, seen per monitor";
    expectMainWindowLaidOut(*form, form->dpi());
    TConfigure& configure = form->configure();
    expectLaidOut(
        qor::layout::ConfigureLayout,
        [&configure](std::string_view name) { return controlOf(configure, name); },
        configure.handle(), form->dpi());
}

TEST_F(LayoutTest, TheWindowIsAFixedDialogCentredOnTheScreen)
{
    HWND window = form->handle();
    // GCW_ATOM gives the class atom, which must be the system's dialog class.
    EXPECT_EQ(::GetClassLongPtrW(window, GCW_ATOM), DialogClassAtom) << "the dialog class";
    const auto style = ::GetWindowLongPtrW(window, GWL_STYLE);
    EXPECT_NE(style & WS_SYSMENU, 0);
    EXPECT_NE(style & WS_MINIMIZEBOX, 0);
    // Without a maximise box or a sizing border, the size is fixed.
    EXPECT_EQ(style & (WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
    RECT frame;
    ::GetWindowRect(window, &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& screen = monitor.rcMonitor;
    // Comparing doubled centres avoids halving; the 1 px slack covers an odd difference, such as a
    // screen summing to 1920 and a frame to 1921.
    EXPECT_LE(std::abs((frame.left + frame.right) - (screen.left + screen.right)), 1);
    EXPECT_LE(std::abs((frame.top + frame.bottom) - (screen.top + screen.bottom)), 1);
}

TEST_F(LayoutTest, TheManifestGivesCommonControlsSixAndPerMonitorDpiAwareness)
{
    EXPECT_EQ(::GetAwarenessFromDpiAwarenessContext(::GetThreadDpiAwarenessContext()),
              DPI_AWARENESS_PER_MONITOR_AWARE);
    // Only version 6's buttons know their ideal size.
    SIZE ideal{};
    // The message returns TRUE and fills ideal only when version 6 of the common controls is in
    // use.
    EXPECT_TRUE(
        ::SendMessageW(control("Generate"), BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal)));
    EXPECT_GT(ideal.cx, 0);
}

TEST_F(LayoutTest, ADpiChangeLaysTheWindowOutAgainAtTheNewDpi)
{
    // Ending on the expected DPI leaves the window as the following tests expect to find it.
    for (const UINT dpi : {144u, 120u, expectedDpi()}) {
        SCOPED_TRACE(dpi);
        // The suggested frame sits at (100, 100) and is sized from 352 by 344 design pixels at the
        // new DPI, plus a frame allowance of 20 by 40.
        RECT frame{100, 100, 100 + ::MulDiv(352, int(dpi), 96) + 20,
                   100 + ::MulDiv(344, int(dpi), 96) + 40};
        ::SendMessageW(form->handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                       reinterpret_cast<LPARAM>(&frame));
        // Work that the DPI change leaves in the queue has to run before the layout is checked.
        pumpMessages();
        EXPECT_EQ(form->dpi(), dpi);
        expectMainWindowLaidOut(*form, dpi);
        RECT placed;
        ::GetWindowRect(form->handle(), &placed);
        // The window must take the suggested rectangle's top-left corner.
        EXPECT_EQ(placed.left, 100);
        EXPECT_EQ(placed.top, 100);
    }
}

}  // namespace
}  // namespace qor::win32::test
