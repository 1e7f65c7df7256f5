#include "skin/AccessibleControl.h"

#include <cstdint>
#include <new>

#include "base/handles.h"
#include "base/system_library.h"
#include "skin/AccessibleObject.h"
#include "winui/ThreadPointer.h"

namespace skin {

namespace {

constexpr int kNameUnits = 64;
constexpr int kValueUnits = 16;

BOOL CALLBACK LoadAccessibilityLibrary(INIT_ONCE*, void* library, void**) {
    const HMODULE module = LoadSystemLibrary(L"oleacc.dll");
    // TRUE even without the library: the initialization then counts as done and is not tried
    // again. The pointers stay null, and callers test them before use.
    if (!module) return TRUE;
    auto* functions = static_cast<AccessibilityLibrary*>(library);
    functions->lresultFromObject = reinterpret_cast<decltype(&::LresultFromObject)>(
        reinterpret_cast<void*>(GetProcAddress(module, "LresultFromObject")));
    functions->objectFromWindow = reinterpret_cast<decltype(&::AccessibleObjectFromWindow)>(
        reinterpret_cast<void*>(GetProcAddress(module, "AccessibleObjectFromWindow")));
    functions->createStdObject = reinterpret_cast<decltype(&::CreateStdAccessibleObject)>(
        reinterpret_cast<void*>(GetProcAddress(module, "CreateStdAccessibleObject")));
    return TRUE;
}

// COM for a thread whose window is asked for its accessible object: started on the thread's first
// request and kept until the thread ends (the system releases the apartment with the thread),
// because the object handed out lives on in that apartment. A TLS slot keeps each thread's
// outcome: thread_local would bring in the runtime's thread library and exception support.
enum class ThreadCom : uintptr_t { kNotStarted, kUsable, kUnusable };
// The slot holds the ThreadCom number itself, not an address, so there is nothing to free.
// kNotStarted is 0 because a null slot has to mean that this thread has not tried yet.
const winui::ThreadPointer<void> t_threadCom;

bool ThreadComUsable() {
    auto state = static_cast<ThreadCom>(reinterpret_cast<uintptr_t>(t_threadCom.Get()));
    if (state == ThreadCom::kNotStarted) {
        const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        // RPC_E_CHANGED_MODE means COM already runs on this thread in another mode, so it can be
        // used although this call failed. A real failure is remembered too and not retried.
        state = SUCCEEDED(result) || result == RPC_E_CHANGED_MODE ? ThreadCom::kUsable : ThreadCom::kUnusable;
        t_threadCom.Set(reinterpret_cast<void*>(static_cast<uintptr_t>(state)));
    }
    return state == ThreadCom::kUsable;
}

// The object has no child elements, so CHILDID_SELF (0) passed as a VT_I4 is the one id the
// methods using this check accept.
bool IsSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// The caller owns the returned BSTR and frees it, so each call allocates a fresh one.
HRESULT SetString(BSTR* out, const wchar_t* text) {
    if (!out) return E_POINTER;
    *out = SysAllocString(text);
    return *out ? S_OK : E_OUTOFMEMORY;
}

// One object per WM_GETOBJECT; it holds only the window handle, the name and the role, so it
// stays safe to call after the window is gone.
class AccessibleControl final : public AccessibleObject {
public:
    AccessibleControl(HWND window, const AccessibleInfo& info) : window_(window), role_(info.role) {
        lstrcpynW(name_, info.name ? info.name : L"", kNameUnits);
        lstrcpynW(value_, info.value ? info.value : L"", kValueUnits);
        lstrcpynW(description_, info.description ? info.description : L"", kNameUnits);
    }

