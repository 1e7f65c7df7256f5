// Owners for GDI and COM resources: each handle kind has one small non-copyable owner, so an
// early return releases whatever was taken so far.
#pragma once

#include <windows.h>

namespace winui {

class NonCopyable {
public:
    NonCopyable() = default;
    NonCopyable(const NonCopyable&) = delete;
    NonCopyable& operator=(const NonCopyable&) = delete;
};

// Any GDI object deleted with DeleteObject: bitmap, font, brush, pen, region.
template <class Handle>
class GdiObject : NonCopyable {
public:
    GdiObject() = default;
    explicit GdiObject(Handle handle) : handle_(handle) {}
    ~GdiObject() { Reset(); }
    void Reset(Handle handle = nullptr) {
        if (handle_) DeleteObject(handle_);
        handle_ = handle;
    }
    // Gives the handle away (for example to SetWindowRgn, which then owns it).
    Handle Release() {
        Handle handle = handle_;
        handle_ = nullptr;
        return handle;
    }
    Handle Get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

private:
    Handle handle_ = nullptr;
};

using Bitmap = GdiObject<HBITMAP>;
using Font = GdiObject<HFONT>;
using Brush = GdiObject<HBRUSH>;
using Region = GdiObject<HRGN>;

// A device context made by CreateCompatibleDC.
class MemoryDc : NonCopyable {
public:
    MemoryDc() = default;
    explicit MemoryDc(HDC reference) : dc_(CreateCompatibleDC(reference)) {}
    ~MemoryDc() { Reset(); }
    void Reset(HDC dc = nullptr) {
        if (dc_) DeleteDC(dc_);
        dc_ = dc;
    }
    HDC Get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HDC dc_ = nullptr;
};

// A window's device context from GetDC, given back with ReleaseDC.
class WindowDc : NonCopyable {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~WindowDc() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    HDC Get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HWND window_;
    HDC dc_;
};

// BeginPaint/EndPaint around a WM_PAINT handler.
class PaintScope : NonCopyable {
public:
    PaintScope(HWND window, PAINTSTRUCT& record)
        : window_(window), record_(record), dc_(BeginPaint(window, &record)) {}
    ~PaintScope() { EndPaint(window_, &record_); }
    HDC Get() const { return dc_; }

private:
    HWND window_;
    PAINTSTRUCT& record_;
    HDC dc_;
};

// An object selected into a DC; the previous one goes back when the scope ends.
class SelectedObject : NonCopyable {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(object ? SelectObject(dc, object) : nullptr) {}
    ~SelectedObject() {
        // HGDI_ERROR is the handle with all bits set; its macro converts 0xFFFFFFFF to a signed value.
        const HGDIOBJ failed = reinterpret_cast<HGDIOBJ>(static_cast<LONG_PTR>(-1));
        if (previous_ && previous_ != failed) SelectObject(dc_, previous_);
    }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// One reference of a COM interface.
template <class Interface>
class ComPtr : NonCopyable {
public:
    ComPtr() = default;
    ~ComPtr() { Reset(); }
    void Reset() {
        if (pointer_) pointer_->Release();
        pointer_ = nullptr;
    }
    Interface** Receive() {
        Reset();
        return &pointer_;
    }
    Interface* Get() const { return pointer_; }
    Interface* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }

private:
    Interface* pointer_ = nullptr;
};

// Holds a slim reader/writer lock exclusively for its scope. The lock itself needs no
// construction (SRWLOCK_INIT), so a process-wide one is safe to use from any thread at any time.
class ScopedLock : NonCopyable {
public:
    explicit ScopedLock(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
    ~ScopedLock() { ReleaseSRWLockExclusive(&lock_); }

private:
    SRWLOCK& lock_;
};

}  // namespace winui
