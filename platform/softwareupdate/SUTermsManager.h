#pragma once

#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The settings library's presenter of an update's terms and conditions: it
// shows them, when the update needs them, over a host the caller presents,
// and answers once whether the user agreed. Answers arrive on the main queue.
//
// Simulated: the device's terms are agreed at once unless a test holds the
// answers (setHoldsAnswers), then answers each presentation in turn.
class SUTermsManager final : public Object {
public:
    using Completion = std::function<void(bool agreed)>;

    // The device's manager (its simulation is shared); made on first use.
    static std::shared_ptr<SUTermsManager> sharedManager();

    SUTermsManager() = default;

    // `host` is what the terms are shown over; it must be given.
    void presentTermsIfNecessaryForUpdateOverHostShowLoadingUI(const std::string& descriptor,
                                                               const std::shared_ptr<Object>& host, bool showLoadingUI,
                                                               Completion completion);

    // --- Simulation
    void setHoldsAnswers(bool holds) { _holdsAnswers = holds; }
    // The descriptors of the presentations waiting for an answer, oldest first.
    std::vector<std::string> pendingDescriptors() const;
    // Answers the oldest waiting presentation; nothing when none waits.
    void answerPendingPresentation(bool agreed);

private:
    struct Presentation {
        std::string descriptor;
        Completion completion;
    };

    bool _holdsAnswers = false;
    std::vector<Presentation> _pending;
};
