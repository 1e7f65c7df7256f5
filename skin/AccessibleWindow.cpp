/*
 * Answers an accessibility request for an untitled window with the system's own client object
 * wrapped so that one reply, the window's name, changes. AnswerWindowGetObject filters the
 * request, converts the title to UTF-16, obtains the system object and gives it to a NamedWindow,
 * which passes calls through to it. The reference to the system object moves into the wrapper, and
 * the wrapper lives by the count it inherits. Each early exit returns 0, having released what it
 * had acquired.
 */
#include "skin/AccessibleWindow.h"

#include <new>

#include "skin/AccessibleObject.h"
#include "skin/AccessibleControl.h"

namespace skin {

namespace {

// Size of the name buffers in UTF-16 units, terminator included, so a name holds at most 63.
constexpr int kNameUnits = 64;

// Separates the window itself from its parts: VT_I4 with CHILDID_SELF (0) passes, while VT_I4 with
// 3 or a VT_DISPATCH child does not. The type is tested first because lVal has meaning only for
// VT_I4.
bool IsSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// Everything is the system object's answer but the window's own name.
class NamedWindow final : public AccessibleObject {
public:
    // Takes over the caller's reference to `system` without an AddRef, so the caller must not
    // release it after construction. The pointer must not be null, since the methods use it
    // unchecked.
    NamedWindow(IAccessible* system, const wchar_t* name) : system_(system) {
        // The text is copied because the caller's buffer is a local array; lstrcpynW cuts it to
        // fit and terminates it.
        lstrcpynW(name_, name ? name : L"", kNameUnits);
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return system_->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return system_->GetTypeInfo(index, locale, info);
    }
    // Names are resolved by the same object that Invoke calls, so the dispatch ids handed out here
    // stay valid there.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return system_->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argument) override {
        return system_->Invoke(id, iid, locale, flags, params, result, exception, argument);
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return system_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override { return system_->get_accChildCount(count); }
    // Children come back as the system supplies them, without a wrapper of their own.
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        return system_->get_accChild(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        // Parts of the window, such as child 3, keep the name the system gives them.
        if (!IsSelf(child)) return system_->get_accName(child, name);
        if (!name) return E_POINTER;
        *name = SysAllocString(name_);
        // An empty name still yields a non-null empty BSTR, so null here means that the allocation
        // failed. The caller owns the string and frees it.
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return system_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        return system_->get_accDescription(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        return system_->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return system_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return system_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return system_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return system_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override { return system_->get_accFocus(focus); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        return system_->get_accSelection(selection);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return system_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override { return system_->accSelect(flags, child); }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
        return system_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return system_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
        return system_->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override { return system_->accDoDefaultAction(child); }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return system_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return system_->put_accValue(child, value);
    }

private:
    // Private, so the object can't live on the stack or be deleted directly; it ends through the
    // inherited Release.
    ~NamedWindow() override { system_->Release(); }
    IAccessible* system_;  // owned: one reference, released with this object
    wchar_t name_[kNameUnits] = {};
};

}  // namespace

LRESULT AnswerWindowGetObject(HWND window, WPARAM wParam, LPARAM lParam, const char* title) {
    // Only the low 32 bits are compared, because the id is a negative LONG that may arrive widened
    // with or without its sign: -4 and 4294967292 both match OBJID_CLIENT.
    if (static_cast<LONG>(lParam) != static_cast<LONG>(OBJID_CLIENT)) return 0;
    if (GetWindowTextLengthW(window) > 0) return 0;
    wchar_t name[kNameUnits] = {};
    // The length of -1 converts the terminator too. A title that needs more than 64 units makes
    // the conversion fail, and the name is then emptied rather than left half written.
    if (!title || !MultiByteToWideChar(936, 0, title, -1, name, kNameUnits)) name[0] = L'\0';
    name[kNameUnits - 1] = L'\0';
    const AccessibilityLibrary& library = Accessibility();
    // Both entry points are checked before anything is created, so no object is made that could
    // not be handed over.
    if (!library.createStdObject || !library.lresultFromObject) return 0;
    IAccessible* system = nullptr;
    if (FAILED(
            library.createStdObject(window, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&system))) ||
        !system) {
        return 0;
    }
    // The nothrow form turns a lack of memory into a null that can be tested, so no exception
    // leaves the message handler.
    auto* object = new (std::nothrow) NamedWindow(system, name);
    if (!object) {
        // No wrapper exists to own the system object, so its reference is dropped here.
        system->Release();
        return 0;
    }
    const LRESULT answer = HandOver(object, wParam);
    // Gives up the reference the object was born with, whether or not the handover succeeded. From
    // here it lives only while someone else holds a reference; with none, this call deletes it and
    // releases the system object.
    object->Release();
    return answer;
}

}  // namespace skin
