#include "skin/AccessibleWindow.h"

#include <new>

#include "skin/AccessibleObject.h"
#include "skin/AccessibleControl.h"

namespace skin {

namespace {

constexpr int kNameUnits = 64;
constexpr int kDescriptionUnits = 512;  // the longest message, the incomplete-install one, with its folder

// Separates the window itself from its parts: VT_I4 with CHILDID_SELF (0) passes, while VT_I4 with
// 3 or a VT_DISPATCH child does not. The type is tested first because lVal has meaning only for
// VT_I4.
bool IsSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// Everything is the system object's answer but the window's own name.
class NamedWindow final : public AccessibleObject {
public:
    NamedWindow(IAccessible* system, const WindowAccessibility& info) : system_(system), role_(info.role) {
        lstrcpynW(name_, info.name ? info.name : L"", kNameUnits);
        lstrcpynW(description_, info.description ? info.description : L"", kDescriptionUnits);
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
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        return system_->get_accChild(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!IsSelf(child)) return system_->get_accName(child, name);
        if (!name) return E_POINTER;
        *name = SysAllocString(name_);
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return system_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        if (!IsSelf(child) || !description_[0]) return system_->get_accDescription(child, text);
        if (!text) return E_POINTER;
        *text = SysAllocString(description_);
        return *text ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!IsSelf(child) || role_ == 0) return system_->get_accRole(child, role);
        if (!role) return E_POINTER;
        role->vt = VT_I4;
        role->lVal = role_;
        return S_OK;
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
    ~NamedWindow() override { system_->Release(); }
    IAccessible* system_;  // owned: one reference, released with this object
    long role_;
    wchar_t name_[kNameUnits] = {};
    wchar_t description_[kDescriptionUnits] = {};
};

constexpr wchar_t kOriginalProcedure[] = L"VemtarOriginalProcedure";
constexpr wchar_t kAccessibleName[] = L"VemtarAccessibleName";

LRESULT CALLBACK NamedControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto original = reinterpret_cast<WNDPROC>(GetPropW(window, kOriginalProcedure));
    if (message == WM_GETOBJECT) {
        const auto* name = static_cast<const wchar_t*>(GetPropW(window, kAccessibleName));
        if (const LRESULT answer = AnswerWindowGetObject(window, wParam, lParam, WindowAccessibility{name}))
            return answer;
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        RemovePropW(window, kOriginalProcedure);
        RemovePropW(window, kAccessibleName);
    }
    return original ? CallWindowProcW(original, window, message, wParam, lParam)
                    : DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void NameSystemControl(HWND control, const wchar_t* name) {
    if (!control || GetPropW(control, kOriginalProcedure)) return;
    SetPropW(control, kAccessibleName, const_cast<wchar_t*>(name));
    const LONG_PTR original = GetWindowLongPtrW(control, GWLP_WNDPROC);
    SetPropW(control, kOriginalProcedure, reinterpret_cast<HANDLE>(original));
    SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&NamedControlProcedure));
}

LRESULT AnswerWindowGetObject(HWND window, WPARAM wParam, LPARAM lParam, const WindowAccessibility& info) {
    if (static_cast<LONG>(lParam) != static_cast<LONG>(OBJID_CLIENT)) return 0;
    const AccessibilityLibrary& library = Accessibility();
    if (!library.createStdObject || !library.lresultFromObject) return 0;
    IAccessible* system = nullptr;
    if (FAILED(
            library.createStdObject(window, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&system))) ||
        !system) {
        return 0;
    }
    auto* object = new (std::nothrow) NamedWindow(system, info);
    if (!object) {
        system->Release();
        return 0;
    }
    const LRESULT answer = HandOver(object, wParam);
    object->Release();
    return answer;
}

}  // namespace skin
