/*
 * One process-wide atomic state, shared by all requests, goes from idle to checking to started,
 * and back to idle when a taken request ends unstarted.
 */
#include "wizard/install_request.h"

#include <atomic>

namespace {

enum class RequestState { kIdle, kChecking, kStarted };

std::atomic<RequestState> gRequestState{RequestState::kIdle};

}  // namespace

InstallRequest::InstallRequest() {
    RequestState idle = RequestState::kIdle;
    // Test and change are one atomic step, so of two threads asking together only one finds the
    // state idle.
    taken_ = gRequestState.compare_exchange_strong(idle, RequestState::kChecking);
}

InstallRequest::~InstallRequest() {
    // A request that was not taken leaves the state alone, because it belongs to another.
    if (taken_ && !started_) gRequestState.store(RequestState::kIdle);
}

void InstallRequest::Start() {
    if (!taken_) return;
    started_ = true;
    gRequestState.store(RequestState::kStarted);
}

bool InstallHasStarted() { return gRequestState.load() == RequestState::kStarted; }
