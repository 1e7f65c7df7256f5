#include "winui/WindowImpl.h"

#include "winui/Module.h"

namespace winui {

namespace {

constexpr wchar_t kClassName[] = L"VemtarStatic";

struct Superclass {
    WNDPROC staticProc = nullptr;
    int objectOffset = 0;  // where our object pointer sits in the window's extra bytes
    ATOM atom = 0;
};

// The object under construction on this thread: its window's first message attaches it.
thread_local WindowImpl* t_creating = nullptr;

}  // namespace

static const Superclass& RegisteredSuperclass(WNDPROC ourProc) {
    // Thread-safe once: the wizard creates controls on two threads.
    static const Superclass superclass = [ourProc] {
        Superclass result;
        WNDCLASSEXW info = {};
        info.cbSize = sizeof(info);
        if (!GetClassInfoExW(nullptr, L"STATIC", &info)) return result;
        result.staticProc = info.lpfnWndProc;
        result.objectOffset = info.cbWndExtra;
        info.cbWndExtra += sizeof(LONG_PTR);
        info.lpfnWndProc = ourProc;
        info.hInstance = Module::Instance();
        info.lpszClassName = kClassName;
        info.style &= ~CS_GLOBALCLASS;
        result.atom = RegisterClassExW(&info);
        return result;
    }();
    return superclass;
}

WindowImpl::~WindowImpl() {
    if (!hwnd_) return;
    // The derived part is gone: the window's last messages go to the static control alone.
    SetWindowLongPtrW(hwnd_, RegisteredSuperclass(&WindowImpl::WindowProc).objectOffset, 0);
    DestroyWindow(hwnd_);
}

const wchar_t* WindowImpl::ClassName() { return kClassName; }

WindowImpl* WindowImpl::FromHandle(HWND window) {
    const Superclass& superclass = RegisteredSuperclass(&WindowImpl::WindowProc);
    wchar_t name[32] = {};
    if (!window || !GetClassNameW(window, name, 32) || lstrcmpW(name, kClassName) != 0) return nullptr;
    return reinterpret_cast<WindowImpl*>(GetWindowLongPtrW(window, superclass.objectOffset));
}

HWND WindowImpl::Create(HWND parent, const RECT& rect, const wchar_t* name, DWORD style, DWORD exStyle, UINT id,
                        void* param) {
    if (hwnd_ || !RegisteredSuperclass(&WindowImpl::WindowProc).atom) return nullptr;
    t_creating = this;
    const HMENU childId = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)) : nullptr;
    const HWND window = CreateWindowExW(exStyle, kClassName, name, style, rect.left, rect.top, rect.right - rect.left,
                                        rect.bottom - rect.top, parent, childId, Module::Instance(), param);
    t_creating = nullptr;
    return window;
}

LRESULT CALLBACK WindowImpl::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const Superclass& superclass = RegisteredSuperclass(&WindowImpl::WindowProc);
    auto* self = reinterpret_cast<WindowImpl*>(GetWindowLongPtrW(window, superclass.objectOffset));
    if (!self && t_creating) {
        self = t_creating;
        t_creating = nullptr;
        self->hwnd_ = window;
        SetWindowLongPtrW(window, superclass.objectOffset, reinterpret_cast<LONG_PTR>(self));
    }
    LRESULT result = 0;
    if (!self || !self->ProcessWindowMessage(message, wParam, lParam, result)) {
        result = CallWindowProcW(superclass.staticProc, window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY && self) {
        SetWindowLongPtrW(window, superclass.objectOffset, 0);
        self->hwnd_ = nullptr;
        self->OnFinalMessage();
    }
    return result;
}

}  // namespace winui

