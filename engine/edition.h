#pragma once

#include <cstddef>

#include "edition_values.h"

// The names and numbers of this edition that more than one step or window uses; its texts are
// in BuildSettings (engine/build_settings.h). Pure constants, so host-built checks can read them.
// The values come from the edition file, through the literals make_edition generates.

// A wide copy of an ASCII text made at compile time, so that a name is written only once.
template <size_t N>
struct WideAscii {
    wchar_t text[N];
};
template <size_t N>
constexpr WideAscii<N> WidenAscii(const char (&ascii)[N]) {
    WideAscii<N> wide = {};
    for (size_t i = 0; i < N; ++i) wide.text[i] = wchar_t(ascii[i]);
    return wide;
}

// The product's main program in the install directory; a running product is also found by it.
constexpr char kProductProgramName[] = EDITION_MAIN_PROGRAM;
constexpr WideAscii<sizeof kProductProgramName> kProductProgram = WidenAscii(kProductProgramName);

// The vendor's registry keys (below HKLM, 32-bit view): the root says an earlier installation
// happened, the product key holds the main program's path.
constexpr wchar_t kVendorRootKeyPath[] = EDITION_VENDOR_ROOT_KEY;
constexpr wchar_t kVendorProductKeyPath[] = EDITION_VENDOR_PRODUCT_KEY;

// The install directory before expansion, and the one used when the variable it names is unset.
constexpr char kDefaultInstallDir[] = EDITION_DEFAULT_INSTALL_DIR;
constexpr char kFallbackInstallDir[] = EDITION_FALLBACK_INSTALL_DIR;

// Free space the product needs on the install drive, in MiB, as the edition states it; the
// wizard asks for more when the payload needs it (engine/install_space.h).
constexpr float kNeededFreeMegabytes = EDITION_MINIMUM_FREE_MEGABYTES;
