#include "bench/page_prefetch.h"

namespace {

constexpr size_t kPageSize = 4096;

}  // namespace

PagePrefetcher::PagePrefetcher(PrefetchMode mode) {
    if (mode == PrefetchMode::System) {
        // Looked up at run time: the program also runs on Windows 7, which lacks it.
        HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
        if (kernel)
            prefetch_ =
                reinterpret_cast<PrefetchFn>(reinterpret_cast<void*>(GetProcAddress(kernel, "PrefetchVirtualMemory")));
    } else if (mode == PrefetchMode::TouchOnPool) {
        work_ = CreateThreadpoolWork(TouchPages, this, nullptr);
    }
}

PagePrefetcher::~PagePrefetcher() {
    if (!work_) return;
    WaitForThreadpoolWorkCallbacks(work_, FALSE);
    CloseThreadpoolWork(work_);
}

void CALLBACK PagePrefetcher::TouchPages(PTP_CALLBACK_INSTANCE, void* self, PTP_WORK) {
    const PagePrefetcher* prefetcher = static_cast<const PagePrefetcher*>(self);
    const volatile unsigned char* bytes = static_cast<const volatile unsigned char*>(prefetcher->bytes_);
    unsigned char sink = 0;
    for (size_t offset = 0; offset < prefetcher->size_; offset += kPageSize) sink ^= bytes[offset];
    static_cast<void>(sink);
}

void PagePrefetcher::Ahead(const void* bytes, size_t size) {
    if (!bytes || size == 0) return;
    if (prefetch_) {
        Range range = {const_cast<void*>(bytes), size};
        prefetch_(GetCurrentProcess(), 1, &range, 0);
    } else if (work_) {
        // One range at a time: the touch of the range before has ended when this one starts.
        WaitForThreadpoolWorkCallbacks(work_, FALSE);
        bytes_ = bytes;
        size_ = size;
        SubmitThreadpoolWork(work_);
    }
}
