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
};
NtFileCalls NativeFileCalls();
