#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class CDPassLibrary;

// Told of the library's service going away and of the contactless
// interface leaving the screen; on the main queue.
class CDPassLibraryDelegate {
public:
    virtual ~CDPassLibraryDelegate() = default;
    virtual void passLibraryReceivedInterruption(CDPassLibrary& library) = 0;
    virtual void passLibraryContactlessInterfaceDidDismissFromSource(CDPassLibrary& library,
                                                                     std::int64_t source) = 0;
    // The removal of every pass of `passType` has come `progress` (0 to 1) of the way.
    virtual void passLibraryRemovingPassesOfTypeDidUpdateWithProgress(CDPassLibrary& /*library*/,
                                                                      std::int64_t /*passType*/,
                                                                      double /*progress*/) {}
    // The removal ended, with every pass gone or not.
    virtual void passLibraryRemovingPassesOfTypeDidFinishWithSuccess(CDPassLibrary& /*library*/,
                                                                     std::int64_t /*passType*/, bool /*success*/) {}
};

// The device's payment cards as the shell reaches them: whether the
// contactless payment interface can come up for the default card, bringing
// it up and down. The simulated device has a default card only when the
// simulation gives it one; the interface's dismissal by the user and the
// service's interruption are simulated too. Main thread only.
class CDPassLibrary final : public Object {
public:
    using PresentationCompletion = std::function<void(bool presented)>;
    // The type of payment passes.
    static constexpr std::int64_t kPassTypePayment = 1;

    CDPassLibrary();
    ~CDPassLibrary() override;

    // A default card exists.
    static bool canPresentContactlessInterfaceFromSource(std::int64_t source);
    static bool isPresentingContactlessInterface();
    // The pass the interface came up for, while it is up; none for the default card.
    static std::optional<std::string> presentedPassUniqueIdentifier();

    std::shared_ptr<CDPassLibraryDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<CDPassLibraryDelegate>& delegate) { _delegate = delegate; }

    // The completion runs later on the main queue, with whether it came up.
    void presentContactlessInterfaceForDefaultPassFromSourceCompletion(std::int64_t source,
                                                                       PresentationCompletion completion);
    // The same for the pass of `uniqueID` (the default card when none).
    void presentContactlessInterfaceForPassWithUniqueIdentifierFromSourceCompletion(
        const std::optional<std::string>& uniqueID, std::int64_t source, PresentationCompletion completion);
    void dismissContactlessInterface();

    // Whether the device holds passes of `passType`.
    bool hasPassesOfType(std::int64_t passType) const;
    bool isRemovingPassesOfType(std::int64_t passType) const;
    // Removes every pass of `passType`, one a second on the clock; the delegate
    // hears the progress after each and the end (on the main queue). A removal
    // already under way goes on: the call only adds this library's delegate to
    // those who hear of it. `reason` is kept for diagnostics.
    void removeAllPassesOfTypeWithDiagnosticReason(std::int64_t passType, const std::string& reason);

    // --- Simulation
    static void setHasDefaultPass(bool hasDefaultPass);
    // The user puts the interface away (every library's delegate hears it).
    static void simulateDismissFromSource(std::int64_t source);
    static void simulateInterruption();
    // The device holds `count` payment passes.
    static void setPaymentPassCount(int count);
    static int paymentPassCount();
    // While set, a removal never ends (a service that stopped answering).
    static void setPassRemovalStalls(bool stalls);

private:
    std::weak_ptr<CDPassLibraryDelegate> _delegate;
};
