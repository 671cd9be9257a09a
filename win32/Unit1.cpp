#include "win32/Unit1.h"

#include "platform/windows_text.h"
#include "win32/Unit2.h"
#include "win32/ansi_text.h"
#include "win32/selector.h"
#include "window_rules/window_rules.h"

#include <commctrl.h>

#include <optional>
#include <string>

namespace {

using qor::win32::windowText;

namespace form1 = qor::layout::form1;

constexpr DWORD MainWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr int TooltipWidth = 600;
constexpr int IconResource = 1;

HWND selectorControl(const qor::win32::DialogWindow& window,
                     const qor::rules::SelectorRules& selector)
{
    return window.control(selector.control);
}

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

// The settings' texts, which are in the ANSI code page, in UTF-8 as the
// rest of the tooltip, which names the file in full.
qor::MissionSettings inUtf8(qor::MissionSettings settings)
{
    for (std::string* text :
         {&settings.aircraftText, &settings.theatreText, &settings.weatherText}) {
        *text = qor::wideToUtf8(qor::win32::fromAnsi(*text));
    }
    return settings;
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
    : window(qor::layout::MainWindowLayout, MainWindowStyle, nullptr),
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
    ::SetFocus(control(form1::NATO));
}

void TForm1::setSeedSource(SeedSource source) { nextSeed = std::move(source); }

void TForm1::setErrorPresenter(qor::win32::ErrorPresenter presenter)
{
    presentError = std::move(presenter);
}

void TForm1::setUpSelectors()
{
    for (const qor::rules::SelectorRules* selector : qor::rules::Selectors) {
        qor::win32::fillSelector(selectorControl(window, *selector), *selector);
    }
}

void TForm1::setUpSkill()
{
    HWND skill = control(form1::Skill);
    ::SendMessageW(skill, TBM_SETRANGE, FALSE, MAKELPARAM(qor::MinSkill, qor::MaxSkill));
    ::SendMessageW(skill, TBM_SETTICFREQ, qor::rules::SkillTickInterval, 0);
    ::SendMessageW(skill, TBM_SETLINESIZE, 0, qor::rules::SkillLineStep);
    ::SendMessageW(skill, TBM_SETPAGESIZE, 0, qor::rules::SkillPageStep);
    ::SendMessageW(skill, TBM_SETPOS, TRUE, qor::MinSkill);
    SkillChange();
}

void TForm1::setUpProgress()
{
    HWND progress = control(form1::ProgressBar1);
    ::SendMessageW(progress, PBM_SETRANGE32, 0, qor::rules::ProgressMaximum);
    ::SendMessageW(progress, PBM_SETPOS, 0, 0);
}

// Made when first asked for: it has nothing to tell before the first
// mission, and a window of its own adds to the start-up.
HWND TForm1::progressTooltip()
{
    if (tooltip) return tooltip;
    tooltip =
        ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                          WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, handle(), nullptr, nullptr, nullptr);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = handle();
    tool.uId = reinterpret_cast<UINT_PTR>(control(form1::ProgressBar1));
    tool.lpszText = const_cast<wchar_t*>(L"");
    ::SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    ::SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0, window.scaled(TooltipWidth));
    return tooltip;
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
            if (reinterpret_cast<HWND>(lParam) != control(form1::Skill)) return false;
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
            if (tooltip) {
                ::SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0,
                               ::MulDiv(TooltipWidth, HIWORD(wParam), qor::layout::DesignDpi));
            }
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
        using qor::win32::DialogWindow;
        if (id == DialogWindow::controlId(form1::Generate)) run(&TForm1::GenerateClick);
        if (id == DialogWindow::controlId(form1::NATO)) run(&TForm1::NATOClick);
        if (id == DialogWindow::controlId(form1::Quit)) run(&TForm1::QuitClick);
        if (id == DialogWindow::controlId(form1::Config)) run(&TForm1::ConfigClick);
        return true;
    }
    for (const qor::rules::SelectorRules* selector : qor::rules::Selectors) {
        if (id == qor::win32::DialogWindow::controlId(selector->control)) {
            return dropDown.onNotification(selectorControl(window, *selector), code);
        }
    }
    return false;
}

void TForm1::run(void (TForm1::*handler)())
{
    qor::win32::runHandler([this, handler] { (this->*handler)(); }, presentError);
}

qor::MissionSettings TForm1::settingsFromControls() const
{
    using qor::win32::toAnsi;
    qor::rules::ControlState state;
    state.playerText = toAnsi(windowText(control(form1::Player)));
    state.mapText = toAnsi(windowText(control(form1::Map)));
    state.weatherText = toAnsi(windowText(control(form1::Weather)));
    state.skillPosition = skillPosition();
    state.guns = checkState(control(form1::Guns));
    state.wingman = checkState(control(form1::Wingman));
    return qor::rules::settingsFrom(state);
}

void TForm1::setProgressTooltip(const std::wstring& text)
{
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = handle();
    tool.uId = reinterpret_cast<UINT_PTR>(control(form1::ProgressBar1));
    tool.lpszText = const_cast<wchar_t*>(text.c_str());
    ::SendMessageW(progressTooltip(), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void TForm1::GenerateClick()
{
    const qor::MissionSettings settings = settingsFromControls();
    HWND progress = control(form1::ProgressBar1);
    WaitCursor waitCursor;
    const std::uint32_t seed = qor::generate(
        settings, nextSeed(),
        [progress](int percent) {
            ::SendMessageW(progress, PBM_SETPOS, WPARAM(percent), 0);
            ::UpdateWindow(progress);
        },
        qor::MissionFileName, [&waitCursor] { waitCursor.show(); });
    const std::string written = qor::rules::fullPath(qor::MissionFileName);
    setProgressTooltip(tooltipLines(
        qor::win32::widen(qor::rules::progressToolTip(inUtf8(settings), seed, written))));
}

void TForm1::NATOClick()
{
    const bool checked = checkState(control(form1::NATO)) == qor::rules::CheckState::Checked;
    for (const qor::rules::SelectorRules* selector : qor::rules::ExpansionSelectors) {
        HWND box = selectorControl(window, *selector);
        qor::win32::applyEdits(
            box, qor::rules::expansionEdits(*selector, qor::win32::selectorEntries(box), checked));
    }
}

void TForm1::SkillChange()
{
    const std::optional<std::string_view> caption = qor::rules::skillCaption(skillPosition());
    if (!caption) return;
    ::SetWindowTextW(control(form1::Label3), qor::win32::widen(*caption).c_str());
    window.fitLabelToText(form1::Label3);
}

int TForm1::skillPosition() const
{
    return static_cast<int>(::SendMessageW(control(form1::Skill), TBM_GETPOS, 0, 0));
}

void TForm1::QuitClick() { ::DestroyWindow(handle()); }

void TForm1::ConfigClick() { Configure->ShowModal(); }

void TForm1::FormCreate() {}
