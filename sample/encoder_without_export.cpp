// A library named like the encoder but without its export, for tests of the caller: the setup
// program must pass over a "js.dll" it can load but not use.
#include <windows.h>

#include <cstdint>

extern "C" __declspec(dllexport) int32_t WINAPI vemtar_other(int32_t value) { return value; }
