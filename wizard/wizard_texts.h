#pragma once

// Texts the wizard shows the user; the disk-space message names a figure (wizard/disk_space_text.h).
extern const wchar_t kAlreadyRunningText[];
extern const wchar_t kProductRunningQuestion[];
extern const wchar_t kConsentMissingText[];
extern const wchar_t kPathMissingText[];
extern const wchar_t kConsentLabel[];
// The custom-install window.
extern const wchar_t kShortcutsLabel[];
extern const wchar_t kAutoRunLabel[];
extern const wchar_t kBrowseTitle[];
extern const wchar_t kExistingFolderQuestion[];
extern const wchar_t kIllegalPathText[];
extern const wchar_t kIllegalPathEnterText[];
extern const wchar_t kPathMissingAgainText[];
