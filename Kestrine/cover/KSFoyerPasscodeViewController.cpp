/*
 * Shows the passcode entry and turns what its lock view reports into unlock attempts. A typed
 * passcode or a reported fingerprint goes through one private method to the lock manager, whose
 * answer comes back to _attemptCompleted to reset the entry and set its status text. loadView
 * makes the lock view and background that the appearance callbacks and the transition use. What
 * viewWillAppear takes (auto-unlock switched off, an unlock-attempt assertion) is given back in
 * viewDidDisappear, and the destructor repeats this for an entry that never got there.
 */
#include "cover/KSFoyerPasscodeViewController.h"

#include "base/KSShellServices.h"
#include "cover/KSFoyerAppearance.h"
#include "cover/KSFoyerBackgroundView.h"
#include "cover/KSFoyerComponent.h"
#include "workspace/KSFoyerAction.h"
#include "workspace/KSFoyerBehavior.h"
#include "workspace/KSFoyerEvent.h"

#include "base/KSLog.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSUIPasscodeViewWithLockScreenStyle.h"
#include "lock/KSUserAuthenticationController.h"
#include "telephony/KSTelephonyManager.h"

#include "dispatch/DispatchQueue.h"
#include "kestrinefoundation/KSFAuthenticationAssertion.h"
#include "kestrinefoundation/KSFDeviceBlockTimer.h"
#include "kestrinefoundation/KSFLockOutStatusProvider.h"
#include "kestrineservices/KSSDisplayLayoutElement.h"
#include "kestrineuiservices/KSUICommon.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKApplicationPerformanceTests.h"
#include "toolkit/TKLayerTransaction.h"

#include <cmath>
#include <optional>
#include <string>

namespace {

// Turning the override on and off passes this same string, so both calls concern one override.
constexpr const char* kTransientAppearanceReason = "FoyerTransientPasscodeAppearanceTransition";
constexpr long kFullGraphicsQuality = 100;
// The performance test of the entry's animated arrival and departure.
constexpr const char* kPerformanceTestName = "FoyerPasscode";
constexpr const char* kPresentedSubTest = "FoyerPasscodePresented";
constexpr const char* kDismissedSubTest = "FoyerPasscodeDismissed";

// A span starts once the frame that begins it has been committed.
void startSubTestAfterCommit(const char* subTest) {
    // The handler captures just the pointer and runs later, so subTest must outlive this call. The
    // callers pass string constants, which do; a name built on the caller's stack would dangle.
    TKLayerTransaction::addCommitHandler([subTest] {
        TKApplicationPerformanceTests::sharedInstance()->startedSubTestForTest(subTest, kPerformanceTestName);
    });
}

// Unlike the start, the end is reported at once and does not wait for a commit.
void finishSubTest(const char* subTest) {
    TKApplicationPerformanceTests::sharedInstance()->finishedSubTestForTest(subTest, kPerformanceTestName);
}

// What the entry says after a wrong passcode: that it was wrong and, when
// one more wrong one would block the device, for how long.
std::string failedPasscodeWarning(const std::shared_ptr<KSFLockOutStatusProvider>& lockOut) {
    // The count is read after the failed attempt was answered, and one is added to ask about the
    // next wrong entry: with 4 failures the question is about the 5th. Without a provider the
    // count is 0.
    const int failed = lockOut ? lockOut->failedAttemptCount() : 0;
    const std::optional<TimeInterval> block = KSFDeviceBlockTimer::blockDurationAfterFailedAttempts(failed + 1);
    if (!block) {
        return {};
    }
    // A negative duration stands for a block without an end. It must be caught before the division
    // below: -1 would round to 0 and read as "0 minutes".
    if (*block < 0) {
        return "One more disables this device.";
    }
    // Seconds become the nearest whole minute: 300 gives "5 minutes.", 60 gives "1 minute.".
    const long minutes = std::lround(*block / 60);
    return "One more locks this device for " + std::to_string(minutes) +
           (minutes == 1 ? " minute." : " minutes.");
}

} // namespace

