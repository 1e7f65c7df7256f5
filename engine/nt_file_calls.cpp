#include "engine/nt_file_calls.h"

namespace {

template <class Fn>
Fn Lookup(HMODULE ntdll, const char* name) {
    return ntdll ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(ntdll, name))) : nullptr;
}

}  // namespace

NtFileCalls NativeFileCalls() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    NtFileCalls calls;
    calls.createFile = Lookup<decltype(calls.createFile)>(ntdll, "NtCreateFile");
    calls.statusToError = Lookup<decltype(calls.statusToError)>(ntdll, "RtlNtStatusToDosError");
    calls.setInformation = Lookup<decltype(calls.setInformation)>(ntdll, "NtSetInformationFile");
    return calls;
}
