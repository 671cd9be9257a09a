#include "tests/win32/window_fixture.h"

#include "mission/reproduction.h"
#include "platform/windows_text.h"

#include <oleacc.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace qor::win32::test {
namespace {

struct Releaser {
    void operator()(IUnknown* object) const { object->Release(); }
};

using AccessiblePointer = std::unique_ptr<IAccessible, Releaser>;

// The control's accessible object, as a screen reader asks for it.
AccessiblePointer accessibleOf(HWND control)
{
    IAccessible* object = nullptr;
    const HRESULT result = ::AccessibleObjectFromWindow(
        control, DWORD(OBJID_CLIENT), __uuidof(IAccessible), reinterpret_cast<void**>(&object));
    if (FAILED(result) || !object) throw std::runtime_error("no accessible object");
    return AccessiblePointer(object);
}

VARIANT self()
{
    VARIANT child{};
    child.vt = VT_I4;
    child.lVal = CHILDID_SELF;
    return child;
}

using TextGetter = HRESULT (STDMETHODCALLTYPE IAccessible::*)(VARIANT, BSTR*);

// One of the control's texts as a screen reader reads it; what the system
// answers when it has none is told apart from every text.
std::wstring readText(HWND control, TextGetter getter)
{
    BSTR text = nullptr;
    const HRESULT result = (accessibleOf(control).get()->*getter)(self(), &text);
    std::wstring read = result == S_OK && text ? std::wstring(text) : L"(none)";
    ::SysFreeString(text);
    return read;
}

std::wstring nameOf(HWND control) { return readText(control, &IAccessible::get_accName); }
std::wstring valueOf(HWND control) { return readText(control, &IAccessible::get_accValue); }
std::wstring descriptionOf(HWND control)
{
    return readText(control, &IAccessible::get_accDescription);
}

std::wstring tooltipText(HWND tooltip, HWND owner, HWND tool)
{
    std::wstring text(1024, L'\0');
    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.hwnd = owner;
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.lpszText = text.data();
    ::SendMessageW(tooltip, TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&info));
    text.resize(std::wcslen(text.c_str()));
    return text;
}

std::wstring withoutCarriageReturns(std::wstring text)
{
    std::erase(text, L'\r');
    return text;
}

// The window's thread in a COM apartment of its own, as a screen reader's is.
class AccessibilityTest : public WindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        WindowTest::SetUp();
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        ::CoUninitialize();
    }

    std::wstring missionPath() const { return (folder.path() / L"vaskel.m").wstring(); }

    // The progress bar's tooltip, its lines ended by '\n'.
    std::wstring progressTooltip()
    {
        return withoutCarriageReturns(
            tooltipText(form->progressTooltip(), form->handle(), control("ProgressBar1")));
    }
};

struct ProgressStep {
    const char* state;
    std::function<void()> take;
    std::wstring description;
};

// The tooltip, and with it the description, tells where the next mission
// goes, then what the last save did: the file it wrote or why it failed.
TEST_F(AccessibilityTest, TheProgressBarsDescriptionIsItsTooltipBeforeAndAfterEachSave)
{
    HWND bar = control("ProgressBar1");
    const std::filesystem::path mission = folder.path() / L"vaskel.m";
    const ProgressStep steps[] = {
        {"before the first Generate", [] {}, L"Generate Mission writes " + missionPath()},
        {"after a failed save",
         [&] {
             qor::test::writeFile(mission, "earlier\r\n");
             ::SetFileAttributesW(mission.c_str(), FILE_ATTRIBUTE_READONLY);
             click(control("Generate"));
             ::SetFileAttributesW(mission.c_str(), FILE_ATTRIBUTE_NORMAL);
         },
         L"The last save failed: Cannot create file vaskel.m.\n" + missionPath() +
             L": the file is read-only; clear Read-only in its Properties."},
        {"after a save", [&] { click(control("Generate")); },
         L"Wrote " + missionPath() + L"\n" +
             widen(qor::reproductionNote(MissionSettings{}, FixedSeed))},
    };
    for (const ProgressStep& step : steps) {
        step.take();
        EXPECT_EQ(descriptionOf(bar), step.description) << step.state;
        EXPECT_EQ(progressTooltip(), step.description) << step.state;
    }
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(AccessibilityTest, TheProgressBarIsNamedProgress)
{
    EXPECT_EQ(nameOf(control("ProgressBar1")), L"Progress");
}

struct SkillStep {
    UINT key;
    int position;
};

// A screen reader reads the value again whenever the bar moves: the level's
// name, where the system's own value would be the position's number.
TEST_F(AccessibilityTest, TheSkillBarsValueIsTheLevelItsKeysMoveItTo)
{
    HWND skill = control("Skill");
    EXPECT_EQ(valueOf(skill), widen(qor::expected::SkillNames[0]));
    focus("Skill");
    const SkillStep steps[] = {
        {VK_RIGHT, 1}, {VK_NEXT, 3}, {VK_END, 4}, {VK_LEFT, 3}, {VK_PRIOR, 1}, {VK_HOME, 0},
    };
    for (const SkillStep& step : steps) {
        pressKey(step.key);
        ASSERT_EQ(::SendMessageW(skill, TBM_GETPOS, 0, 0), step.position) << step.key;
        EXPECT_EQ(valueOf(skill), widen(qor::expected::SkillNames.at(std::size_t(step.position))))
            << step.key;
        EXPECT_EQ(nameOf(skill), L"Skill Level") << step.key;
    }
}

}  // namespace
}  // namespace qor::win32::test