KSFoyerPasscodeViewController::KSFoyerPasscodeViewController(std::uint64_t options) : _options(options) {}

// Covers an entry destroyed while still on screen. Each step copes with nothing having been taken:
// an empty reason, null assertions and a lock view that was never loaded are skipped, so running
// after viewDidDisappear does no harm.
KSFoyerPasscodeViewController::~KSFoyerPasscodeViewController() {
    if (KSShellServices::current().lock().lockScreenManagerIfExists()) {
        _setBiometricAutoUnlockingDisabled(false);
    }
    _invalidateAssertions();
    _setTesselEnabledForTransientAppearanceTransition(false);
}

// MARK: - Participant answers

std::int64_t KSFoyerPasscodeViewController::presentationTransition() const {
    return KSUIGraphicsQuality() == kFullGraphicsQuality ? 1 : 0;
}

std::optional<std::string> KSFoyerPasscodeViewController::displayLayoutElementIdentifier() const {
    return std::string(KSSDisplayLayoutElementPasscodeIdentifier);
}

void KSFoyerPasscodeViewController::aggregateBehavior(KSFoyerBehavior& behavior) {
    // The base goes first, so that the values set below are the ones that stay.
    KSFoyerViewControllerBase::aggregateBehavior(behavior);
    behavior.setIdleTimerDuration(KSFoyerIdleTimerDuration::PasscodeEntry);
    behavior.setIdleTimerMode(KSFoyerIdleTimerMode::Manual);
    behavior.setIdleWarnMode(KSFoyerIdleWarnMode::Disabled);
    behavior.setRestrictedCapabilities(KSFoyerCapabilityControlCenter | KSFoyerCapabilityNotificationCenter);
}

void KSFoyerPasscodeViewController::aggregateAppearance(KSFoyerAppearance& appearance) {
    KSFoyerViewControllerBase::aggregateAppearance(appearance);
    appearance.addComponent(KSFoyerComponent::statusBar()->hidden(false)->flag(SWSettingFlagNo)->priority(1));
    appearance.setBackgroundStyle(KSFoyerBackgroundStyle::Inherit);
    // The background is inherited, but legibility is worked out for a dark one, so the text
    // settings do not depend on what the cover currently shows behind the entry.
    appearance.setLegibilitySettings(KSFoyerLegibilitySettingsForBackgroundStyle(KSFoyerBackgroundStyle::Dark));
}

bool KSFoyerPasscodeViewController::handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) {
    // Both conditions are needed to stop here: an event that the base handled but that is not
    // consumable still goes on to the lock view below.
    if (KSFoyerViewControllerBase::handleEvent(event) && event->isConsumable()) {
        return true;
    }
    // Events can arrive before the view is loaded, when there is no lock view to tell; loadView
    // starts it with the screen on.
    if (_passcodeLockView && event->type() == KSFoyerEventType::ScreenOff) {
        _passcodeLockView->setScreenOn(false);
    } else if (_passcodeLockView && event->type() == KSFoyerEventType::ScreenOn) {
        _passcodeLockView->setScreenOn(true);
    }
    return false;
}

void KSFoyerPasscodeViewController::performCustomTransitionToVisibleWithAnimationSettingsCompletion(
    bool visible, const std::shared_ptr<const SWAnimationSettings>& settings, Completion completion) {
    // Called for its effect, with the result dropped: loadView makes the lock view and the
    // background, and both are used below without a null check.
    view();
    if (visible) {
        // The starting values are set outside the animation. loadView leaves the background at
        // BlurOnly, which is also the end value, so without this step the blur would have nothing
        // to animate. Hiding starts from whatever is current.
        _passcodeLockView->setAlpha(0);
        _backgroundView->setBackgroundStyle(KSFoyerBackgroundStyle::Default);
    }
    // The animation holds the two views themselves and not the controller, so it can run on when
    // the controller is released.
    const auto lockView = _passcodeLockView;
    const auto background = _backgroundView;
    SWUIAnimationFactory::animateWithSettingsActionsCompletion(
        settings,
        [lockView, background, visible] {
            lockView->setAlpha(visible ? 1 : 0);
            background->setBackgroundStyle(visible ? KSFoyerBackgroundStyle::BlurOnly : KSFoyerBackgroundStyle::Default);
        },
        [completion = std::move(completion)](bool) {
            // The animation's own flag is ignored: the caller's completion runs for either value,
            // and may be null.
            if (completion) {
                completion();
            }
        });
}

