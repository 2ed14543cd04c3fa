#pragma once

#include "foundation/Object.h"

#include <memory>
#include <optional>
#include <string>

// The erasure service, simulated: the user's data on the simulated device is
// the home folder's "Library" and "Media". Erasing removes both; the device
// is left unusable by a "Bricked" mark in the home folder besides. Each call
// is remembered for diagnostics and tests. Main thread only.
class KSFObliterationController final : public Object {
public:
    struct Request {
        bool wipeAndBrick = false;
        bool showingProgress = false;
        bool skipDataObliteration = false;
        bool eraseDataPlan = false;
        std::string reason;
    };

    static std::shared_ptr<KSFObliterationController> sharedInstance();

    // An erase is about to be asked for (the start is noted before the shell
    // brings itself down for it).
    void markObliterationStart() { _obliterationStarted = true; }
    bool obliterationStarted() const { return _obliterationStarted; }

    // Erases the user's data (unless `skipDataObliteration`) and, when
    // `eraseDataPlan`, the cellular data plan. Returns when done.
    void obliterateDataPartitionShowingProgressSkipDataObliterationEraseDataPlanReason(
        bool showingProgress, bool skipDataObliteration, bool eraseDataPlan, const std::string& reason);
    // Erases the user's data and leaves the device unusable.
    void wipeAndBrickShowingProgressReason(bool showingProgress, const std::string& reason);

    const std::optional<Request>& lastRequest() const { return _lastRequest; }
    // The name of the mark a wipe and brick leaves in the home folder.
    static constexpr const char* kBrickedMarkName = "Bricked";

private:
    static void _eraseUserData();

    bool _obliterationStarted = false;
    std::optional<Request> _lastRequest;
};
