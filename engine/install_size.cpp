/*
 * Takes the larger of the edition's figure and the install's actual size in MiB.
 */
#include "engine/install_size.h"

#include "engine/edition.h"
#include "engine/path_table.h"
#include "engine/uninstall_data_layout.h"

float RequiredFreeMegabytes(float editionMegabytes, uint64_t payloadBytes, uint64_t uninstallDataBytes) {
    // 3145728 bytes in total give 3.0, which replaces an edition figure of 2.5.
    const double installMegabytes = double(payloadBytes + uninstallDataBytes) / 1048576.0;
    return installMegabytes > double(editionMegabytes) ? float(installMegabytes) : editionMegabytes;
}

float NeededFreeMegabytes() {
    return RequiredFreeMegabytes(kNeededFreeMegabytes, kPayloadTotalBytes, kUninstallDataSize);
}