// MARK: - The entry

void KSFoyerPasscodeViewController::passcodeLockViewPasscodeDidChange(KSUIPasscodeLockView& view) {
    const auto authentication = KSUserAuthenticationController::sharedInstance();
    // Only emptiness counts. Typing the first digit notes a beginning, each further digit notes it
    // again, and deleting the last one notes a cancel.
    if (!view.passcode().empty()) {
        authentication->notePasscodeEntryBegan();
    } else {
        authentication->notePasscodeEntryCancelled();
    }
    sendAction(KSFoyerAction::actionWithType(KSFoyerActionType::SignificantUserInteraction));
}

void KSFoyerPasscodeViewController::passcodeLockViewPasscodeEntered(KSUIPasscodeLockView&) {
    _passcodeLockViewPasscodeEnteredViaTessel(false);
}

void KSFoyerPasscodeViewController::passcodeLockViewPasscodeEnteredViaTessel(KSUIPasscodeLockView&) {
    _passcodeLockViewPasscodeEnteredViaTessel(true);
}

void KSFoyerPasscodeViewController::passcodeLockViewCancelButtonPressed(KSUIPasscodeLockView&) {
    sendAction(KSFoyerAction::actionWithType(KSFoyerActionType::SignificantUserInteraction));
    // The delegate hears of the cancel before dismissal starts. An attempt already running is not
    // stopped: its answer still reaches _attemptCompleted if the controller is alive by then.
    if (const auto delegate = _delegate.lock()) {
        delegate->passcodeViewControllerDidCancelPasscodeEntry(*this);
    }
    dismiss();
}

void KSFoyerPasscodeViewController::passcodeLockViewEmergencyCallButtonPressed(KSUIPasscodeLockView&) {
    sendAction(KSFoyerAction::actionWithType(KSFoyerActionType::EmergencyDialer));
}

// One attempt per entry: the lock manager judges it (the typed passcode,
// or the fingerprint through the device's matcher) and unlocks on success;
// nothing here authenticates on its own.
void KSFoyerPasscodeViewController::_passcodeLockViewPasscodeEnteredViaTessel(bool viaTessel) {
    // The flag stays set until _attemptCompleted clears it, so a fingerprint's wait before its
    // attempt counts as running too, and a passcode typed in that time is dropped.
    if (_attemptingUnlock) {
        return;
    }
    if (const auto delegate = _delegate.lock()) {
        delegate->passcodeViewControllerDidBeginPasscodeEntry(*this);
    }
    // Set before the manager is asked: if it answers within the call, _attemptCompleted has
    // already cleared the flag, and setting it afterwards would block later entries.
    _attemptingUnlock = true;
    // The pending attempt must not keep the controller alive; if it is gone when the answer comes,
    // the answer is dropped.
    const std::weak_ptr<KSFoyerPasscodeViewController> weakSelf = sharedFromThis<KSFoyerPasscodeViewController>();
    const std::shared_ptr<KSLockScreenManager> manager = KSShellServices::current().lock().lockScreenManager();
    const std::weak_ptr<KSLockScreenManager> weakManager = manager;
    auto completion = [weakSelf, weakManager](bool success) {
        const auto self = weakSelf.lock();
        const auto manager = weakManager.lock();
        if (self) {
            // The lock-out controller is fetched only now, so that the failure count is read after
            // the manager's answer.
            self->_attemptCompleted(success, manager ? manager->_lockOutController() : nullptr);
        }
    };
    if (!viaTessel) {
        manager->attemptUnlockWithPasscodeCompletion(_passcodeLockView->passcode(), std::move(completion));
        return;
    }
    // The passcode path above asks at once, this one after kTesselAttemptDelay. The lambda is
    // mutable because the stored completion is moved out of it into the manager's call.
    DispatchQueue::main()->after(kTesselAttemptDelay, [weakManager, completion = std::move(completion)]() mutable {
        if (const auto manager = weakManager.lock()) {
            manager->attemptUnlockWithTesselCompletion(std::move(completion));
        }
    });
}

