#pragma once

#include <cstddef>

#include "engine/install_settings.h"

// The install directory in every form a step of the install job uses, made once when the job
// starts and never changed after: each step is handed the form it is defined on, so moving a
// step cannot change the paths it sees. A wide form that cannot be converted is empty.
struct InstallDirForms {
    // '/' separators and a trailing '/': stale-file removal, extraction, the install report.
    char jobForm[kInstallDirSize];
    // '\' separators, no trailing separator: every step after the install report, and what the
    // job leaves in gInstallSettings.installDir for the windows and the product's start.
    char finalForm[kInstallDirSize];
    // UTF-16 of the incoming directory with '\' separators, a trailing one kept as it came:
    // previous-registration cleanup, uninstall data, channel id.
    wchar_t wide[kInstallDirSize];
    // UTF-16 of the final form: the shortcut steps.
    wchar_t wideFinalForm[kInstallDirSize];
};

// Every form of an incoming directory (code page 936, as the settings hold it): trailing spaces
// trimmed, then the rules below.
InstallDirForms MakeInstallDirForms(const char (&incoming)[kInstallDirSize]);

// Byte rules for the install directory, a code-page-936 string in a kInstallDirSize buffer. Pure: no
// Win32 calls, so they can be tested and fuzzed directly.
//
// A '\' byte is a separator only when it is a character of its own: in code page 936 the second
// byte of a double-byte character may have the value of '\', and such a byte always stays.

// True when the byte at index i of the terminated string s is the second byte of a double-byte
// character.
bool IsTrailByteAt(const char* s, size_t i);

// Removes trailing spaces; the first byte is never removed.
void TrimTrailingSpaces(char* dir);

// Rewrites dir (dirSize bytes) into the job form: every separator '/', a trailing '/' added when
// missing and there is room. backslashForm (dirSize bytes) receives the directory with '\'
// separators and no added trailing separator. Returns false when the trailing '/' did not fit.
bool ToJobForm(char* dir, char* backslashForm, size_t dirSize);

// True when a job-form directory names the root of a drive or share, or the root of the current
// drive: "/", "X:/", "//server/share/", the same after "//?/" or "//./" ("//?/X:/",
// "//?/UNC/server/share/"), also once "." and ".." components are resolved; and every other name
// in those two namespaces ("//?/GLOBALROOT/...", "//./Volume{...}/", devices), whose root the bytes
// cannot tell. Stale folders are removed below the install directory, so a root must never be
// one. The bytes of a relative directory do not say where it lies: every entry point resolves it
// against the current directory, or refuses it, before this rule (see IsFullyQualified).
bool NamesARoot(const char* jobForm);

// True when a job-form directory has a name that ends in a dot ("x.", "..."), which Windows
// names one way for some calls and another way for others, or a "." or ".." component in the
// device namespaces ("//./", "//?/"), where the system's resolution climbs past the drive.
bool HasDotName(const char* jobForm);

// HasDotName for a directory in the form it arrives in, as DirectoryNamesARoot.
bool DirectoryHasDotName(const char* dir);

// True when a directory (any separators) does not depend on a current directory: "X:\..." or
// "\\...". "games", "..\..", "\games" and "X:games" do.
bool IsFullyQualified(const char* dir);

// The root rule for a directory in the form it arrives in, as every entry point applies it:
// trailing spaces trimmed, separators joined into the job form, then NamesARoot.
bool DirectoryNamesARoot(const char* dir);

// Rewrites dir into the final form: every '/' becomes '\' and one trailing separator is removed.
void ToFinalForm(char* dir);

// Replaces every '?' byte with a space. '?' is never part of a double-byte character.
void BlankQuestionMarks(char* text);
