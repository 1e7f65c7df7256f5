// Message maps: a class lists (message, handler) pairs; the first entry whose handler takes the
// message wins, and a message no entry takes goes on to the default processing.
//
// Typed entries (made by MessageEntries<Owner> below) unpack the parameters and call a handler that
// says whether it took the message: `bool OnTimer(UINT_PTR id)` returns false to decline. A raw
// entry, {message, &Owner::Handler}, hands the handler WPARAM and LPARAM as they came; it clears
// `handled` to decline. Raw entries are for messages whose parameters are a protocol of their own.
#pragma once

#include <windows.h>

#include <cstddef>
#include <utility>

namespace winui {

// What a handler did with its message: answered it with `result`, or declined it.
struct Answer {
    bool handled;
    LRESULT result;
};

constexpr Answer Handled(LRESULT result = 0) { return Answer{true, result}; }
constexpr Answer Declined() { return Answer{false, 0}; }

template <class Owner>
struct MessageEntry {
    UINT message;
    LRESULT (Owner::*handler)(WPARAM wParam, LPARAM lParam, bool& handled);  // raw entries
    Answer (*unpack)(Owner& owner, WPARAM wParam, LPARAM lParam) = nullptr;   // typed entries
};

// Calls `handler` on the part of `owner` that declares it (a base of Owner, or Owner itself).
template <class Owner, class Class, class Result, class... Parameters, class... Arguments>
Result Invoke(Owner& owner, Result (Class::*handler)(Parameters...), Arguments&&... arguments) {
    Class& declaring = owner;
    return (declaring.*handler)(std::forward<Arguments>(arguments)...);
}

inline POINT PointOf(LPARAM lParam) {
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// Typed entries of Owner's map; `Handler` may be a member of one of Owner's bases.
template <class Owner>
struct MessageEntries {
    // bool OnTimer(UINT_PTR id)
    template <auto Handler>
    static constexpr MessageEntry<Owner> Timer() {
        return {WM_TIMER, nullptr, [](Owner& owner, WPARAM wParam, LPARAM) {
                    return Taken(Invoke(owner, Handler, static_cast<UINT_PTR>(wParam)));
                }};
    }
    // bool OnEraseBkgnd(HDC dc); taking it answers 1 (erased).
    template <auto Handler>
    static constexpr MessageEntry<Owner> EraseBkgnd() {
        return {WM_ERASEBKGND, nullptr, [](Owner& owner, WPARAM wParam, LPARAM) {
                    return Invoke(owner, Handler, reinterpret_cast<HDC>(wParam)) ? Handled(1) : Declined();
                }};
    }
    // bool OnShowWindow(BOOL shown, UINT status)
    template <auto Handler>
    static constexpr MessageEntry<Owner> ShowWindow() {
        return {WM_SHOWWINDOW, nullptr, [](Owner& owner, WPARAM wParam, LPARAM lParam) {
                    return Taken(Invoke(owner, Handler, static_cast<BOOL>(wParam), static_cast<UINT>(lParam)));
                }};
    }
    // bool OnInitDialog(); taking it answers TRUE (the dialog manager sets the focus).
    template <auto Handler>
    static constexpr MessageEntry<Owner> InitDialog() {
        return {WM_INITDIALOG, nullptr, [](Owner& owner, WPARAM, LPARAM) {
                    return Invoke(owner, Handler) ? Handled(TRUE) : Declined();
                }};
    }
    // bool OnCommand(UINT id, UINT code, HWND control)
    template <auto Handler>
    static constexpr MessageEntry<Owner> Command() {
        return {WM_COMMAND, nullptr, [](Owner& owner, WPARAM wParam, LPARAM lParam) {
                    return Taken(Invoke(owner, Handler, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)));
                }};
    }
    // HBRUSH OnCtlColor(HDC dc, HWND control) for `message`, one of WM_CTLCOLOR...; null declines.
    template <UINT Message, auto Handler>
    static constexpr MessageEntry<Owner> CtlColor() {
        return {Message, nullptr, [](Owner& owner, WPARAM wParam, LPARAM lParam) {
                    const HBRUSH brush = Invoke(owner, Handler, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
                    return brush ? Handled(reinterpret_cast<LRESULT>(brush)) : Declined();
                }};
    }
    // bool OnPaint(), and the other messages without parameters: WM_CLOSE, WM_DESTROY,
    // WM_MOUSEHOVER, WM_MOUSELEAVE.
    template <UINT Message, auto Handler>
    static constexpr MessageEntry<Owner> Plain() {
        return {Message, nullptr, [](Owner& owner, WPARAM, LPARAM) { return Taken(Invoke(owner, Handler)); }};
    }
    // bool OnMouse(UINT keys, POINT at) for `message`, one of the client-area mouse messages.
    template <UINT Message, auto Handler>
    static constexpr MessageEntry<Owner> Mouse() {
        return {Message, nullptr, [](Owner& owner, WPARAM wParam, LPARAM lParam) {
                    return Taken(Invoke(owner, Handler, static_cast<UINT>(wParam), PointOf(lParam)));
                }};
    }
    // bool OnCreate(const CREATESTRUCTW& creation); taking it answers 0 (go on creating).
    template <auto Handler>
    static constexpr MessageEntry<Owner> Create() {
        return {WM_CREATE, nullptr, [](Owner& owner, WPARAM, LPARAM lParam) {
                    return Taken(Invoke(owner, Handler, *reinterpret_cast<const CREATESTRUCTW*>(lParam)));
                }};
    }

private:
    static constexpr Answer Taken(bool handled) { return handled ? Handled() : Declined(); }
};

template <class Owner>
Answer CallEntry(Owner* owner, const MessageEntry<Owner>& entry, WPARAM wParam, LPARAM lParam) {
    if (entry.unpack) return entry.unpack(*owner, wParam, lParam);
    bool handled = true;
    const LRESULT result = (owner->*entry.handler)(wParam, lParam, handled);
    return Answer{handled, result};
}

template <class Owner, std::size_t Count>
bool DispatchMessageMap(Owner* owner, const MessageEntry<Owner> (&map)[Count], UINT message, WPARAM wParam,
                        LPARAM lParam, LRESULT& result) {
    for (const MessageEntry<Owner>& entry : map) {
        if (entry.message != message) continue;
        const Answer answer = CallEntry(owner, entry, wParam, lParam);
        if (answer.handled) {
            result = answer.result;
            return true;
        }
    }
    return false;
}

}  // namespace winui
