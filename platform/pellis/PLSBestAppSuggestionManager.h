#pragma once

#include "pellis/PLSBestAppSuggestion.h"

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <vector>

// Hears the offer that is best now; none when the offers were withdrawn. On
// the main queue.
class PLSBestAppSuggestionManagerDelegate {
public:
    virtual ~PLSBestAppSuggestionManagerDelegate() = default;
    virtual void bestAppSuggestionChanged(const std::shared_ptr<const PLSBestAppSuggestion>& suggestion) = 0;
};

// One listener's view of the activities offered by the owner's other
// devices. While it listens it hears the best offer whenever that changes
// (and the one standing when it starts); it reports back what became of an
// offer. Main thread only.
class PLSBestAppSuggestionManager final : public Object {
public:
    // What the listener said became of an offer.
    struct Feedback {
        enum class Kind { Launched, Cancelled, PayloadFetch };
        Kind kind;
        std::shared_ptr<const PLSBestAppSuggestion> suggestion;
        std::uint64_t interactionType = 0;
    };

    PLSBestAppSuggestionManager() = default;
    ~PLSBestAppSuggestionManager() override;

    void setDelegate(const std::shared_ptr<PLSBestAppSuggestionManagerDelegate>& delegate) { _delegate = delegate; }
    void startListeningForBestAppSuggestions();
    void stopListeningForBestAppSuggestions();
    bool isListening() const { return _listening; }

    void queueFetchOfPayloadForBestAppSuggestion(const std::shared_ptr<const PLSBestAppSuggestion>& suggestion);
    void bestAppSuggestionWasLaunchedWithInteractionType(const std::shared_ptr<const PLSBestAppSuggestion>& suggestion,
                                                         std::uint64_t interactionType);
    void bestAppSuggestionLaunchWasCancelled(const std::shared_ptr<const PLSBestAppSuggestion>& suggestion);
    // Every report, oldest first.
    const std::vector<Feedback>& feedback() const { return _feedback; }

    // Simulation: another device offers this activity (none withdraws every
    // offer); every manager that listens hears it on the main queue.
    static void offerBestAppSuggestion(std::shared_ptr<const PLSBestAppSuggestion> suggestion);
    static std::shared_ptr<const PLSBestAppSuggestion> offeredBestAppSuggestion();

private:
    void _tell(const std::shared_ptr<const PLSBestAppSuggestion>& suggestion);

    std::weak_ptr<PLSBestAppSuggestionManagerDelegate> _delegate;
    bool _listening = false;
    std::vector<Feedback> _feedback;
};
