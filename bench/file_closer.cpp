/*
 * Passes each file handle to a thread pool callback tied to one cleanup group, or closes it on the
 * spot when there is no group. Draining waits on that group, and the destructor drains before it
 * closes the group.
 */
#include "bench/file_closer.h"

FileCloser::FileCloser(bool offThread) : group_(offThread ? CreateThreadpoolCleanupGroup() : nullptr) {
    InitializeThreadpoolEnvironment(&environment_);
    if (group_) SetThreadpoolCallbackCleanupGroup(&environment_, group_, nullptr);
}

FileCloser::~FileCloser() {
    Drain();
    if (group_) CloseThreadpoolCleanupGroup(group_);
    DestroyThreadpoolEnvironment(&environment_);
}

void CALLBACK FileCloser::CloseOnPool(PTP_CALLBACK_INSTANCE, void* file) {
    const ScopedHandle owner(file);
}

void FileCloser::Close(ScopedHandle& file) {
    if (!group_ || !file.IsValid()) {
        file.Close();
        return;
    }
    // The owner lets go only once the submit has succeeded, so exactly one side closes the handle.
    if (TrySubmitThreadpoolCallback(CloseOnPool, file.Get(), &environment_)) {
        file.Release();
        return;
    }
    file.Close();
}

// Waits for every close submitted through the group; it takes new ones afterwards.
void FileCloser::Drain() {
    // FALSE lets callbacks still waiting run; cancelling them would leave their files open.
    if (group_) CloseThreadpoolCleanupGroupMembers(group_, FALSE, nullptr);
}
