// Message maps: a class lists (message, handler) pairs; the first entry whose handler takes the
// message wins. A handler clears `handled` to leave the message to later entries and then to the
// default processing.
#pragma once

#include <windows.h>

#include <cstddef>

namespace winui {

template <class Owner>
struct MessageEntry {
    UINT message;
    LRESULT (Owner::*handler)(WPARAM wParam, LPARAM lParam, bool& handled);
};

template <class Owner, std::size_t Count>
bool DispatchMessageMap(Owner* owner, const MessageEntry<Owner> (&map)[Count], UINT message, WPARAM wParam,
                        LPARAM lParam, LRESULT& result) {
    for (const MessageEntry<Owner>& entry : map) {
        if (entry.message != message) continue;
        bool handled = true;
        const LRESULT answer = (owner->*entry.handler)(wParam, lParam, handled);
        if (handled) {
            result = answer;
            return true;
        }
    }
    return false;
}

}  // namespace winui
