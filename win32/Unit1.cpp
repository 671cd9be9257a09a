#include "win32/Unit1.h"

#include "win32/Unit2.h"
#include "win32/ansi_text.h"
#include "win32/selector.h"
#include "window_rules/window_rules.h"

#include <commctrl.h>

#include <array>
#include <new>
#include <optional>
#include <string>

namespace {

using qor::win32::windowText;

constexpr DWORD MainWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr int ProgressMaximum = 100;
constexpr int SkillPageSize = 2;
constexpr int TooltipWidth = 600;
constexpr int IconResource = 1;

constexpr std::array Selectors{&qor::rules::PlayerSelector, &qor::rules::MapSelector,
                               &qor::rules::WeatherSelector, &qor::rules::TimeOfDaySelector};

qor::rules::CheckState checkState(HWND box)
{
    switch (::SendMessageW(box, BM_GETCHECK, 0, 0)) {
        case BST_CHECKED:
            return qor::rules::CheckState::Checked;
        case BST_INDETERMINATE:
            return qor::rules::CheckState::Greyed;
        default:
            return qor::rules::CheckState::Unchecked;
    }
}

// Line breaks as the tooltip draws them.
std::wstring tooltipLines(const std::wstring& text)
{
    std::wstring lines;
    for (const wchar_t character : text) {
        if (character == L'\n') lines += L'\r';
        lines += character;
    }
    return lines;
}

// The wait cursor, from when a save starts to wait for another program until
// the handler ends; the save blocks the message loop, so it shows at once.
class WaitCursor {
public:
    WaitCursor() = default;
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    ~WaitCursor()
    {
        if (previous) ::SetCursor(*previous);
    }

    void show()
    {
        if (!previous) previous = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    }

private:
    std::optional<HCURSOR> previous;
};

}  // namespace

TForm1::TForm1()
    : window(qor::win32::mainWindowLayout(), MainWindowStyle, nullptr),
      nextSeed(qor::clockSeed),
      presentError([this](const wchar_t* text) { qor::win32::showErrorBox(handle(), text); })
{
    setUpSelectors();
    setUpSkill();
    setUpProgress();
    setIcon(window.dpi());
    window.setHandler([this](UINT message, WPARAM wParam, LPARAM lParam) {
        return onMessage(message, wParam, lParam);
    });
    Configure = std::make_unique<TConfigure>(handle());
    run(&TForm1::FormCreate);
}

TForm1::~TForm1() = default;

void TForm1::show(int showCommand)
{
    ::ShowWindow(handle(), showCommand);
    ::SetFocus(control("NATO"));
}

void TForm1::setSeedSource(SeedSource source) { nextSeed = std::move(source); }

void TForm1::setErrorPresenter(qor::win32::ErrorPresenter presenter)
{
    presentError = std::move(presenter);
}

void TForm1::setUpSelectors()
{
    for (const qor::rules::SelectorRules* selector : Selectors) {
        qor::win32::fillSelector(control(selector->controlName), *selector);
    }
    ::SendMessageW(control("Mtype1"), BM_SETCHECK, BST_CHECKED, 0);
}

void TForm1::setUpSkill()
{
    HWND skill = control("Skill");
    ::SendMessageW(skill, TBM_SETRANGE, FALSE, MAKELPARAM(qor::MinSkill, qor::MaxSkill));
    ::SendMessageW(skill, TBM_SETTICFREQ, 1, 0);
    ::SendMessageW(skill, TBM_SETLINESIZE, 0, 1);
    ::SendMessageW(skill, TBM_SETPAGESIZE, 0, SkillPageSize);
    ::SendMessageW(skill, TBM_SETPOS, TRUE, qor::MinSkill);
    SkillChange();
}

void TForm1::setUpProgress()
{
    HWND progress = control("ProgressBar1");
    ::SendMessageW(progress, PBM_SETRANGE32, 0, ProgressMaximum);
    ::SendMessageW(progress, PBM_SETPOS, 0, 0);
    tooltip =
        ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                          WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, handle(), nullptr, nullptr, nullptr);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = handle();
    tool.uId = reinterpret_cast<UINT_PTR>(progress);
    tool.lpszText = const_cast<wchar_t*>(L"");
    ::SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    ::SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0, window.scaled(TooltipWidth));
}

void TForm1::setIcon(UINT dpi)
{
    HINSTANCE program = ::GetModuleHandleW(nullptr);
    for (const auto& [kind, metric] : {std::pair{ICON_BIG, SM_CXICON}, {ICON_SMALL, SM_CXSMICON}}) {
        const int size = ::GetSystemMetricsForDpi(metric, dpi);
        HANDLE icon = ::LoadImageW(program, MAKEINTRESOURCEW(IconResource), IMAGE_ICON, size, size,
                                   LR_DEFAULTCOLOR | LR_SHARED);
        if (icon) ::SendMessageW(handle(), WM_SETICON, kind, reinterpret_cast<LPARAM>(icon));
    }
}

