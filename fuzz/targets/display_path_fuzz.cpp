// The welcome window's display-path shortening. The first byte picks the buffer: its low bit
// fills all 260 units without a terminator (the text repeated), otherwise the text ends at its
// terminator and the units after it hold a filler the rule must neither read nor write; a high
// nibble of 0xF gives a buffer of another size, which is refused untouched. The rest is the
// text as UTF-8. The first result is compared with a model built on path components; then the
// window's loop (shorten until refused) is run to its end.
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_fields.h"
#include "wizard/display_path_rules.h"

static_assert(kDisplayPathUnits == 260, "the welcome window's buffer");

namespace {

const std::wstring kMarker = L"\\...\\";
// Buffer sizes other than the welcome window's, around it and far from it.
constexpr size_t kOtherSizes[16] = {0, 1, 2, 5, 64, 128, 255, 258, 259, 261, 262, 300, 512, 520, 1000, 4096};

struct Expected {
    bool shortened;
    std::wstring text;
};

std::vector<std::wstring> Components(const std::wstring& text) {
    std::vector<std::wstring> parts(1);
    for (wchar_t c : text) {
        if (c == L'\\') parts.emplace_back();
        else parts.back() += c;
    }
    return parts;
}

// The rule told in components: the first "..." with a backslash on both sides goes, then the
// component before the last one becomes "..."; at least three components are needed and the
// result must leave room for its terminator.
Expected Model(const std::wstring& shown) {
    std::vector<std::wstring> parts = Components(shown);
    for (size_t i = 1; i + 1 < parts.size(); ++i) {
        if (parts[i] == L"...") {
            parts.erase(parts.begin() + long(i));
            break;
        }
    }
    if (parts.size() < 3) return {false, shown};
    std::wstring text;
    for (size_t i = 0; i + 2 < parts.size(); ++i) text += (i ? L"\\" : L"") + parts[i];
    text += kMarker + parts.back();
    if (text.size() >= kDisplayPathUnits) return {false, shown};
    return {true, text};
}

std::wstring Shown(const wchar_t* buffer) { return std::wstring(buffer, wcsnlen(buffer, kDisplayPathUnits)); }

std::wstring LastComponent(const std::wstring& text) { return text.substr(text.rfind(L'\\') + 1); }

bool EndsWith(const std::wstring& text, const std::wstring& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// One call on a buffer of exactly 260 units (so that any access past it is caught), checked
// against the model; returns what the call gave.
bool CheckOneStep(wchar_t* buffer) {
    const std::vector<wchar_t> before(buffer, buffer + kDisplayPathUnits);
    const std::wstring shown = Shown(buffer);
    const Expected expected = Model(shown);
    const bool shortened = ShortenDisplayPath(buffer, kDisplayPathUnits);
    FUZZ_CHECK(shortened == expected.shortened);
    if (!shortened) {
        FUZZ_CHECK(std::equal(before.begin(), before.end(), buffer));  // refused: nothing written
        return false;
    }
    const size_t length = expected.text.size();
    FUZZ_CHECK(length < kDisplayPathUnits && buffer[length] == L'\0');
    FUZZ_CHECK(expected.text.compare(0, length, buffer, length) == 0);
    // Only the result and its terminator are written.
    FUZZ_CHECK(std::equal(before.begin() + long(length) + 1, before.end(), buffer + length + 1));
    // The last component stays, just after the marker; a text that already held a marker shrinks.
    FUZZ_CHECK(EndsWith(expected.text, kMarker + LastComponent(shown)));
    if (shown.find(kMarker) != std::wstring::npos) FUZZ_CHECK(length < shown.size());
    else FUZZ_CHECK(length <= shown.size() + 3);
    return true;
}

// The rest of the welcome window's loop, which shortens until refused: after a first step the
// text holds a marker, so every further step shrinks it (the loop ends) and keeps the last
// component.
void CheckLoop(wchar_t* buffer, const std::wstring& last) {
    size_t previous = wcsnlen(buffer, kDisplayPathUnits);
    while (ShortenDisplayPath(buffer, kDisplayPathUnits)) {
        const std::wstring shown = Shown(buffer);
        FUZZ_CHECK(shown.size() < previous);
        FUZZ_CHECK(EndsWith(shown, kMarker + last));
        previous = shown.size();
    }
}

// Then the last component gives way in its middle: everything before it stays, the result stays
// inside the buffer and terminated, its length grows by at most two once and then shrinks by one
// a call, so the loop ends; a refusal writes nothing.
void CheckLastComponentLoop(wchar_t* buffer) {
    const std::wstring start = Shown(buffer);
    const std::wstring folder = start.substr(0, start.rfind(L'\\') + 1);
    size_t previous = start.size() + 2;
    int calls = 0;
    for (;;) {
        const std::vector<wchar_t> before(buffer, buffer + kDisplayPathUnits);
        if (!ShortenLastComponent(buffer, kDisplayPathUnits)) {
            FUZZ_CHECK(std::equal(before.begin(), before.end(), buffer));
            break;
        }
        const size_t length = wcsnlen(buffer, kDisplayPathUnits);
        FUZZ_CHECK(length < kDisplayPathUnits);
        FUZZ_CHECK(Shown(buffer).compare(0, folder.size(), folder) == 0);
        FUZZ_CHECK(calls == 0 ? length <= previous : length < previous);
        previous = length;
        FUZZ_CHECK(++calls <= int(kDisplayPathUnits) + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t control = data[0];
    const std::wstring text = fuzz::WideUnits(std::string(reinterpret_cast<const char*>(data + 1), size - 1));

    if ((control & 0xF0) == 0xF0) {
        // Any buffer but the welcome window's own is refused before a unit is read.
        const size_t units = kOtherSizes[control & 0x0F];
        std::unique_ptr<wchar_t[]> other(new wchar_t[units]);
        for (size_t i = 0; i < units; ++i) other[i] = i < text.size() ? text[i] : L'\0';
        const std::vector<wchar_t> before(other.get(), other.get() + units);
        FUZZ_CHECK(!ShortenDisplayPath(other.get(), units));
        FUZZ_CHECK(std::equal(before.begin(), before.end(), other.get()));
        return 0;
    }

    std::unique_ptr<wchar_t[]> buffer(new wchar_t[kDisplayPathUnits]);
    const bool unterminated = (control & 1) && !text.empty();
    const wchar_t filler = (control & 2) ? L'\\' : L'.';
    for (size_t i = 0; i < kDisplayPathUnits; ++i) {
        if (unterminated) buffer[i] = text[i % text.size()];  // the text holds no zero
        else buffer[i] = i < text.size() && i + 1 < kDisplayPathUnits ? text[i] : filler;
    }
    if (!unterminated) buffer[std::min(text.size(), kDisplayPathUnits - 1)] = L'\0';

    const std::wstring last = LastComponent(Shown(buffer.get()));
    if (CheckOneStep(buffer.get())) CheckLoop(buffer.get(), last);
    if (wcsnlen(buffer.get(), kDisplayPathUnits) < kDisplayPathUnits) CheckLastComponentLoop(buffer.get());
    return 0;
}