void KSFoyerPasscodeViewController::_attemptCompleted(bool success,
                                                      const std::shared_ptr<KSFLockOutStatusProvider>& lockOut) {
    // The delegate comes first, while the passcode is still in the entry and isAttemptingUnlock()
    // is still true, so an entry made from inside this callback is dropped.
    if (const auto delegate = _delegate.lock()) {
        delegate->passcodeViewControllerDidCompletePasscodeEntry(*this, success);
    }
    if (success) {
        // A second success keeps the assertion already held; _invalidateAssertions ends it.
        if (!_sustainAuthenticationAssertion) {
            _sustainAuthenticationAssertion = std::make_shared<KSFAuthenticationAssertion>(
                "FoyerSustainUnlock", KSFAuthenticationAssertion::SustainAuthentication,
                KSUserAuthenticationController::sharedInstance());
        }
        _passcodeLockView->reset();
        _passcodeLockView->setStatusTitleSubtitle({}, {});
    } else {
        _passcodeLockView->setStatusTitleSubtitle(kWrongPasscodeText, failedPasscodeWarning(lockOut));
        _passcodeLockView->resetForFailedPasscode();
    }
    // Cleared last, so that nothing the resets above set off can begin another attempt.
    _attemptingUnlock = false;
}

void KSFoyerPasscodeViewController::_setTesselEnabledForTransientAppearanceTransition(bool enabled) {
    // There is no lock view before loadView, as when the destructor runs for an entry that was
    // never shown.
    if (_passcodeLockView) {
        _passcodeLockView->overrideBiometricMatchingEnabledForReason(enabled, kTransientAppearanceReason);
    }
}

void KSFoyerPasscodeViewController::_setBiometricAutoUnlockingDisabled(bool disabled) {
    // An empty reason means viewWillAppear has not run yet, so nothing was switched off under it.
    if (_autoUnlockReason.empty()) {
        return;
    }
    if (const auto manager = KSShellServices::current().lock().lockScreenManagerIfExists()) {
        manager->setBiometricAutoUnlockingDisabledForReason(disabled, _autoUnlockReason);
    }
}

void KSFoyerPasscodeViewController::_invalidateAssertions() {
    // The loop goes over the members' addresses, so the members themselves become null. That lets
    // the next viewWillAppear take a new assertion and makes a repeated call do nothing.
    for (auto* assertion : {&_sustainGracePeriodAssertion, &_sustainAuthenticationAssertion}) {
        if (*assertion) {
            (*assertion)->invalidate();
            *assertion = nullptr;
        }
    }
}

// MARK: - View life cycle