bool TForm1::onMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
        case WM_COMMAND:
            return onCommand(LOWORD(wParam), HIWORD(wParam));
        case WM_HSCROLL:
            if (reinterpret_cast<HWND>(lParam) != control("Skill")) return false;
            run(&TForm1::SkillChange);
            return true;
        case WM_CLOSE:
            run(&TForm1::QuitClick);
            return true;
        case WM_DESTROY:
            ::PostQuitMessage(0);
            return false;
        case WM_DPICHANGED:
            setIcon(HIWORD(wParam));
            ::SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0,
                           ::MulDiv(TooltipWidth, HIWORD(wParam), qor::win32::DesignDpi));
            return false;
        default:
            return false;
    }
}

bool TForm1::onCommand(int id, int code)
{
    // Escape: the window stays, and no control has IDCANCEL's id.
    if (id == IDCANCEL) return true;
    if (code == BN_CLICKED) {
        if (id == controlId("Generate")) run(&TForm1::GenerateClick);
        if (id == controlId("NATO")) run(&TForm1::NATOClick);
        if (id == controlId("Quit")) run(&TForm1::QuitClick);
        if (id == controlId("Config")) run(&TForm1::ConfigClick);
        return true;
    }
    if (code == CBN_DROPDOWN) {
        textBeforeDrop = windowText(::GetDlgItem(handle(), id));
        dropCancelled = false;
        return true;
    }
    if (code == CBN_SELENDCANCEL) {
        dropCancelled = true;
        return true;
    }
    // Closing the list without a choice keeps what was typed.
    if (code == CBN_CLOSEUP) {
        HWND selector = ::GetDlgItem(handle(), id);
        if (dropCancelled && windowText(selector) != textBeforeDrop) {
            ::SetWindowTextW(selector, textBeforeDrop.c_str());
        }
        qor::win32::selectShownEntry(selector);
        return true;
    }
    if (code == CBN_EDITCHANGE) {
        for (const qor::rules::SelectorRules* selector : Selectors) {
            if (id == controlId(selector->controlName)) {
                qor::win32::selectShownEntry(control(selector->controlName));
            }
        }
        return true;
    }
    return false;
}

void TForm1::run(void (TForm1::*handler)())
{
    try {
        (this->*handler)();
    } catch (const std::bad_alloc&) {
        presentError(qor::win32::OutOfMemoryText.data());
    } catch (const std::exception& error) {
        showError(error.what());
    } catch (...) {
        showError(qor::rules::UnexpectedErrorMessage);
    }
}

void TForm1::showError(std::string_view message)
{
    try {
        presentError(qor::win32::errorBoxText(message).c_str());
    } catch (const std::bad_alloc&) {
        presentError(qor::win32::OutOfMemoryText.data());
    }
}

qor::MissionSettings TForm1::settingsFromControls() const
{
    using qor::win32::toAnsi;
    qor::rules::ControlState state;
    state.playerText = toAnsi(windowText(control("Player")));
    state.mapText = toAnsi(windowText(control("Map")));
    state.weatherText = toAnsi(windowText(control("Weather")));
    state.skillPosition = skillPosition();
    state.guns = checkState(control("Guns"));
    state.wingman = checkState(control("Wingman"));
    return qor::rules::settingsFrom(state);
}

void TForm1::setProgressTooltip(const std::wstring& text)
{
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = handle();
    tool.uId = reinterpret_cast<UINT_PTR>(control("ProgressBar1"));
    tool.lpszText = const_cast<wchar_t*>(text.c_str());
    ::SendMessageW(tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void TForm1::GenerateClick()
{
    const qor::MissionSettings settings = settingsFromControls();
    HWND progress = control("ProgressBar1");
    WaitCursor waitCursor;
    const std::uint32_t seed = qor::generate(
        settings, nextSeed(),
        [progress](int percent) {
            ::SendMessageW(progress, PBM_SETPOS, WPARAM(percent), 0);
            ::UpdateWindow(progress);
        },
        qor::MissionFileName, [&waitCursor] { waitCursor.show(); });
    setProgressTooltip(
        tooltipLines(qor::win32::fromAnsi(qor::rules::progressToolTip(settings, seed))));
}

void TForm1::NATOClick()
{
    const bool checked = checkState(control("NATO")) == qor::rules::CheckState::Checked;
    for (const qor::rules::SelectorRules* selector : qor::rules::ExpansionSelectors) {
        HWND box = control(selector->controlName);
        qor::win32::applyEdits(
            box, qor::rules::expansionEdits(*selector, qor::win32::selectorEntries(box), checked));
    }
}

void TForm1::SkillChange()
{
    const std::optional<std::string_view> caption = qor::rules::skillCaption(skillPosition());
    if (!caption) return;
    ::SetWindowTextW(control("Label3"), qor::win32::widen(*caption).c_str());
    window.fitLabelToText("Label3");
}

int TForm1::skillPosition() const
{
    return static_cast<int>(::SendMessageW(control("Skill"), TBM_GETPOS, 0, 0));
}

void TForm1::QuitClick() { ::DestroyWindow(handle()); }

void TForm1::ConfigClick() { Configure->ShowModal(); }

void TForm1::FormCreate() {}
