#include "wizard/display_path_rules.h"

#include <cwchar>

namespace {

constexpr wchar_t kMarker[] = L"\\...\\";
constexpr size_t kMarkerUnits = 5;
constexpr wchar_t kEllipsis[] = L"...";
constexpr size_t kEllipsisUnits = 3;

// The text with its first marker taken out, which leaves one backslash in its place. The
// result is never longer than the text, so it always fits the same number of units.
size_t WithoutFirstMarker(const wchar_t* text, size_t length, wchar_t* out) {
    size_t marker = length;
    for (size_t i = 0; i + kMarkerUnits <= length && marker == length; ++i)
        if (wmemcmp(text + i, kMarker, kMarkerUnits) == 0) marker = i;
    if (marker == length) {
        wmemcpy(out, text, length);
        return length;
    }
    wmemcpy(out, text, marker + 1);
    const size_t rest = length - marker - kMarkerUnits;
    wmemcpy(out + marker + 1, text + marker + kMarkerUnits, rest);
    return marker + 1 + rest;
}

// The last backslash before end; false when there is none.
bool FindLastBackslash(const wchar_t* text, size_t end, size_t& found) {
    for (size_t i = end; i > 0; --i) {
        if (text[i - 1] == L'\\') {
            found = i - 1;
            return true;
        }
    }
    return false;
}

}  // namespace

bool ShortenLastComponent(wchar_t* path, size_t size) {
    const size_t length = wcsnlen(path, size);
    if (length >= size) return false;
    size_t lastSlash = 0;
    const size_t start = FindLastBackslash(path, length, lastSlash) ? lastSlash + 1 : 0;
    wchar_t* name = path + start;
    const size_t nameUnits = length - start;
    const wchar_t* ellipsis = wcsstr(name, kEllipsis);
    if (!ellipsis) {
        // The first cut: "..." in place of the middle character.
        if (nameUnits < 3 || length + kEllipsisUnits - 1 >= size) return false;
        const size_t middle = nameUnits / 2;
        wmemmove(name + middle + kEllipsisUnits, name + middle + 1, nameUnits - middle);  // with the terminator
        wmemcpy(name + middle, kEllipsis, kEllipsisUnits);
        return true;
    }
    const size_t head = size_t(ellipsis - name);
    const size_t tail = nameUnits - head - kEllipsisUnits;
    if (head <= 1 && tail <= 1) return false;
    // One character of the longer side (the end's on a tie: the start says most), the one beside the "...".
    const size_t removed = head > tail ? head - 1 : head + kEllipsisUnits;
    wmemmove(name + removed, name + removed + 1, nameUnits - removed);  // with the terminator
    return true;
}

bool ShortenDisplayPath(wchar_t* path, size_t size) {
    if (size != kDisplayPathUnits) return false;
    wchar_t text[kDisplayPathUnits];
    const size_t length = WithoutFirstMarker(path, wcsnlen(path, size), text);

    size_t lastSlash = 0;
    size_t cut = 0;
    if (!FindLastBackslash(text, length, lastSlash) || !FindLastBackslash(text, lastSlash, cut)) return false;

    // What stays: the text before the hidden level, the marker, and the last component.
    const size_t lastUnits = length - lastSlash - 1;
    if (cut + kMarkerUnits + lastUnits >= size) return false;
    wmemcpy(path, text, cut);
    wmemcpy(path + cut, kMarker, kMarkerUnits);
    wmemcpy(path + cut + kMarkerUnits, text + lastSlash + 1, lastUnits);
    path[cut + kMarkerUnits + lastUnits] = L'\0';
    return true;
}
