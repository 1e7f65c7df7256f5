#pragma once

#include <windows.h>

#include "base/handles.h"

// Closes written files away from the thread that writes them: closing is a round trip to the
// file system, and on Windows on-access scanners do their work when a file is closed. The closes
// run on the process's system thread pool, whose threads Windows owns, so no thread of the
// program's own is started for them.
class FileCloser : NonCopyable {
public:
    // With offThread false every file is closed at once, on the caller's thread.
    explicit FileCloser(bool offThread);
    // Returns only when every file handed over is closed.
    ~FileCloser();

    // Takes the file from its owner; closed at once when it cannot be handed to the pool.
    void Close(ScopedHandle& file);
    // Returns when every file handed over so far is closed.
    void Drain();

private:
    static void CALLBACK CloseOnPool(PTP_CALLBACK_INSTANCE instance, void* file);

    PTP_CLEANUP_GROUP group_;
    TP_CALLBACK_ENVIRON environment_;
};
