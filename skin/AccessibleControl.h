// What assistive technology reads of a skinned control or window: its visible text as the name,
// its role, and its state asked of the window each time. The window names stay what other programs
// look for; the accessible name is given only through WM_GETOBJECT.
#pragma once

#include <windows.h>
#include <oleacc.h>

#include "skin/SkinIds.h"

namespace skin {

struct AccessibleInfo {
    const wchar_t* name;  // copied, as the two below
    long role;            // ROLE_SYSTEM_...
    const wchar_t* value = nullptr;        // a progress bar's "42%"
    const wchar_t* description = nullptr;  // what a reader says after the name and value
};

// Tells assistive technology that the client object of `window` changed (EVENT_OBJECT_...).
void NotifyAccessibleEvent(DWORD event, HWND window);

// What a painted picture answers assistive technology: a graphic without a name, marked
// invisible, so that a reader passes over it. False for every other message.
bool AnswerPictureMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// The accessibility library's functions, loaded from the system folder when first needed (the
// setup program imports no more than it must; a library of that name beside it is never taken).
// Each is null when the library or the function is missing.
struct AccessibilityLibrary {
    decltype(&::LresultFromObject) lresultFromObject = nullptr;
    decltype(&::AccessibleObjectFromWindow) objectFromWindow = nullptr;
    decltype(&::CreateStdAccessibleObject) createStdObject = nullptr;
};
const AccessibilityLibrary& Accessibility();

// Hands `object` to the caller of WM_GETOBJECT, with COM ready on this thread; 0 when it cannot.
LRESULT HandOver(IAccessible* object, WPARAM wParam);

// The answer to WM_GETOBJECT for the client object of `window`; 0 (let the system answer) for any
// other object id or when the accessibility library is missing.
LRESULT AnswerGetObject(HWND window, WPARAM wParam, LPARAM lParam, const AccessibleInfo& info);

}  // namespace skin
