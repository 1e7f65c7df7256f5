#pragma once

#include <cstdint>

// The free space, in MiB, an install needs on its drive: the edition's figure, or what the payload
// files and the uninstall data take together when that is more. A drive that passes the check
// must hold the whole install, because the stale removal deletes the earlier one first.
float RequiredFreeMegabytes(float editionMegabytes, uint64_t payloadBytes, uint64_t uninstallDataBytes);

// The same for this edition's figure, payload and uninstall data file.
float NeededFreeMegabytes();
