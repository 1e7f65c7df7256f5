#pragma once

#include <windows.h>
#include <winternl.h>

// The native file calls the program uses, looked up in ntdll at run time: the program links
// only KnownDLLs' import libraries, and ntdll is in every process. Null members when missing.
// Looked up at each call: two lookups cost nothing beside a file system call.
struct NtFileCalls {
    NTSTATUS(NTAPI* createFile)
    (PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK, PLARGE_INTEGER, ULONG, ULONG, ULONG, ULONG, PVOID,
     ULONG);
    ULONG(NTAPI* statusToError)(NTSTATUS);
    // Renames relative to a folder's handle: kernelbase's SetFileInformationByHandle under Wine
    // makes a relative new name a full path, which the folder's handle then cannot take.
    NTSTATUS(NTAPI* setInformation)(HANDLE, PIO_STATUS_BLOCK, PVOID, ULONG, FILE_INFORMATION_CLASS);
};

// FileRenameInformation, the native class of a rename.
constexpr FILE_INFORMATION_CLASS kFileRenameInformation = static_cast<FILE_INFORMATION_CLASS>(10);
NtFileCalls NativeFileCalls();
