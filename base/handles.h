// Owners of every kind of handle the program takes: each kind has one small owner that cannot be
// copied, so an early return gives back whatever was taken so far.
#pragma once

#include <windows.h>
#include <objbase.h>

class NonCopyable {
public:
    NonCopyable() = default;
    NonCopyable(const NonCopyable&) = delete;
    NonCopyable& operator=(const NonCopyable&) = delete;
};

// A handle or pointer whose empty value is its zero, given back by Free when the owner goes or
// takes another. Receive hands the slot to a create or query call, giving back what was held.
template <class T, class Free>
class Owned : NonCopyable {
public:
    Owned() = default;
    explicit Owned(T value) : value_(value) {}
    ~Owned() { Reset(); }
    void Reset(T value = T()) {
        if (value_) Free()(value_);
        value_ = value;
    }
    // Gives the value away (for example a region to SetWindowRgn, which then owns it).
    T Release() {
        const T value = value_;
        value_ = T();
        return value;
    }
    T* Receive() {
        Reset();
        return &value_;
    }
    T Get() const { return value_; }
    explicit operator bool() const { return value_ != T(); }

private:
    T value_ = T();
};

struct CloseKey {
    void operator()(HKEY key) const { RegCloseKey(key); }
};
struct DeleteGdiObject {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
struct DeleteMemoryDc {
    void operator()(HDC dc) const { DeleteDC(dc); }
};
struct ReleaseInterface {
    void operator()(IUnknown* object) const { object->Release(); }
};
struct FreeTaskMemory {
    void operator()(void* block) const { CoTaskMemFree(block); }
};

// A registry key; predefined roots are never handed to it.
using ScopedKey = Owned<HKEY, CloseKey>;

// Any GDI object deleted with DeleteObject: bitmap, font, brush, pen, region.
template <class Handle>
using GdiObject = Owned<Handle, DeleteGdiObject>;
using Bitmap = GdiObject<HBITMAP>;
using Font = GdiObject<HFONT>;
using Brush = GdiObject<HBRUSH>;
using Region = GdiObject<HRGN>;

// Memory the shell or COM allocated for the caller.
template <class Pointer>
using TaskMemory = Owned<Pointer, FreeTaskMemory>;

// A kernel handle (file, process, thread, mutex); both null and INVALID_HANDLE_VALUE mean none.
class ScopedHandle : NonCopyable {
public:
    explicit ScopedHandle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    ~ScopedHandle() { Close(); }

    bool IsValid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE Get() const { return handle_; }
    void Close() {
        if (IsValid()) CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }
    void Reset(HANDLE handle) {
        Close();
        handle_ = handle;
    }
    // Gives the handle away (for example to a thread that closes it).
    HANDLE Release() {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return handle;
    }

private:
    HANDLE handle_;
};

// A search of FindFirstFileW, ended with FindClose.
class ScopedFindHandle : NonCopyable {
public:
    explicit ScopedFindHandle(HANDLE handle) : handle_(handle) {}
    ~ScopedFindHandle() {
        if (IsValid()) FindClose(handle_);
    }

    bool IsValid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

// A device context made by CreateCompatibleDC.
class MemoryDc : public Owned<HDC, DeleteMemoryDc> {
public:
    MemoryDc() = default;
    explicit MemoryDc(HDC reference) : Owned(CreateCompatibleDC(reference)) {}
};

// A window's device context from GetDC, given back with ReleaseDC. A window that keeps one for
// its lifetime gives it back while its handle is still valid.
class WindowDc : NonCopyable {
public:
    WindowDc() = default;
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~WindowDc() { Reset(); }
    void Reset() {
        if (dc_) ReleaseDC(window_, dc_);
        window_ = nullptr;
        dc_ = nullptr;
    }
    void Reset(HWND window) {
        Reset();
        window_ = window;
        dc_ = GetDC(window);
    }
    HDC Get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HWND window_ = nullptr;
    HDC dc_ = nullptr;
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

// COM for the calling thread, from construction to destruction. A thread that already runs in
// another apartment keeps it: only a successful initialisation is paired with an uninit.
class ScopedComInit : NonCopyable {
public:
    ScopedComInit() : result_(CoInitialize(nullptr)) {}
    ~ScopedComInit() {
        if (SUCCEEDED(result_)) CoUninitialize();
    }

private:
    HRESULT result_;
};

// One reference of a COM interface. ReceiveAny is for the calls that take an IID and a void**.
template <class Interface>
class ComPtr : public Owned<Interface*, ReleaseInterface> {
public:
    Interface* operator->() const { return this->Get(); }
    void** ReceiveAny() { return reinterpret_cast<void**>(this->Receive()); }
};

// Holds a slim reader/writer lock for its scope, exclusively or shared. The lock itself needs no
// construction (SRWLOCK_INIT), so a process-wide one is safe to use from any thread at any time.
template <bool kShared>
class SrwLockScope : NonCopyable {
public:
    explicit SrwLockScope(SRWLOCK& lock) : lock_(lock) {
        if (kShared) {
            AcquireSRWLockShared(&lock_);
        } else {
            AcquireSRWLockExclusive(&lock_);
        }
    }
    ~SrwLockScope() {
        if (kShared) {
            ReleaseSRWLockShared(&lock_);
        } else {
            ReleaseSRWLockExclusive(&lock_);
        }
    }

private:
    SRWLOCK& lock_;
};
using ScopedLock = SrwLockScope<false>;
using ScopedSharedLock = SrwLockScope<true>;