void KSFoyerPasscodeViewController::loadView() {
    KSFoyerViewControllerBase::loadView();
    _passcodeLockView = KSUIPasscodeLockViewFactory::passcodeLockViewForUsersCurrentStyle();
    KSUIPasscodeViewWithLockScreenStyle::applyLockScreenStyleToPasscodeView(*_passcodeLockView);
    const auto authentication = KSUserAuthenticationController::sharedInstance();
    const auto telephony = KSShellServices::current().telephony().telephonyManagerIfExists();
    // Three things must hold: the option bit is clear, a telephony manager exists, and it supports
    // emergency calls. Options 0 passes the first test, options 1 hides the button whatever the
    // telephony says.
    _passcodeLockView->setShowsEmergencyCallButton((_options & KSFoyerPasscodeOptionHideEmergencyCallButton) == 0 &&
                                                   telephony && telephony->emergencyCallSupported());
    _passcodeLockView->noteDeviceHasBeenUnlockedOnceSinceBoot(authentication->hasAuthenticatedAtLeastOnceSinceBoot());
    _passcodeLockView->setScreenOn(true);
    // Needs the controller to be owned by a shared pointer already, so this could not be done in
    // the constructor.
    _passcodeLockView->setDelegate(sharedFromThis<KSFoyerPasscodeViewController>());
    const auto root = view();
    const auto resizing = TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight;
    _passcodeLockView->setFrame(root->bounds());
    _passcodeLockView->setAutoresizingMask(resizing);
    root->addSubview(_passcodeLockView);
    _backgroundView = KSFoyerBackgroundView::withFrame(root->bounds());
    _backgroundView->setAutoresizingMask(resizing);
    _backgroundView->setBackgroundStyle(KSFoyerBackgroundStyle::BlurOnly);
    root->addSubview(_backgroundView);
    // The background was added last and would cover the lock view without this.
    root->sendSubviewToBack(_backgroundView);
}

void KSFoyerPasscodeViewController::viewDidLoad() {
    // The role has an effect elsewhere: KSFoyerPluginViewController::updateForPresentation makes
    // its view transparent while the presentation it gets has a Content region.
    registerViewForRole(view(), KSFoyerRegionRole::Content);
    KSFoyerViewControllerBase::viewDidLoad();
}

void KSFoyerPasscodeViewController::viewWillAppear(bool animated) {
    KSFoyerViewControllerBase::viewWillAppear(animated);
    _setTesselEnabledForTransientAppearanceTransition(true);
    // Must come before the next call, which does nothing while the reason is empty.
    if (_autoUnlockReason.empty()) {
        _autoUnlockReason = appearanceIdentifier();
    }
    _setBiometricAutoUnlockingDisabled(true);
    // Appearing again before viewDidDisappear has run keeps the assertion already held.
    if (!_sustainGracePeriodAssertion) {
        _sustainGracePeriodAssertion = std::make_shared<KSFAuthenticationAssertion>(
            "FoyerAttemptUnlock", KSFAuthenticationAssertion::UnlockAttempt,
            KSUserAuthenticationController::sharedInstance());
    }
    // Started and finished under the same condition, here and in viewDidAppear, so that each span
    // has both ends.
    if (animated) startSubTestAfterCommit(kPresentedSubTest);
}

void KSFoyerPasscodeViewController::viewDidAppear(bool animated) {
    // Finished before the remaining work, which is thereby left out of the measured span.
    if (animated) finishSubTest(kPresentedSubTest);
    KSFoyerViewControllerBase::viewDidAppear(animated);
    sendAction(KSFoyerAction::actionWithType(KSFoyerActionType::ResetIdleTimer));
    _passcodeLockView->becomeFirstResponder();
    _setTesselEnabledForTransientAppearanceTransition(false);
}

void KSFoyerPasscodeViewController::viewWillDisappear(bool animated) {
    KSFoyerViewControllerBase::viewWillDisappear(animated);
    if (animated) startSubTestAfterCommit(kDismissedSubTest);
    if (const auto manager = KSShellServices::current().lock().lockScreenManagerIfExists()) {
        manager->setPasscodeVisibleAnimated(false, animated);
    }
    // viewDidAppear normally ends the override; this ends it for an appearance cut short before
    // that.
    _setTesselEnabledForTransientAppearanceTransition(false);
}

void KSFoyerPasscodeViewController::viewDidDisappear(bool animated) {
    if (animated) finishSubTest(kDismissedSubTest);
    KSFoyerViewControllerBase::viewDidDisappear(animated);
    // Given back here and not in viewWillDisappear, so auto-unlock stays off and the assertions
    // stay held until the entry has left the screen.
    _setBiometricAutoUnlockingDisabled(false);
    _invalidateAssertions();
    _passcodeLockView->resignFirstResponder();
    _setTesselEnabledForTransientAppearanceTransition(false);
}
