#pragma once

// The wizard starts the install job at most once per process. The welcome window's fast install
// and the custom-install window's install button and Enter key run on two threads, and each can
// be asked again while a modal loop of its own runs (a message box, the progress window), so a
// request is taken only while no other is being checked and none has been started. Each window
// keeps its own directory and writes installDir only after its checks passed (Start); the
// custom-install window's back and browse take the request too, so they change nothing while
// the other window's check is open or the job runs, and no install starts under them.
class InstallRequest {
public:
    // Takes the request; Taken() is false when another one is being checked or has started.
    InstallRequest();
    // A request that was taken and not started lets later ones through again.
    ~InstallRequest();
    InstallRequest(const InstallRequest&) = delete;
    InstallRequest& operator=(const InstallRequest&) = delete;

    bool Taken() const { return taken_; }
    // The checks passed: from now on every further request is turned away.
    void Start();

private:
    bool taken_;
    bool started_ = false;
};

// True once an install has started: from then on only the install job writes installDir.
bool InstallHasStarted();
