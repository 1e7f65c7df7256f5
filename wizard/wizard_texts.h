#pragma once

// Texts the wizard shows the user.
extern const wchar_t kAlreadyRunningText[];
extern const wchar_t kProductRunningQuestion[];
extern const wchar_t kConsentMissingText[];
extern const wchar_t kPathMissingText[];
extern const wchar_t kDiskSpaceText[];
extern const wchar_t kConsentLabel[];
