#pragma once

#include <windows.h>
#include <objbase.h>

// COM for the calling thread, from construction to destruction. A thread that already runs in
// another apartment keeps it: only a successful initialisation is paired with an uninit.
class ScopedComInit {
public:
    ScopedComInit() : result_(CoInitialize(nullptr)) {}
    ~ScopedComInit() {
        if (SUCCEEDED(result_)) CoUninitialize();
    }
    ScopedComInit(const ScopedComInit&) = delete;
    ScopedComInit& operator=(const ScopedComInit&) = delete;

private:
    HRESULT result_;
};

// Owner of one COM interface pointer: released when the owner goes.
template <class T>
class ScopedComPtr {
public:
    ScopedComPtr() : ptr_(nullptr) {}
    ~ScopedComPtr() {
        if (ptr_) ptr_->Release();
    }
    ScopedComPtr(const ScopedComPtr&) = delete;
    ScopedComPtr& operator=(const ScopedComPtr&) = delete;

    T* Get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    // For the create and query calls; the owner must be empty.
    void** Receive() { return reinterpret_cast<void**>(&ptr_); }

private:
    T* ptr_;
};
