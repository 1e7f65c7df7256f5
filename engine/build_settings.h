/*
 * Groups the edition's texts in one constant object of plain pointers, which own nothing.
 */
#pragma once

// Constant texts of this edition. Narrow texts are code page 936.
struct BuildSettings {
    const char* productFolder;
    const char* appTitle;
    const char* agreementUrl;
    const char* displayName;
    const char* shortcutName;
    const char* startInstallReport;
    const char* cancelInstallReport;
    const char* quickInstallReport;
    const char* uninstallerFile;
    const char* quietUninstallCommand;
    // These wide texts can go to the W functions of Windows as they are; the narrow ones above
    // need converting first.
    const wchar_t* publisherName;
    const wchar_t* websiteUrl;
    const wchar_t* creditLine;
    const wchar_t* stockCodeLine;
};

extern const BuildSettings kBuildSettings;
