// The program's own allocation functions, on the process heap. An allocation that cannot be met
// ends the program, which is where an unhandled failure of the library versions ends too; those
// versions throw, and would bring the runtime's whole exception machinery into the executable.
#include <cstddef>
#include <cstdlib>
#include <new>

#include <windows.h>

namespace {

void* TryAllocate(std::size_t size) noexcept { return HeapAlloc(GetProcessHeap(), 0, size ? size : 1); }

void* Allocate(std::size_t size) noexcept {
    void* block = TryAllocate(size);
    if (!block) std::abort();
    return block;
}

void Release(void* block) noexcept {
    if (block) HeapFree(GetProcessHeap(), 0, block);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return TryAllocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return TryAllocate(size); }

void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Release(block); }
