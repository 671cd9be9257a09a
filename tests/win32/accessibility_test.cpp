#include "tests/win32/window_fixture.h"

#include "mission/reproduction.h"
#include "platform/windows_text.h"

#include <oleacc.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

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

// The system's own accessible object for the control, as it is without the window's texts.
AccessiblePointer standardObjectOf(HWND control)
{
    IAccessible* object = nullptr;
    const HRESULT result = ::CreateStdAccessibleObject(control, OBJID_CLIENT, __uuidof(IAccessible),
                                                       reinterpret_cast<void**>(&object));
    if (FAILED(result) || !object) throw std::runtime_error("no standard accessible object");
    return AccessiblePointer(object);
}

struct Place {
    long left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const Place&, const Place&) = default;
};

Place placeOf(IAccessible& object)
{
    Place place;
    EXPECT_EQ(object.accLocation(&place.left, &place.top, &place.width, &place.height, self()),
              S_OK);
    return place;
}

long roleOf(IAccessible& object)
{
    VARIANT role{};
    EXPECT_EQ(object.get_accRole(self(), &role), S_OK);
    return role.vt == VT_I4 ? role.lVal : -1;
}

// Beside its texts, the control is what the system makes of it, and a
// screen reader finds its window from it.
TEST_F(AccessibilityTest, TheControlsKeepTheSystemsRoleAndPlace)
{
    for (const char* name : {"ProgressBar1", "Skill"}) {
        HWND bar = control(name);
        const AccessiblePointer standard = standardObjectOf(bar);
        const AccessiblePointer annotated = accessibleOf(bar);
        EXPECT_NE(annotated.get(), standard.get()) << name;
        EXPECT_EQ(roleOf(*annotated), roleOf(*standard)) << name;
        EXPECT_NE(placeOf(*annotated), Place{}) << name;
        EXPECT_EQ(placeOf(*annotated), placeOf(*standard)) << name;
        HWND window = nullptr;
        EXPECT_EQ(::WindowFromAccessibleObject(annotated.get(), &window), S_OK) << name;
        EXPECT_EQ(window, bar) << name;
    }
}

// The events of one kind that reach this thread, for the object they name.
class EventRecorder {
public:
    explicit EventRecorder(DWORD event)
    {
        recorder = this;
        hook_ = ::SetWinEventHook(event, event, nullptr, record, ::GetCurrentProcessId(),
                                  ::GetCurrentThreadId(), WINEVENT_OUTOFCONTEXT);
    }
    ~EventRecorder()
    {
        if (hook_) ::UnhookWinEvent(hook_);
        recorder = nullptr;
    }
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    bool hooked() const { return hook_ != nullptr; }
    // How many named the control's client area as a whole.
    int countFor(HWND control) const
    {
        return int(std::ranges::count(seen_, Seen{control, OBJID_CLIENT, CHILDID_SELF}));
    }

private:
    struct Seen {
        HWND window;
        LONG object;
        LONG child;
        friend bool operator==(const Seen&, const Seen&) = default;
    };

    static void CALLBACK record(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD,
                                DWORD)
    {
        if (recorder) recorder->seen_.push_back({window, object, child});
    }

    static inline EventRecorder* recorder = nullptr;
    HWINEVENTHOOK hook_ = nullptr;
    std::vector<Seen> seen_;
};

// A screen reader learns of a new description from the event, as it reads
// the progress bar's texts only when asked.
TEST_F(AccessibilityTest, TheProgressBarTellsScreenReadersWhenItsDescriptionChanges)
{
    HWND bar = control("ProgressBar1");
    const EventRecorder changes(EVENT_OBJECT_DESCRIPTIONCHANGE);
    ASSERT_TRUE(changes.hooked());
    click(control("Generate"));
    pumpMessages();
    EXPECT_EQ(changes.countFor(bar), 1);
    click(control("Generate"));
    pumpMessages();
    EXPECT_EQ(changes.countFor(bar), 1) << "the same text again is no change";
}

}  // namespace
}  // namespace qor::win32::test
