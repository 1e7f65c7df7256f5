#pragma once

// One installer at a time on the machine: every run mode takes the same named mutex before it
// reports its start, and keeps it until the process ends. Two installs into one folder would
// otherwise remove and write each other's files.

// True when this process now holds the mutex, or when it cannot be made at all (then nothing
// is known of other installers and the run goes on as the only one); false when another
// installer holds it.
bool TakeSingleInstanceMutex();
