/*
 * Lets a control give screen readers its own name, value or description in place of the system's.
 * An AccessibleTexts object tags its control with a window property holding its own address and
 * subclasses the control. The subclass answers WM_GETOBJECT for the client area with an
 * AnnotatedAccessible, which wraps the standard accessible object: for the control itself it
 * returns the kept texts where set, and it forwards everything else. That object looks up the
 * texts through the property at every call. Once the texts are destroyed, or the control receives
 * WM_NCDESTROY, the property is removed and the object falls back to the standard answers.
 */
#include "win32/accessible_texts.h"

#include "platform/system_library.h"

#include <commctrl.h>
#include <oleacc.h>

#include <atomic>
#include <new>

namespace qor::win32 {

namespace {

// Identifies this subclass on the control, together with answerScreenReaders; the same pair is
// used to remove it.
constexpr UINT_PTR SubclassId = 1;

// The functions of the system's accessibility and COM libraries the texts
// need, loaded once, when a screen reader first asks.
struct AccessibilityLibrary {
    // Each pointer is null when its library or function cannot be found; loaded requires all five.
    decltype(::CreateStdAccessibleObject)* createStandardObject =
        systemFunction<decltype(::CreateStdAccessibleObject)>(L"oleacc.dll",
                                                              "CreateStdAccessibleObject");
    decltype(::LresultFromObject)* resultFromObject =
        systemFunction<decltype(::LresultFromObject)>(L"oleacc.dll", "LresultFromObject");
    decltype(::CoInitializeEx)* initialiseCom =
        systemFunction<decltype(::CoInitializeEx)>(L"ole32.dll", "CoInitializeEx");
    decltype(::CoUninitialize)* uninitialiseCom =
        systemFunction<decltype(::CoUninitialize)>(L"ole32.dll", "CoUninitialize");
    decltype(::SysAllocString)* allocateString =
        systemFunction<decltype(::SysAllocString)>(L"oleaut32.dll", "SysAllocString");

    bool loaded() const
    {
        return createStandardObject && resultFromObject && initialiseCom && uninitialiseCom &&
               allocateString;
    }

