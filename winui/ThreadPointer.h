#pragma once

#include <windows.h>

namespace winui {

// One pointer per thread in a system TLS slot. The slot is taken when the program starts and kept
// for the process's life (other threads may still be running while static objects are destroyed).
// Used instead of thread_local, whose emulation brings in the runtime's thread library.
template <class T>
class ThreadPointer {
public:
    ThreadPointer() : index_(TlsAlloc()) {}
    ThreadPointer(const ThreadPointer&) = delete;
    ThreadPointer& operator=(const ThreadPointer&) = delete;

    T* Get() const { return index_ == TLS_OUT_OF_INDEXES ? nullptr : static_cast<T*>(TlsGetValue(index_)); }
    void Set(T* value) const {
        if (index_ != TLS_OUT_OF_INDEXES) TlsSetValue(index_, value);
    }

private:
    DWORD index_;
};

}  // namespace winui
