// A growable array of plain values on the process heap, for the few lists whose length the program
// cannot fix in advance. Running out of memory is an answer (false), never an exception; the array
// is then left as it was.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace winui {

template <class T>
class GrowableArray {
    static_assert(std::is_trivially_copyable<T>::value, "items are moved with memmove");

public:
    constexpr GrowableArray() = default;
    ~GrowableArray() {
        if (items_) HeapFree(GetProcessHeap(), 0, items_);
    }
    GrowableArray(const GrowableArray&) = delete;
    GrowableArray& operator=(const GrowableArray&) = delete;

    size_t Size() const { return size_; }
    T& operator[](size_t index) { return items_[index]; }
    const T& operator[](size_t index) const { return items_[index]; }
    T* begin() { return items_; }
    T* end() { return items_ + size_; }
    const T* begin() const { return items_; }
    const T* end() const { return items_ + size_; }

    // Room for `count` items in all, so appends up to there cannot fail.
    bool Reserve(size_t count) {
        if (count <= capacity_) return true;
        if (count > SIZE_MAX / sizeof(T)) return false;
        const HANDLE heap = GetProcessHeap();
        void* grown = items_ ? HeapReAlloc(heap, 0, items_, count * sizeof(T)) : HeapAlloc(heap, 0, count * sizeof(T));
        if (!grown) return false;
        items_ = static_cast<T*>(grown);
        capacity_ = count;
        return true;
    }

    // Puts `count` items (which must not lie in this array) before position `index`.
    bool Insert(size_t index, const T* items, size_t count) {
        if (count == 0) return true;
        if (count > SIZE_MAX - size_ || !Grow(size_ + count)) return false;
        std::memmove(items_ + index + count, items_ + index, (size_ - index) * sizeof(T));
        std::memcpy(items_ + index, items, count * sizeof(T));
        size_ += count;
        return true;
    }
    bool Insert(size_t index, T item) { return Insert(index, &item, 1); }
    bool Append(const T* items, size_t count) { return Insert(size_, items, count); }
    bool Append(T item) { return Insert(size_, &item, 1); }

    void RemoveAt(size_t index) {
        std::memmove(items_ + index, items_ + index + 1, (size_ - index - 1) * sizeof(T));
        --size_;
    }

private:
    // Doubles the capacity when it runs out, so n appends cost O(n) copies in all.
    bool Grow(size_t needed) {
        if (needed <= capacity_) return true;
        const size_t doubled = capacity_ < SIZE_MAX / 2 ? capacity_ * 2 : SIZE_MAX;
        const size_t preferred = doubled < kFirstCapacity ? kFirstCapacity : doubled;
        return (preferred > needed && Reserve(preferred)) || Reserve(needed);
    }

    static constexpr size_t kFirstCapacity = 8;

    T* items_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

}  // namespace winui
