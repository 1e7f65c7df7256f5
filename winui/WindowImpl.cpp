/*
 * Registers, once per process, a copy of the system STATIC class with our procedure in front and
 * room for one object pointer, and ties each window to its C++ object through that slot. Create
 * leaves the object in a per-thread variable, and the new window's first message picks it up
 * there. After that WindowProc offers each message to the object and passes what it declines to
 * the static control's own procedure. WM_NCDESTROY cuts the tie again.
 */
#include "winui/WindowImpl.h"

#include "winui/Module.h"
#include "winui/ThreadPointer.h"

namespace winui {

namespace {

constexpr wchar_t kClassName[] = L"VemtarStatic";

struct Superclass {
    WNDPROC staticProc = nullptr;
    int objectOffset = 0;  // where our object pointer sits in the window's extra bytes
    ATOM atom = 0;
};

// The object under construction on this thread: its window's first message attaches it.
const ThreadPointer<WindowImpl> t_creating;

Superclass g_superclass;
INIT_ONCE g_superclassOnce = INIT_ONCE_STATIC_INIT;

// Returns TRUE even when a step fails, so the attempt is not repeated: atom then stays 0 and
// Create returns null.
BOOL CALLBACK RegisterSuperclass(INIT_ONCE*, void* ourProc, void**) {
    WNDCLASSEXW info = {};
    info.cbSize = sizeof(info);
    if (!GetClassInfoExW(nullptr, L"STATIC", &info)) return TRUE;
    g_superclass.staticProc = info.lpfnWndProc;
    // Our slot starts right behind the control's own extra bytes. If STATIC uses 8, the offset is
    // 8 and a 64-bit build registers 16.
    g_superclass.objectOffset = info.cbWndExtra;
    info.cbWndExtra += static_cast<int>(sizeof(LONG_PTR));
    info.lpfnWndProc = *static_cast<const WNDPROC*>(ourProc);
    info.hInstance = Module::Instance();
    info.lpszClassName = kClassName;
    info.style &= ~static_cast<UINT>(CS_GLOBALCLASS);
    g_superclass.atom = RegisterClassExW(&info);
    return TRUE;
}

}  // namespace

static const Superclass& RegisteredSuperclass(WNDPROC ourProc) {
    // Once for the process: the wizard creates controls on two threads.
    InitOnceExecuteOnce(&g_superclassOnce, &RegisterSuperclass, &ourProc, nullptr);
    return g_superclass;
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
    // The slot offset only means something for our own class; another window's extra bytes must
    // not be read as an object pointer.
    if (!window || !GetClassNameW(window, name, 32) || lstrcmpW(name, kClassName) != 0) return nullptr;
    return reinterpret_cast<WindowImpl*>(GetWindowLongPtrW(window, superclass.objectOffset));
}

HWND WindowImpl::Create(HWND parent, const RECT& rect, const wchar_t* name, DWORD style, DWORD exStyle, UINT id,
                        void* param) {
    // One window at a time: a second call while the first window exists returns null and leaves
    // that window alone.
    if (hwnd_ || !RegisteredSuperclass(&WindowImpl::WindowProc).atom) return nullptr;
    t_creating.Set(this);
    const HMENU childId = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)) : nullptr;
    const HWND window = CreateWindowExW(exStyle, kClassName, name, style, rect.left, rect.top, rect.right - rect.left,
                                        rect.bottom - rect.top, parent, childId, Module::Instance(), param);
    // If creation failed before a message arrived, the object would still be waiting here and the
    // next window of this class on the thread would attach to it.
    t_creating.Set(nullptr);
    return window;
}

LRESULT CALLBACK WindowImpl::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const Superclass& superclass = RegisteredSuperclass(&WindowImpl::WindowProc);
    auto* self = reinterpret_cast<WindowImpl*>(GetWindowLongPtrW(window, superclass.objectOffset));
    if (!self && t_creating.Get()) {
        self = t_creating.Get();
        // Cleared before the message is handled, because a handler may create further windows of
        // this class while CreateWindowExW is still running.
        t_creating.Set(nullptr);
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
        // Last use of self. hwnd_ is already null, so a destructor run from here would not try to
        // destroy the window again.
        self->OnFinalMessage();
    }
    return result;
}

}  // namespace winui

