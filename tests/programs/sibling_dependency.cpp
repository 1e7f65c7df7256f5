// The library the sibling importer imports: found only beside it.
#include <windows.h>

extern "C" __declspec(dllexport) int vt_sibling_value() { return 42; }
