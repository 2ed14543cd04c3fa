#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>

class CDPassLibrary;

// Told of the library's service going away and of the contactless
// interface leaving the screen; on the main queue.
class CDPassLibraryDelegate {
public:
    virtual ~CDPassLibraryDelegate() = default;
    virtual void passLibraryReceivedInterruption(CDPassLibrary& library) = 0;
    virtual void passLibraryContactlessInterfaceDidDismissFromSource(CDPassLibrary& library,
                                                                     std::int64_t source) = 0;
};

// The device's payment cards as the shell reaches them: whether the
// contactless payment interface can come up for the default card, bringing
// it up and down. The simulated device has a default card only when the
// simulation gives it one; the interface's dismissal by the user and the
// service's interruption are simulated too. Main thread only.
class CDPassLibrary final : public Object {
public:
    using PresentationCompletion = std::function<void(bool presented)>;

    CDPassLibrary();
    ~CDPassLibrary() override;

    // A default card exists.
    static bool canPresentContactlessInterfaceFromSource(std::int64_t source);
    static bool isPresentingContactlessInterface();

    std::shared_ptr<CDPassLibraryDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<CDPassLibraryDelegate>& delegate) { _delegate = delegate; }

    // The completion runs later on the main queue, with whether it came up.
    void presentContactlessInterfaceForDefaultPassFromSourceCompletion(std::int64_t source,
                                                                       PresentationCompletion completion);
    void dismissContactlessInterface();

    // --- Simulation
    static void setHasDefaultPass(bool hasDefaultPass);
    // The user puts the interface away (every library's delegate hears it).
    static void simulateDismissFromSource(std::int64_t source);
    static void simulateInterruption();

private:
    std::weak_ptr<CDPassLibraryDelegate> _delegate;
};