    // An object is handed to a screen reader through COM, so the thread
    // stays in a single-threaded apartment from its first answer on.
    void enterApartment() const
    {
        // S_FALSE means COM was already initialised on this thread, so that call's extra count is
        // undone. The first successful initialisation is never undone, so the apartment lasts for
        // the thread. A failure, such as another apartment kind already entered, is left as it is.
        if (initialiseCom(nullptr, COINIT_APARTMENTTHREADED) == S_FALSE) uninitialiseCom();
    }
};

const AccessibilityLibrary& accessibilityLibrary()
{
    // As a function-local static, the libraries load on the first call and only once, even when
    // calls come from several threads.
    static const AccessibilityLibrary library;
    return library;
}

// The control's property that points to its texts while they live.
constexpr const wchar_t* TextsProperty = L"QorAccessibleTexts";

// The texts of the control, or nullptr once they are gone.
const AccessibleTexts* textsOf(HWND control)
{
    // The property holds an AccessibleTexts address; when none is set this gives nullptr.
    return static_cast<const AccessibleTexts*>(::GetPropW(control, TextsProperty));
}

// Declared ahead because answerScreenReaders calls it while it names answerScreenReaders.
void forgetTexts(HWND control);

// Only a VT_I4 equal to CHILDID_SELF counts; questions about child elements get the standard
// answers.
bool isSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The standard accessible object of a control, with the control's texts in
// place of its own as long as the control has them.
class AnnotatedAccessible final : public IAccessible {
public:
    // Takes over one reference to standard, released in the destructor, and starts with one
    // reference of its own for its creator.
    AnnotatedAccessible(IAccessible* standard, HWND control)
        : standard_(standard), control_(control)
    {
    }
    AnnotatedAccessible(const AnnotatedAccessible&) = delete;
    AnnotatedAccessible& operator=(const AnnotatedAccessible&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (!object) return E_POINTER;
        // All three interfaces are given the one IAccessible pointer, since IAccessible derives
        // from IDispatch and IUnknown.
        if (id == __uuidof(IUnknown) || id == __uuidof(IDispatch) || id == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        // What a screen reader asks for beside it: the control's window and
        // its children. Nothing else, or COM would hand on the standard
        // object in place of this one.
        if (id == __uuidof(IOleWindow) || id == __uuidof(IEnumVARIANT)) {
            return standard_->QueryInterface(id, object);
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Atomic, so counts from several threads stay consistent.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --references_;
        // The destructor is private, so the object is deleted only by its last Release.
        if (left == 0) delete this;
        return left;
    }

    // Screen readers call IAccessible's methods directly, not through IDispatch.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT /*index*/, LCID /*locale*/,
                                          ITypeInfo** /*info*/) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID /*reserved*/, LPOLESTR* /*names*/,
                                            UINT /*count*/, LCID /*locale*/,
                                            DISPID* /*ids*/) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID /*member*/, REFIID /*reserved*/, LCID /*locale*/,
                                     WORD /*flags*/, DISPPARAMS* /*parameters*/,
                                     VARIANT* /*result*/, EXCEPINFO* /*exception*/,
                                     UINT* /*badArgument*/) override
    {
        return E_NOTIMPL;
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        // Uses the kept text only when it is for the control itself and is set; otherwise returns
        // the standard object's answer.
        if (const std::wstring* own = ownText(AccessibleText::Name, child)) {
            return copy(*own, name);
        }
        return standard_->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override
    {
        if (const std::wstring* own = ownText(AccessibleText::Value, child)) {
            return copy(*own, value);
        }
        return standard_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override
    {
        if (const std::wstring* own = ownText(AccessibleText::Description, child)) {
            return copy(*own, description);
        }
        return standard_->get_accDescription(child, description);
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override
    {
        return standard_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override
    {
        return standard_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override
    {
        return standard_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        return standard_->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        return standard_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override
    {
        return standard_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override
    {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override
    {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override
    {
        return standard_->get_accFocus(focus);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override
    {
        return standard_->get_accSelection(selection);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        return standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override
    {
        return standard_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override
    {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override
    {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override
    {
        return standard_->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        return standard_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override
    {
        return standard_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override
    {
        return standard_->put_accValue(child, value);
    }

private:
    ~AnnotatedAccessible() { standard_->Release(); }

    const std::wstring* ownText(AccessibleText kind, const VARIANT& child) const
    {
        if (!isSelf(child)) return nullptr;
        const AccessibleTexts* texts = textsOf(control_);
        // The texts are looked up afresh each time, so once they are gone the standard answer is
        // used.
        return texts ? texts->find(kind) : nullptr;
    }

    static HRESULT copy(const std::wstring& text, BSTR* copied)
    {
        // The new BSTR belongs to the caller; a null from the allocator is reported as out of
        // memory.
        if (!copied) return E_POINTER;
        *copied = accessibilityLibrary().allocateString(text.c_str());
        return *copied ? S_OK : E_OUTOFMEMORY;
    }

    // Owned: one reference, released once in the destructor.
    IAccessible* standard_;
    // Not owned; the control is used only as the key for the texts property.
    HWND control_;
    std::atomic<ULONG> references_ = 1;
};

// The answer to WM_GETOBJECT for the control's client area; 0 for the
// default answer, the standard object.
LRESULT annotatedObject(HWND control, WPARAM wParam)
{
    const AccessibilityLibrary& library = accessibilityLibrary();
    // Returning 0 makes the caller fall back to the standard object.
    if (!library.loaded()) return 0;
    // Entered before the standard object is created, because that object and this one are handed
    // out through COM.
    library.enterApartment();
    IAccessible* standard = nullptr;
    if (FAILED(library.createStandardObject(control, OBJID_CLIENT, __uuidof(IAccessible),
                                            reinterpret_cast<void**>(&standard)))) {
        return 0;
    }
    auto* annotated = new (std::nothrow) AnnotatedAccessible(standard, control);
    if (!annotated) {
        standard->Release();
        return 0;
    }
    // LresultFromObject takes its own reference for the screen reader, so the creation reference
    // is dropped just after. The object then lives as long as the screen reader holds it.
    const LRESULT answer = library.resultFromObject(__uuidof(IAccessible), wParam, annotated);
    annotated->Release();
    // A negative answer is an error HRESULT and becomes 0, the default answer.
    return answer > 0 ? answer : 0;
}

LRESULT CALLBACK answerScreenReaders(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR /*subclass*/, DWORD_PTR /*data*/)
{
    // Compared as 32 bits, because the object id sits in the low 32 bits of lParam.
    if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT) {
        // A 0 answer falls through to the default handling.
        if (const LRESULT answer = annotatedObject(control, wParam)) return answer;
    }
    // On the last message a window receives, the property and subclass are removed so nothing
    // points at the texts afterwards; the message still goes on to the default handling.
    if (message == WM_NCDESTROY) forgetTexts(control);
    return ::DefSubclassProc(control, message, wParam, lParam);
}

void forgetTexts(HWND control)
{
    ::RemovePropW(control, TextsProperty);
    ::RemoveWindowSubclass(control, answerScreenReaders, SubclassId);
}

constexpr DWORD changeEvent(AccessibleText kind)
{
    switch (kind) {
        case AccessibleText::Name:
            return EVENT_OBJECT_NAMECHANGE;
        case AccessibleText::Value:
            return EVENT_OBJECT_VALUECHANGE;
        case AccessibleText::Description:
            return EVENT_OBJECT_DESCRIPTIONCHANGE;
    }
    // Reached only by a value outside the enumeration.
    return EVENT_OBJECT_NAMECHANGE;
}

}  // namespace

// The property is set before the subclass, so the first WM_GETOBJECT the subclass sees already
// finds the texts. The object must stay at this address while the control has it, since the
// property holds that address.
AccessibleTexts::AccessibleTexts(HWND control) : control_(control)
{
    ::SetPropW(control_, TextsProperty, this);
    ::SetWindowSubclass(control_, answerScreenReaders, SubclassId, 0);
}

// Removes the property and the subclass, so any accessible objects still held fall back to the
// standard answers.
AccessibleTexts::~AccessibleTexts() { forgetTexts(control_); }

void AccessibleTexts::set(AccessibleText kind, std::wstring text)
{
    // at throws std::out_of_range for a kind beyond the array.
    std::optional<std::wstring>& kept = texts_.at(static_cast<std::size_t>(kind));
    // An unchanged text sends no event. When nothing is kept the comparison is false, so a first
    // text, even an empty one, is kept and announced.
    if (kept == text) return;
    kept = std::move(text);
    ::NotifyWinEvent(changeEvent(kind), control_, OBJID_CLIENT, CHILDID_SELF);
}

const std::wstring* AccessibleTexts::find(AccessibleText kind) const
{
    const std::optional<std::wstring>& kept = texts_.at(static_cast<std::size_t>(kind));
    // The pointer stays valid until the next set of the same kind or the object's destruction.
    return kept ? &*kept : nullptr;
}

}  // namespace qor::win32
