#pragma once

#include <windows.h>

// Finding a running copy of the product and an earlier installation's location. The product's
// main window, and one child of it, mark themselves with a window property whose value is the
// window's own handle; a property with any other value does not count.
extern const wchar_t kProductWindowProperty[];
extern const wchar_t kProductChildWindowProperty[];

// The first top-level window marked with the property, or null.
HWND FindMarkedWindow(const wchar_t* propertyName);
// The first descendant of parent marked with the property, or null.
HWND FindMarkedChildWindow(HWND parent, const wchar_t* propertyName);
// The marked child of the marked top-level window; null when either is missing.
HWND FindMarkedChild(const wchar_t* windowProperty, const wchar_t* childProperty);

// Ends the process that owns window, when its program's file is named programName (any case).
// The process is opened only to end it and to read its image name. False when nothing was ended.
bool TerminateWindowProcessNamed(HWND window, const wchar_t* programName);

// Replaces gInstallSettings.installDir with the InstallLocation of an earlier installation's
// uninstall entry. False, leaving installDir unchanged, when the entry or value is missing, the
// value is not text, or it does not fit in 259 bytes of code page 936.
bool PrefillInstallLocation();

// The same rule for a value read elsewhere: data of byteCount bytes (any type, possibly without
// terminator) into a kInstallDirSize code-page-936 buffer. Pure apart from the code-page conversion.
bool InstallLocationFromValue(const BYTE* data, DWORD byteCount, char* out, size_t outSize);
