// A library that imports sibling_dependency.dll, which lies beside it and nowhere else.
#include <windows.h>

extern "C" __declspec(dllimport) int vt_sibling_value();

extern "C" __declspec(dllexport) int vt_importer_value() { return vt_sibling_value() + 1; }
