#pragma once

#include <windows.h>

#include "base/handles.h"

#include <cstddef>

// Brings the pages of a mapped resource into memory ahead of the write that reads them, so that
// write does not stop at each page it touches first.
enum class PrefetchMode {
    None,
    System,       // PrefetchVirtualMemory, where the system has it (Windows 8 and later)
    TouchOnPool,  // one read per page on the system thread pool
};

class PagePrefetcher : NonCopyable {
public:
    explicit PagePrefetcher(PrefetchMode mode);
    // Waits for a touch still running: the pages it reads belong to the caller's module.
    ~PagePrefetcher();

    // Starts bringing in bytes..bytes + size; returns at once.
    void Ahead(const void* bytes, size_t size);

private:
    struct Range {
        void* address;
        SIZE_T bytes;
    };
    using PrefetchFn = BOOL(WINAPI*)(HANDLE, ULONG_PTR, Range*, ULONG);

    static void CALLBACK TouchPages(PTP_CALLBACK_INSTANCE instance, void* self, PTP_WORK work);

    PrefetchFn prefetch_ = nullptr;
    PTP_WORK work_ = nullptr;
    const void* bytes_ = nullptr;
    size_t size_ = 0;
};
