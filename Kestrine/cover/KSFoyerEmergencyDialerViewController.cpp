/*
 * Runs a dialer controller while its view is up and turns the telephony state into behaviour for
 * the cover. Loading or appearing activates the controller, its completion adds the dialer's view
 * as a child and fades it in, and disappearing or destruction undoes the activation. Two
 * notifications and two direct calls lead to one update, which reads the telephony manager on the
 * main queue and stores two flags. Those flags feed the idle timer, the proximity mode and the
 * answer to the screen going off. The controller pointer marks activation: it is set while active
 * and null otherwise.
 */
#include "cover/KSFoyerEmergencyDialerViewController.h"

#include "base/KSShellServices.h"
#include "cover/KSFoyerAppearance.h"
#include "cover/KSFoyerComponent.h"
#include "workspace/KSFoyerBehavior.h"
#include "workspace/KSFoyerEvent.h"

#include "base/KSLog.h"
#include "telephony/KSTelephonyManager.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWChildViewControllers.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKView.h"

namespace {

constexpr double kFadeInDuration = 0.4;
constexpr std::int64_t kLegibilityStyle = 2;

const char* yesOrNo(bool value) { return value ? "YES" : "NO"; }

} // namespace

// Covers a view controller destroyed while still active. Nothing on this path may ask for the
// shared handle, which is already gone during destruction.
KSFoyerEmergencyDialerViewController::~KSFoyerEmergencyDialerViewController() { _deactivateEmergencyDialerController(); }

// MARK: - Participant answers

void KSFoyerEmergencyDialerViewController::aggregateBehavior(KSFoyerBehavior& behavior) {
    KSFoyerViewControllerBase::aggregateBehavior(behavior);
    // The two flags part when a call ends and leaves callback mode on: the call flag is false and
    // the mode flag true, so the idle timer stays at NoTimeout while proximity goes back to
    // Inherit.
    behavior.setIdleTimerDuration(_inEmergencyCallMode ? KSFoyerIdleTimerDuration::NoTimeout
                                                       : KSFoyerIdleTimerDuration::DeepInteraction);
    behavior.setIdleTimerMode(KSFoyerIdleTimerMode::Automatic);
    behavior.addRestrictedCapabilities(KSFoyerCapabilityVeska | KSFoyerCapabilityControlCenter |
                                       KSFoyerCapabilityNotificationCenter);
    behavior.setProximityDetectionMode(_inEmergencyCall ? KSFoyerProximityDetectionMode::FaceContact
                                                        : KSFoyerProximityDetectionMode::Inherit);
}

void KSFoyerEmergencyDialerViewController::aggregateAppearance(KSFoyerAppearance& appearance) {
    KSFoyerViewControllerBase::aggregateAppearance(appearance);
    appearance.setBackgroundColor(TKColor::whiteColor());
    appearance.setLegibilitySettings(std::make_shared<TKLegibilitySettings>(kLegibilityStyle, TKColor::blackColor()));
    // The date and the page content are published as hidden components, not merely left out, so
    // this participant states outright that they go.
    appearance.addComponent(KSFoyerComponent::dateView()->hidden(true)->priority(1));
    appearance.addComponent(KSFoyerComponent::pageContent()->hidden(true));
}

// MARK: - Events

void KSFoyerEmergencyDialerViewController::_dismissForEvent(const KSFoyerEvent& event) {
    KSLogFoyer().log("Dismissing emergency dialer for event: \"%{public}@\"",
                     std::string(KSFoyerEventTypeDescription(event.type())));
    dismiss();
}

bool KSFoyerEmergencyDialerViewController::handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) {
    switch (event->type()) {
    case KSFoyerEventType::HomeButton:
        _dismissForEvent(*event);
        // The press counts as handled either way; an event that cannot be consumed is also passed
        // to the base class, whose answer is dropped.
        if (!event->isConsumable()) {
            KSFoyerViewControllerBase::handleEvent(event);
        }
        return true;
    case KSFoyerEventType::ScreenOff:
        // The dialer stays up through callback mode as well as the call itself, and the base
        // class's answer is returned as it is.
        if (_inEmergencyCallMode) {
            KSLogFoyer().log("Ignoring dismiss from event \"%{public}@\" because we are in emergency call mode.",
                             std::string(KSFoyerEventTypeDescription(event->type())));
            return KSFoyerViewControllerBase::handleEvent(event);
        }
        _dismissForEvent(*event);
        // The base class still hears of the screen going off, but the answer is true because the
        // dialer was dismissed.
        KSFoyerViewControllerBase::handleEvent(event);
        return true;
    default:
        return KSFoyerViewControllerBase::handleEvent(event);
    }
}

void KSFoyerEmergencyDialerViewController::emergencyDialerWillDeactivateWithError(
    KSLockScreenEmergencyDialerController&, const std::optional<std::string>& error) {
    if (error) {
        KSLogFoyer().log("Emergency dialer controller requested dismissal due to error: %{public}@", *error);
    } else {
        KSLogFoyer().log("Emergency dialer controller requested dismissal");
    }
    // This asks for dismissal and leaves the controller in place; it is dropped later, when the
    // view has disappeared or this object is destroyed.
    dismiss();
}

// MARK: - The dialer controller

