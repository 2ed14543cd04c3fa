#pragma once

#include "workspace/KSTransaction.h"

#include <memory>

class KSCorvidScreenController;

// Waits until the car's now playing is really active, and fails with
// "Timed out" when it is not within the timeout. Main queue only; the
// answer may come from any queue.
class KSWaitForCarNowPlayingActiveTransaction final : public KSTransaction {
public:
    static constexpr const char* kMilestone = "SWNowPlayingActivationMilestone";
    static constexpr double kDefaultTimeout = 10;

    // A timeout of 0 or less waits kDefaultTimeout seconds.
    KSWaitForCarNowPlayingActiveTransaction(std::shared_ptr<KSCorvidScreenController> screenController,
                                            double timeout);

    double timeout() const { return _timeout; }

protected:
    void _begin() override;

private:
    const std::shared_ptr<KSCorvidScreenController> _screenController;
    const double _timeout;
};
