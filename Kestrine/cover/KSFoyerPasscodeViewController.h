#pragma once

#include "cover/KSFoyerViewControllerBase.h"

#include "kestrineuiservices/KSUIPasscodeLockView.h"

#include <cstdint>
#include <memory>
#include <string>

class KSFAuthenticationAssertion;
class KSFLockOutStatusProvider;
class KSFoyerBackgroundView;
class KSFoyerPasscodeViewController;

// Told of the passcode entry's attempts, in this order, and of cancelling.
class KSFoyerPasscodeViewControllerDelegate {
public:
    virtual ~KSFoyerPasscodeViewControllerDelegate() = default;
    virtual void passcodeViewControllerDidBeginPasscodeEntry(KSFoyerPasscodeViewController& controller) = 0;
    virtual void passcodeViewControllerDidCompletePasscodeEntry(KSFoyerPasscodeViewController& controller,
                                                                bool success) = 0;
    virtual void passcodeViewControllerDidCancelPasscodeEntry(KSFoyerPasscodeViewController& controller) = 0;
};

// Never show the emergency-call button.
constexpr std::uint64_t KSFoyerPasscodeOptionHideEmergencyCallButton = 1;

// The passcode entry on the cover, presented in the root controller's modal
// layer. A passcode typed into the entry, or a fingerprint match that the
// entry reports, becomes exactly one unlock attempt of the lock manager,
// which judges it and unlocks on success; the entry is reset after the
// answer (with its failure shake when it failed). One attempt runs at a
// time: an entry meanwhile is dropped. While on screen the content keeps
// fingerprint auto-unlock off under its own reason, holds an unlock-attempt
// assertion and, after a success, an assertion that keeps the user
// authenticated. Main thread only.
class KSFoyerPasscodeViewController : public KSFoyerViewControllerBase, public KSUIPasscodeLockViewDelegate {
public:
    static constexpr const char* kFoyerIdentifier = "KSFoyerPasscodeViewController";
    // A fingerprint attempt waits this long before it is made.
    static constexpr double kTesselAttemptDelay = 0.2;
    // The line over the dots after a wrong passcode, until the next attempt
    // succeeds; a warning under it when one more would block the device.
    static constexpr const char* kWrongPasscodeText = "Wrong Passcode";

    explicit KSFoyerPasscodeViewController(std::uint64_t options = 0);
    ~KSFoyerPasscodeViewController() override;

    std::uint64_t options() const { return _options; }
    void setDelegate(const std::shared_ptr<KSFoyerPasscodeViewControllerDelegate>& delegate) { _delegate = delegate; }
    const std::shared_ptr<KSUIPasscodeLockView>& passcodeLockView() const { return _passcodeLockView; }
    const std::shared_ptr<KSFoyerBackgroundView>& backgroundView() const { return _backgroundView; }
    bool isAttemptingUnlock() const { return _attemptingUnlock; }
    const std::shared_ptr<KSFAuthenticationAssertion>& sustainGracePeriodAssertion() const {
        return _sustainGracePeriodAssertion;
    }
    const std::shared_ptr<KSFAuthenticationAssertion>& sustainAuthenticationAssertion() const {
        return _sustainAuthenticationAssertion;
    }

    // --- Participant answers
    std::int64_t presentationStyle() const override { return 2; }
    std::int64_t presentationType() const override { return 2; }
    std::int64_t presentationPriority() const override { return 550; }
    // Its own transition at full graphics quality, else the container's fade.
    std::int64_t presentationTransition() const override;
    std::optional<std::string> displayLayoutElementIdentifier() const override;
    void aggregateBehavior(KSFoyerBehavior& behavior) override;
    void aggregateAppearance(KSFoyerAppearance& appearance) override;
    // Screen on and off reach the entry; the answer is then false.
    bool handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) override;
    void performCustomTransitionToVisibleWithAnimationSettingsCompletion(
        bool visible, const std::shared_ptr<const SWAnimationSettings>& settings, Completion completion) override;

    // --- KSUIPasscodeLockViewDelegate
    void passcodeLockViewPasscodeDidChange(KSUIPasscodeLockView& view) override;
    void passcodeLockViewPasscodeEntered(KSUIPasscodeLockView& view) override;
    void passcodeLockViewPasscodeEnteredViaTessel(KSUIPasscodeLockView& view) override;
    void passcodeLockViewCancelButtonPressed(KSUIPasscodeLockView& view) override;
    void passcodeLockViewEmergencyCallButtonPressed(KSUIPasscodeLockView& view) override;

    // --- TKViewController
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void _passcodeLockViewPasscodeEnteredViaTessel(bool viaTessel);
    // `lockOut` counts the wrong passcodes (none: the lock manager is gone).
    void _attemptCompleted(bool success, const std::shared_ptr<KSFLockOutStatusProvider>& lockOut);
    void _setTesselEnabledForTransientAppearanceTransition(bool enabled);
    void _setBiometricAutoUnlockingDisabled(bool disabled);
    void _invalidateAssertions();

    bool _attemptingUnlock = false;
    std::shared_ptr<KSFAuthenticationAssertion> _sustainGracePeriodAssertion;
    std::shared_ptr<KSFAuthenticationAssertion> _sustainAuthenticationAssertion;
    std::uint64_t _options = 0;
    std::shared_ptr<KSUIPasscodeLockView> _passcodeLockView;
    std::shared_ptr<KSFoyerBackgroundView> _backgroundView;
    std::weak_ptr<KSFoyerPasscodeViewControllerDelegate> _delegate;
    // The reason under which auto-unlock was switched off, taken once (the
    // appearance identifier is not readable any more while the content is destroyed).
    std::string _autoUnlockReason;
};
