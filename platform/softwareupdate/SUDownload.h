#pragma once

#include "foundation/Object.h"

#include <string>

// The progress phase of a download that fetches while it waits in a queue of
// the manager's server (it was asked for from another device).
inline constexpr const char* SUDownloadPhaseFetchingQueuedRemotely = "SUDownloadPhaseFetchingQueuedRemotely";

// What the software-update manager knows of how a download came about.
struct SUDownloadMetadata {
    bool isAutoDownload = false;      // the manager started it on its own
    int activeDownloadPolicyType = 0; // the policy the download runs under
};

// A download of one over-the-air update, as the software-update manager
// reports it.
class SUDownload final : public Object {
public:
    SUDownload(std::string descriptor, SUDownloadMetadata metadata, bool isDone = false);

    // The update being downloaded, by its product version and build.
    const std::string& descriptor() const { return _descriptor; }
    const SUDownloadMetadata& metadata() const { return _metadata; }
    bool isDone() const { return _isDone; }
    void setDone(bool done) { _isDone = done; }
    const std::string& progressPhase() const { return _progressPhase; }
    void setProgressPhase(std::string phase) { _progressPhase = std::move(phase); }

    std::string description() const override;

private:
    std::string _descriptor;
    SUDownloadMetadata _metadata;
    bool _isDone;
    std::string _progressPhase;
};
