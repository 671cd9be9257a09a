#include "win32/layout.h"
#include "tests/win32/window_fixture.h"

#include <cstdlib>

namespace qor::win32::test {
namespace {

// The DPI the prefix is set to: 96 unless QOR_EXPECTED_DPI says otherwise.
UINT expectedDpi()
{
    const char* setting = std::getenv("QOR_EXPECTED_DPI");
    return setting ? UINT(std::atoi(setting)) : DesignDpi;
}

RECT placeInParent(HWND control)
{
    RECT place;
    ::GetWindowRect(control, &place);
    ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

struct FontRequest {
    std::wstring face;
    int height;
};

FontRequest requestedFont(HWND control)
{
    LOGFONTW font{};
    auto handle = reinterpret_cast<HGDIOBJ>(::SendMessageW(control, WM_GETFONT, 0, 0));
    ::GetObjectW(handle, sizeof(font), &font);
    return {font.lfFaceName, font.lfHeight};
}

FontRequest designFont(FontRole role)
{
    switch (role) {
        case FontRole::Serif:
            return {L"MS Serif", -11};
        case FontRole::Version:
            return {L"MS Sans Serif", -19};
        case FontRole::Credit:
            return {L"MS Sans Serif", -13};
        default:
            return {L"MS Sans Serif", -11};
    }
}

bool showsText(ControlKind kind)
{
    switch (kind) {
        case ControlKind::Bevel:
        case ControlKind::Panel:
        case ControlKind::TrackBar:
        case ControlKind::ProgressBar:
            return false;
        default:
            return true;
    }
}

// Every control where its layout row puts it, with its text and its font, at the DPI.
void expectLaidOut(const WindowLayout& layout, std::function<HWND(std::string_view)> control,
                   HWND window, UINT dpi)
{
    const auto scaled = [dpi](int pixels) { return ::MulDiv(pixels, int(dpi), DesignDpi); };
    RECT client;
    ::GetClientRect(window, &client);
    EXPECT_EQ(client.right, scaled(layout.clientWidth));
    EXPECT_EQ(client.bottom, scaled(layout.clientHeight));
    for (const ControlLayout& row : layout.controls) {
        SCOPED_TRACE(std::string(row.name));
        HWND handle = control(row.name);
        const HWND parent = row.parent.empty() ? window : control(row.parent);
        EXPECT_EQ(::GetParent(handle), parent);
        const RECT place = placeInParent(handle);
        EXPECT_EQ(place.left, scaled(row.left));
        EXPECT_EQ(place.top, scaled(row.top));
        if (row.kind == ControlKind::Label) {
            EXPECT_GT(place.right - place.left, 0);
        } else {
            EXPECT_EQ(place.right - place.left, scaled(row.width));
            EXPECT_EQ(place.bottom - place.top, scaled(row.height));
        }
        if (!row.text.empty()) {
            EXPECT_EQ(windowText(handle), widen(row.text));
        }
        EXPECT_EQ(::IsWindowEnabled(handle) != FALSE, row.enabled);
        if (showsText(row.kind)) {
            const FontRequest design = designFont(row.font);
            const FontRequest font = requestedFont(handle);
            EXPECT_EQ(font.face, design.face);
            EXPECT_EQ(font.height, -scaled(-design.height));
        }
    }
}

class LayoutTest : public WindowTest {};

TEST_F(LayoutTest, EveryControlSitsAtItsDesignPlaceAndSizeScaledToTheDpi)
{
    ASSERT_EQ(form->dpi(), expectedDpi()) << "the prefix's LogPixels, seen per monitor";
    expectLaidOut(
        mainWindowLayout(), [this](std::string_view name) { return control(name); }, form->handle(),
        form->dpi());
    TConfigure& configure = form->configure();
    expectLaidOut(
        configureLayout(), [&configure](std::string_view name) { return configure.control(name); },
        configure.handle(), form->dpi());
}

TEST_F(LayoutTest, TheWindowIsAFixedDialogWithItsCaptionCentredOnTheScreen)
{
    HWND window = form->handle();
    EXPECT_EQ(::GetClassLongPtrW(window, GCW_ATOM), 0x8002) << "the dialog class";
    EXPECT_EQ(windowText(window), L"QOR Random Mission Generator 0.01b");
    const auto style = ::GetWindowLongPtrW(window, GWL_STYLE);
    EXPECT_NE(style & WS_SYSMENU, 0);
    EXPECT_NE(style & WS_MINIMIZEBOX, 0);
    EXPECT_EQ(style & (WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
    RECT frame;
    ::GetWindowRect(window, &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& screen = monitor.rcMonitor;
    EXPECT_LE(std::abs((frame.left + frame.right) - (screen.left + screen.right)), 1);
    EXPECT_LE(std::abs((frame.top + frame.bottom) - (screen.top + screen.bottom)), 1);
    const auto defaultId = ::SendMessageW(window, DM_GETDEFID, 0, 0);
    EXPECT_EQ(LOWORD(defaultId), form->controlId("Generate"));
}

TEST_F(LayoutTest, TheManifestGivesCommonControlsSixAndPerMonitorDpiAwareness)
{
    EXPECT_EQ(::GetAwarenessFromDpiAwarenessContext(::GetThreadDpiAwarenessContext()),
              DPI_AWARENESS_PER_MONITOR_AWARE);
    // Only version 6's buttons know their ideal size.
    SIZE ideal{};
    EXPECT_TRUE(
        ::SendMessageW(control("Generate"), BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal)));
    EXPECT_GT(ideal.cx, 0);
}

TEST_F(LayoutTest, ADpiChangeLaysTheWindowOutAgainAtTheNewDpi)
{
    for (const UINT dpi : {144u, 120u, expectedDpi()}) {
        SCOPED_TRACE(dpi);
        RECT frame{100, 100, 100 + ::MulDiv(352, int(dpi), 96) + 20,
                   100 + ::MulDiv(344, int(dpi), 96) + 40};
        ::SendMessageW(form->handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                       reinterpret_cast<LPARAM>(&frame));
        pumpMessages();
        EXPECT_EQ(form->dpi(), dpi);
        expectLaidOut(
            mainWindowLayout(), [this](std::string_view name) { return control(name); },
            form->handle(), dpi);
        RECT placed;
        ::GetWindowRect(form->handle(), &placed);
        EXPECT_EQ(placed.left, 100);
        EXPECT_EQ(placed.top, 100);
    }
}

}  // namespace
}  // namespace qor::win32::test
