#pragma once

#include <windows.h>

// Owner of a file handle that can hand it on (to the closer below).
class BenchFile {
public:
    BenchFile() = default;
    ~BenchFile() { Close(); }
    BenchFile(const BenchFile&) = delete;
    BenchFile& operator=(const BenchFile&) = delete;

    bool IsValid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE Get() const { return handle_; }
    void Reset(HANDLE handle) {
        Close();
        handle_ = handle;
    }
    HANDLE Release() {
        HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return handle;
    }
    void Close() {
        if (IsValid()) CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// Closes written files away from the thread that writes them: closing is a round trip to the
// file system, and on Windows on-access scanners do their work when a file is closed. The closes
// run on the process's system thread pool, whose threads Windows owns, so no thread of the
// program's own is started for them.
class FileCloser {
public:
    // With offThread false every file is closed at once, on the caller's thread.
    explicit FileCloser(bool offThread);
    // Returns only when every file handed over is closed.
    ~FileCloser();
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;

    // Takes the file from its owner; closed at once when it cannot be handed to the pool.
    void Close(BenchFile& file);
    // Returns when every file handed over so far is closed.
    void Drain();

private:
    static void CALLBACK CloseOnPool(PTP_CALLBACK_INSTANCE instance, void* file);

    PTP_CLEANUP_GROUP group_;
    TP_CALLBACK_ENVIRON environment_;
};