void KSFoyerEmergencyDialerViewController::_activateEmergencyDialerController() {
    // viewDidLoad and viewWillAppear both call here, so on the first showing the second call stops
    // at this test. After a disappearance the pointer is null and the next appearance activates
    // anew.
    if (_controller) {
        return;
    }
    KSLogFoyer().log("Activating emergency dialer controller...");
    _callCenter = KSShellServices::current().telephony().telephonyManager();
    const std::weak_ptr<KSFoyerEmergencyDialerViewController> weakSelf =
        sharedFromThis<KSFoyerEmergencyDialerViewController>();
    const auto center = NotificationCenter::defaultCenter();
    // Deactivation removes these observers by name, so the two lists of names must stay alike.
    for (const std::string_view name : {KSActiveCallStateChangedNotification, KSEmergencyCallbackModeChangedNotification}) {
        center->addObserver(weakSelf, std::string(name), nullptr, [weakSelf](const Notification& notification) {
            if (const auto self = weakSelf.lock()) {
                self->_updateEmergencyCallMode(&notification);
            }
        });
    }
    _controller = std::make_shared<KSLockScreenEmergencyDialerController>();
    _controller->setDelegate(sharedFromThis<KSFoyerEmergencyDialerViewController>());
    _controller->activateWithCompletion([weakSelf](bool success) {
        if (const auto self = weakSelf.lock()) {
            self->_activationCompleted(success);
        }
    });
    // The notifications tell of changes, so a call already under way is picked up by this first
    // read.
    _updateEmergencyCallMode(nullptr);
}

void KSFoyerEmergencyDialerViewController::_activationCompleted(bool success) {
    KSLogFoyer().log("Emergency dialer controller activation complete; success = %{public}@.", yesOrNo(success));
    // Deactivation may have come before the completion and left no controller; that case and a
    // controller without a view controller both end in dismissal. The success value is logged and
    // decides nothing.
    const auto dialer = _controller ? _controller->viewController() : nullptr;
    if (!dialer) {
        _deactivateEmergencyDialerController();
        dismiss();
        return;
    }
    const auto settings = SWAnimationSettings::settingsWithDurationTimingFunction(
        kFadeInDuration, SWTimingFunction::functionWithName(SWTimingFunctionName::EaseInEaseOut));
    // Set before the view is added, so that the fade starts from nothing.
    dialer->view()->setAlpha(0);
    const auto content = view();
    sw_addChildViewControllerAnimatedTransitionBlock(
        sharedFromThis<KSFoyerEmergencyDialerViewController>(), dialer, true,
        [dialer, content, settings](const std::function<void()>& completion) {
            dialer->view()->setFrame(content->bounds());
            dialer->view()->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
            content->addSubview(dialer->view());
            // The child transition is completed when the animation reports its end, whatever
            // result it reports.
            SWUIAnimationFactory::animateWithSettingsActionsCompletion(
                settings, [dialer] { dialer->view()->setAlpha(1); }, [completion](bool) { completion(); });
        });
    // Reads the call state again, since it may have changed while the controller was activating.
    _updateEmergencyCallMode(nullptr);
}

void KSFoyerEmergencyDialerViewController::_deactivateEmergencyDialerController() {
    if (!_controller) {
        return;
    }
    KSLogFoyer().log("Deactivating emergency dialer controller");
    // The controller is told to deactivate while the pointer still holds it; clearing the pointer
    // afterwards is what lets a later appearance activate again.
    _controller->deactivate();
    const auto center = NotificationCenter::defaultCenter();
    for (const std::string_view name : {KSActiveCallStateChangedNotification, KSEmergencyCallbackModeChangedNotification}) {
        center->removeObserver(this, name, nullptr);
    }
    _controller = nullptr;
    // Emptying the weak handle makes updates already waiting on the main queue stop at their null
    // test while the dialer stays inactive, so they cannot set the flags cleared below.
    _callCenter.reset();
    _inEmergencyCall = false;
    _inEmergencyCallMode = false;
}

void KSFoyerEmergencyDialerViewController::_updateEmergencyCallMode(const Notification* notification) {
    std::optional<std::string> name;
    if (notification) {
        // Copied now because the block below runs later, when the notification may no longer
        // exist.
        name = notification->name();
    }
    const std::weak_ptr<KSFoyerEmergencyDialerViewController> weakSelf =
        sharedFromThis<KSFoyerEmergencyDialerViewController>();
    // The state is read when the block runs, not when the notification came. After several
    // notifications in a row the first block can thus pick up the newest state, and the others
    // find nothing changed.
    DispatchQueue::main()->async([weakSelf, name] {
        const auto self = weakSelf.lock();
        const auto callCenter = self ? self->_callCenter.lock() : nullptr;
        if (!callCenter) {
            return;
        }
        if (name) {
            KSLogFoyer().info("Updating for notification: %@", *name);
        }
        const bool inCall = callCenter->isEmergencyCallActive();
        // An active call implies the mode, so the call flag is never true without the mode flag.
        const bool mode = inCall || callCenter->isEmergencyCallbackModeEnabled();
        if (inCall == self->_inEmergencyCall && mode == self->_inEmergencyCallMode) {
            return;
        }
        self->_inEmergencyCall = inCall;
        self->_inEmergencyCallMode = mode;
        KSLogFoyer().log("Now in emergency call mode: %{public}@; call active: %{public}@", yesOrNo(mode),
                         yesOrNo(inCall));
        // aggregateBehavior reads both flags, so a change takes hold when the behaviour is
        // rebuilt.
        self->rebuildBehavior();
    });
}

// MARK: - View life cycle

void KSFoyerEmergencyDialerViewController::viewDidLoad() {
    _activateEmergencyDialerController();
    KSFoyerViewControllerBase::viewDidLoad();
}

void KSFoyerEmergencyDialerViewController::viewWillAppear(bool animated) {
    KSFoyerViewControllerBase::viewWillAppear(animated);
    _activateEmergencyDialerController();
}

void KSFoyerEmergencyDialerViewController::viewDidDisappear(bool animated) {
    _deactivateEmergencyDialerController();
    KSFoyerViewControllerBase::viewDidDisappear(animated);
}