    // IDispatch: the interface is used through its vtable only.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count) *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent) return E_POINTER;
        *parent = nullptr;
        const AccessibilityLibrary& library = Accessibility();
        if (!library.objectFromWindow || !IsWindow(window_)) return S_FALSE;
        return library.objectFromWindow(window_, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                        reinterpret_cast<void**>(parent));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT, IDispatch** child) override {
        if (child) *child = nullptr;
        return E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!IsSelf(child)) return E_INVALIDARG;
        return SetString(name, name_);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        if (value) *value = nullptr;
        if (!IsSelf(child)) return E_INVALIDARG;
        return value_[0] ? SetString(value, value_) : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        if (text) *text = nullptr;
        if (!IsSelf(child)) return E_INVALIDARG;
        return description_[0] ? SetString(text, description_) : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!role) return E_POINTER;
        if (!IsSelf(child)) return E_INVALIDARG;
        role->vt = VT_I4;
        role->lVal = role_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!state) return E_POINTER;
        if (!IsSelf(child)) return E_INVALIDARG;
        state->vt = VT_I4;
        state->lVal = IsWindow(window_) ? static_cast<long>(SendMessageW(window_, kMsgAccessibleState, 0, 0))
                                        : STATE_SYSTEM_UNAVAILABLE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override {
        if (help) *help = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
        if (file) *file = nullptr;
        if (topic) *topic = 0;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* shortcut) override {
        if (shortcut) *shortcut = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (!focus) return E_POINTER;
        VARIANT self = {};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        VARIANT state = {};
        get_accState(self, &state);
        *focus = (state.lVal & STATE_SYSTEM_FOCUSED) ? self : VARIANT{};
        return (state.lVal & STATE_SYSTEM_FOCUSED) ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (!selection) return E_POINTER;
        selection->vt = VT_EMPTY;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        if (!IsSelf(child)) return E_INVALIDARG;
        if (!IsPressable()) return S_FALSE;
        return SetString(action, role_ == ROLE_SYSTEM_CHECKBUTTON ? L"切换" : L"按下");
    }
    HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
        if (!left || !top || !width || !height) return E_POINTER;
        if (!IsSelf(child)) return E_INVALIDARG;
        RECT rect = {};
        if (!GetWindowRect(window_, &rect)) return E_FAIL;
        *left = rect.left;
        *top = rect.top;
        *width = rect.right - rect.left;
        *height = rect.bottom - rect.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long, VARIANT, VARIANT* end) override {
        if (end) end->vt = VT_EMPTY;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
        if (!child) return E_POINTER;
        RECT rect = {};
        GetWindowRect(window_, &rect);
        const POINT point = {x, y};
        child->vt = PtInRect(&rect, point) ? VT_I4 : VT_EMPTY;
        child->lVal = CHILDID_SELF;
        return child->vt == VT_I4 ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (!IsSelf(child)) return E_INVALIDARG;
        if (!IsPressable()) return DISP_E_MEMBERNOTFOUND;
        return PostMessageW(window_, kMsgPressControl, 0, 0) ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    ~AccessibleControl() override = default;
    bool IsPressable() const {
        return role_ == ROLE_SYSTEM_PUSHBUTTON || role_ == ROLE_SYSTEM_CHECKBUTTON || role_ == ROLE_SYSTEM_LINK;
    }
    HWND window_;
    long role_;
    wchar_t name_[kNameUnits] = {};
    wchar_t value_[kValueUnits] = {};
    wchar_t description_[kNameUnits] = {};
};

}  // namespace

const AccessibilityLibrary& Accessibility() {
    static AccessibilityLibrary library;
    static INIT_ONCE once = INIT_ONCE_STATIC_INIT;
    // The first caller fills the table while callers on other threads wait; afterwards it is only
    // read, so no further lock is needed.
    InitOnceExecuteOnce(&once, &LoadAccessibilityLibrary, &library, nullptr);
    return library;
}

LRESULT HandOver(IAccessible* object, WPARAM wParam) {
    const AccessibilityLibrary& library = Accessibility();
    if (!library.lresultFromObject) return 0;
    if (!ThreadComUsable()) return 0;
    const LRESULT answer = library.lresultFromObject(__uuidof(IAccessible), wParam, object);
    // LresultFromObject reports failure as a negative HRESULT. That must not go out as if it were
    // a reference to an object, so it becomes 0.
    return answer > 0 ? answer : 0;
}

LRESULT AnswerGetObject(HWND window, WPARAM wParam, LPARAM lParam, const AccessibleInfo& info) {
    // Only the low 32 bits are compared. OBJID_CLIENT is 0xFFFFFFFC, and a 64-bit lParam may carry
    // it with the upper half all zeros or all ones; the casts make both match.
    if (static_cast<LONG>(lParam) != static_cast<LONG>(OBJID_CLIENT)) return 0;
    // Checked before the object is created, since HandOver would refuse it anyway.
    if (!Accessibility().lresultFromObject) return 0;
    auto* object = new (std::nothrow) AccessibleControl(window, info);
    if (!object) return 0;
    const LRESULT answer = HandOver(object, wParam);
    // Drops the creator's reference whether or not the handover worked. After a success the
    // library holds its own reference, which keeps the object alive for the client; after a
    // failure this call ends it.
    object->Release();
    return answer;
}

void NotifyAccessibleEvent(DWORD event, HWND window) {
    NotifyWinEvent(event, window, OBJID_CLIENT, CHILDID_SELF);
}

bool AnswerPictureMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == kMsgAccessibleState) {
        result = STATE_SYSTEM_INVISIBLE;
        return true;
    }
    if (message != WM_GETOBJECT) return false;
    result = AnswerGetObject(window, wParam, lParam, AccessibleInfo{L"", ROLE_SYSTEM_GRAPHIC});
    return result != 0;
}

}  // namespace skin
