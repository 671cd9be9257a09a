/*
 * Windows versions of the two views that the controllers drive. The main window view turns
 * controller calls into messages on the Form's controls and keeps the accessible texts of the
 * progress bar and the skill bar. It also owns the progress bar's tooltip, which is made lazily.
 * Selector texts cross in the ANSI code page, tooltip texts in UTF-8, and the configure dialog's
 * texts in UTF-16. The configure view forwards to the dialog and to its open-file runner.
 */
#include "win32/window_views.h"

#include "platform/windows_text.h"
#include "win32/ansi_text.h"
#include "win32/selector.h"

#include <commctrl.h>

namespace qor::win32 {

namespace {

namespace form1 = layout::form1;

// The width in design pixels at 96 DPI, scaled to the window's DPI wherever it is used.
constexpr int TooltipWidth = 600;

// Line breaks as the tooltip draws them.
std::wstring tooltipLines(const std::wstring& text)
{
    std::wstring lines;
    // Each '\n' gets a '\r' in front of it, so L"a\nb" becomes L"a\r\nb".
    for (const wchar_t character : text) {
        if (character == L'\n') lines += L'\r';
        lines += character;
    }
    return lines;
}

}  // namespace

Win32MainWindowView::Win32MainWindowView(Form& mainWindow, std::function<void()> runConfigure)
    : window(mainWindow),
      openConfigure(std::move(runConfigure)),
      presentError([&mainWindow](const wchar_t* text) { showErrorBox(mainWindow.handle(), text); }),
      progressTexts(mainWindow.control(form1::ProgressBar1)),
      skillTexts(mainWindow.control(form1::Skill))
{
    progressTexts.set(AccessibleText::Name, widen(rules::ProgressBarName));
    skillTexts.set(AccessibleText::Name, widen(rules::skillBarName()));
    // The skill bar's accessible value starts as Label3's layout text, so it agrees with the first
    // caption shown.
    tellSkillLevel(layout::MainWindowControls[form1::Label3.index].text);
}

// Made when first asked for, or for a text given once the window shows: a
// window of its own adds to the start-up.
HWND Win32MainWindowView::progressTooltip()
{
    // The tooltip is made only once; later calls return the same handle.
    if (tooltip) return tooltip;
    tooltip =
        ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                          WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, window.handle(), nullptr, nullptr, nullptr);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // TTF_IDISHWND makes uId the progress bar's handle, and TTF_SUBCLASS lets the tooltip watch
    // that control's mouse messages itself. lpszText is tipLines as set so far, so a text given
    // before the tooltip existed shows once it is made.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window.handle();
    tool.uId = reinterpret_cast<UINT_PTR>(window.control(form1::ProgressBar1));
    tool.lpszText = tipLines.data();
    ::SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    ::SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0, window.scaled(TooltipWidth));
    return tooltip;
}

void Win32MainWindowView::scaleTooltip(UINT dpi)
{
    // Before the tooltip exists there is nothing to rescale; progressTooltip scales it when it is
    // made.
    if (!tooltip) return;
    ::SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0,
                   ::MulDiv(TooltipWidth, static_cast<int>(dpi), layout::DesignDpi));
}

std::string Win32MainWindowView::text(layout::ControlIndex selector) const
{
    // The control's UTF-16 text is converted to the ANSI code page that the rules compare.
    return toAnsi(windowText(window.control(selector)));
}

int Win32MainWindowView::skillPosition() const
{
    return static_cast<int>(::SendMessageW(window.control(form1::Skill), TBM_GETPOS, 0, 0));
}

rules::CheckState Win32MainWindowView::checkState(layout::ControlIndex box) const
{
    // BST_UNCHECKED and any other result both count as Unchecked.
    switch (::SendMessageW(window.control(box), BM_GETCHECK, 0, 0)) {
        case BST_CHECKED:
            return rules::CheckState::Checked;
        case BST_INDETERMINATE:
            return rules::CheckState::Greyed;
        default:
            return rules::CheckState::Unchecked;
    }
}

rules::EntryList Win32MainWindowView::entries(const rules::SelectorRules& selector) const
{
    return selectorEntries(window.control(selector.control));
}

void Win32MainWindowView::changeEntries(const rules::SelectorRules& selector,
                                        std::span<const rules::ListEdit> edits)
{
    editSelector(window.control(selector.control), edits);
}

void Win32MainWindowView::setSkillCaption(std::string_view caption)
{
    ::SetWindowTextW(window.control(form1::Label3), widen(caption).c_str());
    // The label is fitted after its text changes, so its size follows the new caption.
    window.fitLabelToText(form1::Label3);
    tellSkillLevel(caption);
}

void Win32MainWindowView::tellSkillLevel(std::string_view level)
{
    skillTexts.set(AccessibleText::Value, widen(level));
}

void Win32MainWindowView::setProgress(int percent)
{
    // UpdateWindow paints at once, so the bar moves while the handler still holds the message
    // loop.
    HWND progress = window.control(form1::ProgressBar1);
    ::SendMessageW(progress, PBM_SETPOS, WPARAM(percent), 0);
    ::UpdateWindow(progress);
}

void Win32MainWindowView::setProgressTooltip(std::string_view text)
{
    progressTexts.set(AccessibleText::Description, widen(text));
    tipLines = tooltipLines(widen(text));
    // Before the window shows and while no tooltip exists, only the description and tipLines are
    // stored; progressTooltip picks tipLines up later. Once the window is visible, progressTooltip
    // makes the tooltip if it does not exist yet.
    if (!tooltip && !::IsWindowVisible(window.handle())) return;
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = window.handle();
    tool.uId = reinterpret_cast<UINT_PTR>(window.control(form1::ProgressBar1));
    tool.lpszText = tipLines.data();
    ::SendMessageW(progressTooltip(), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

// The selectors' texts are in the ANSI code page; the rest of the tooltip,
// which names the file in full, is in UTF-8.
MissionSettings Win32MainWindowView::inUtf8(MissionSettings settings) const
{
    // Each of the three texts goes from the ANSI code page to UTF-16 and then to UTF-8.
    for (std::string* text :
         {&settings.aircraftText, &settings.theatreText, &settings.weatherText}) {
        *text = wideToUtf8(fromAnsi(*text));
    }
    return settings;
}

// The save blocks the message loop, so the cursor shows at once.
void Win32MainWindowView::showWaitCursor()
{
    // The earlier cursor is kept so that restoreCursor can put it back.
    cursorBeforeWait = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
}

void Win32MainWindowView::restoreCursor() { ::SetCursor(cursorBeforeWait); }

// presentText falls back to the out-of-memory text, so a failure to widen the text still shows a
// box.
void Win32MainWindowView::showError(std::string_view text) { presentText(text, presentError); }

void Win32MainWindowView::close() { ::DestroyWindow(window.handle()); }

// The dialog is held by reference, so it must outlive this view.
Win32ConfigureView::Win32ConfigureView(FormOnDemand& dialog, OpenFileRunner runner)
    : window(dialog), openFile(std::move(runner))
{
}

// The runner's result is dropped; fileName stays as the runner leaves it.
void Win32ConfigureView::runFileDialog(std::wstring& fileName)
{
    openFile(window.get().handle(), fileName);
}

// The view is copied into a std::wstring, which supplies the terminator that SetWindowTextW needs.
void Win32ConfigureView::setEdit1(std::wstring_view text)
{
    ::SetWindowTextW(window.get().control(layout::configure::Edit1), std::wstring(text).c_str());
}

// The dialog ends its modal run instead of being destroyed here.
void Win32ConfigureView::close() { window.get().endModal(); }

}  // namespace qor::win32
