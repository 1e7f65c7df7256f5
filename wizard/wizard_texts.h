/*
 * Declares the texts without their lengths, so sizeof cannot be used on them here and their end is
 * found by the terminator. New wording needs a change only in the defining source.
 */
#pragma once

// Texts the wizard shows the user.
extern const wchar_t kAlreadyRunningText[];
// Asked for both the welcome and the custom-install window, through one shared function.
extern const wchar_t kProductRunningQuestion[];
extern const wchar_t kConsentMissingText[];
extern const wchar_t kPathMissingText[];
extern const wchar_t kDiskSpaceText[];
extern const wchar_t kConsentLabel[];
// The custom-install window.
extern const wchar_t kShortcutsLabel[];
extern const wchar_t kAutoRunLabel[];
extern const wchar_t kBrowseTitle[];
extern const wchar_t kExistingFolderQuestion[];
extern const wchar_t kIllegalPathText[];
extern const wchar_t kIllegalPathEnterText[];
extern const wchar_t kPathMissingAgainText[];
extern const wchar_t kCustomDiskSpaceText[];
extern const wchar_t kCustomDiskSpaceEnterText[];
