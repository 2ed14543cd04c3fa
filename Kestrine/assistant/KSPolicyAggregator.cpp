/*
 * Answers whether the shell may offer a capability or run a workspace transition right now, by
 * combining setup, session, lock, telephony, alert and management state. One dispatcher picks a
 * check per capability; a check returns a bool and, on refusal, writes a reason into the caller's
 * optional string. Answers are worked out afresh on each call, apart from a demo flag, the camera
 * capability and the collaborators, which are kept in members. A change of effective management
 * settings is passed on as the aggregator's own notification. The constructor and both public
 * questions assert the main thread, so the cached members need no lock.
 */
#include "assistant/KSPolicyAggregator.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertItemsController.h"
#include "alerts/KSModalAlertPresentationCoordinator.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationRestrictionController.h"
#include "assistant/KSAssistantController.h"
#include "assistant/KSCommandTabController.h"
#include "assistant/KSVoiceDisabledBundles.h"
#include "base/KSDefaults.h"
#include "base/KSShellServices.h"
#include "lock/KSDeviceLockOutController.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "lock/KSLockStateAggregator.h"
#include "lock/KSUserAuthenticationController.h"
#include "telephony/KSConferenceManager.h"
#include "telephony/KSInCallAlertManager.h"
#include "telephony/KSTelephonyManager.h"
#include "update/KSSetupManager.h"
#include "update/KSUserSessionController.h"
#include "workspace/KSDeviceAccessHost.h"
#include "workspace/KSFoyerBehavior.h"
#include "workspace/KSFoyerOutsidePartyRegistry.h"
#include "workspace/KSPresentationHost.h"
#include "workspace/KSRestartHost.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSWorkspaceHomeFunctions.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "controlcenterui/CCUIControlCenterDefaults.h"
#include "deviceinfo/DeviceInfo.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "kestrinefoundation/KSApplicationDefaults.h"
#include "kestrinefoundation/KSDemoDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSLockScreenDefaults.h"
#include "praxwarden/PWProfileConnection.h"
#include "welkin/WKSDisplay.h"

#include <fmt/format.h>

#include <type_traits>

namespace {

constexpr std::string_view kStillCameraCapability = "still-camera";
constexpr std::string_view kVoiceControlCapability = "voice-control";
constexpr std::string_view kCameraBundleIdentifier = "com.orvane.camera";

constexpr std::string_view kLostModeReason = "Device is in lost mode";
constexpr std::string_view kNotAuthenticatedSinceBootReason =
    "Haven't unlocked the device yet after a reboot.";
constexpr std::string_view kNotMultiUserReason = "Device not configured for multiuser";
constexpr std::string_view kInLoginSessionReason = "In login session";

// Writes `reason` to the caller's slot, when there is one, and refuses.
bool refuse(std::string* explanation, std::string_view reason) {
    // A null slot is allowed, so callers that want only the verdict pass nullptr. The text is
    // copied, which lets callers hand in a temporary or a local string.
    if (explanation) {
        *explanation = std::string(reason);
    }
    // Always false, so a check can refuse and leave in one statement: return refuse(...).
    return false;
}

const char* yesOrNo(bool value) {
    return value ? "YES" : "NO";
}

// The texts of the refusals that the assistant and voice control share in
// meaning but not in wording.
struct VeskaRefusalTexts {
    std::string_view disabledByRunningApplication;
    // A fmt pattern with two placeholders, filled in order with "in call" and "incoming call
    // exists". Both wordings must keep exactly these two, since the pattern is checked only when
    // it is formatted.
    std::string_view callFormat;
    std::string_view conference;
    std::string_view coverRestricts;
    std::string_view alertSuppresses;
};

constexpr VeskaRefusalTexts kAssistantTexts{
    "Voice control disabled by current application", "In call: {} / incoming call exists: {}",
    "In conference", "Lock screen has has disabled assistant", "Active alert has disabled assistant"};
constexpr VeskaRefusalTexts kVoiceControlTexts{
    "Disabled by the currently running app", "We are inCall: {} incomingCall: {}", "We are in a Vidlink call",
    "Lock screen has has disabled voice control", "Active alert has disabled voice control"};

bool isAssistantSupportedAndEnabled() {
    // Asks for the controller only if it already exists, so a policy question doesn't create it.
    // Until then the assistant counts as not enabled, which also leaves voice control open.
    const auto assistant = KSShellServices::current().assistant().assistantControllerIfExists();
    return assistant && assistant->supportedAndEnabled();
}

// The UI is locked behind the cover and the cover keeps the assistant and
// voice control away. The legacy lock screen restricts nothing.
bool coverRestrictsVeska() {
    const auto lockScreenManager = KSShellServices::current().lock().lockScreenManager();
    if (!lockScreenManager->isUILocked()) {
        return false;
    }
    // No cover, or a cover without an active behavior, restricts nothing, so only a behavior that
    // names the capability itself leads to a refusal.
    const auto cover = lockScreenManager->foyerOutsideParties();
    const auto behavior = cover ? cover->activeBehavior() : nullptr;
    return behavior && behavior->areRestrictedCapabilities(KSFoyerCapabilityVeska);
}

bool activeAlertSuppressesVeska() {
    const auto alert = KSAlert::fromWorkspace(KSWorkspaceActiveAlert());
    return alert && alert->suppressesVeska();
}

bool isControlCenterAlwaysEnabled() {
    return CCUIControlCenterDefaults::standardDefaults()->shouldAlwaysBeEnabled();
}

bool isInLostMode() {
    return KSShellServices::current().lock().lockScreenManager()->isInLostMode();
}

} // namespace

// Delegates to the constructor below with the shell's shared demo defaults and restart host, so
// both dependencies can also be supplied directly.
KSPolicyAggregator::KSPolicyAggregator(std::shared_ptr<WKSDisplay> display)
    : KSPolicyAggregator(std::move(display), KSShellServices::current().base().localDefaults()->demoDefaults(),
                         KSShellServices::current().workspace().restartHost()) {}

KSPolicyAggregator::KSPolicyAggregator(std::shared_ptr<WKSDisplay> display,
                                       std::shared_ptr<KSDemoDefaults> demoDefaults,
                                       const std::shared_ptr<KSRestartHost>& restart)
    : _display(std::move(display)), _restart(restart), _demoDefaults(std::move(demoDefaults)) {
    KS_ASSERT_MAIN_THREAD();
    // Reads the flag once up front, so it is valid before the observation reports anything.
    reloadDemoDefaults();
    // Both handlers run on the main queue, where the aggregator also goes
    // away; the destructor ends both observations.
    _demoDefaultsObservation = _demoDefaults->observeDefaultOnQueueWithBlock(
        "storeDemoApplicationLockEnabled", DispatchQueue::main(), [this] { reloadDemoDefaults(); });
    // The sender of the posted notification is the aggregator itself, so a listener can tell which
    // one changed and ask it again. The handler captures a bare this pointer, so the observation
    // must not outlive the object.
    _effectiveSettingsObservation = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(PWEffectiveSettingsChangedNotification), nullptr, DispatchQueue::main(),
        [this](const auto&) {
            NotificationCenter::defaultCenter()->post(
                std::string(KSPolicyAggregatorCapabilitiesChangedNotification),
                sharedFromThis<KSPolicyAggregator>());
        });
}

// Both handlers hold this without owning it; ending the observations here keeps them from running
// on a destroyed object.
KSPolicyAggregator::~KSPolicyAggregator() {
    _demoDefaultsObservation->invalidate();
    NotificationCenter::defaultCenter()->removeObserver(_effectiveSettingsObservation);
}

// Copies the default into a member, so the system gesture check reads a plain bool instead of
// going to the defaults on each call.
void KSPolicyAggregator::reloadDemoDefaults() {
    _storeDemoAppLockEnabled = _demoDefaults->isStoreDemoApplicationLockEnabled();
}

// --- Collaborators

namespace {

// Keeps the first answer of `fetch` that is not nullptr in `field`.
template <class T, class Fetch> std::shared_ptr<T> fetchOnce(std::shared_ptr<T>& field, Fetch fetch) {
    // A null result is not remembered: the next call fetches again. That matters for collaborators
    // that don't exist yet early in launch; caching their absence would freeze the answers given
    // then.
    if (!field) {
        field = fetch();
    }
    return field;
}

// One of the controllers of who may use the device; nullptr before the
// application object takes them at launch.
template <class T> std::shared_ptr<T> fromDeviceAccess(std::shared_ptr<T> (KSDeviceAccessHost::*getter)()) {
    // Null can come from two places, a host that isn't there yet or a getter with nothing to
    // return, so callers have to test the result.
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    return host ? ((*host).*getter)() : nullptr;
}

} // namespace

std::shared_ptr<KSUserSessionController> KSPolicyAggregator::_userSessionController() {
    return fetchOnce(_lazyUserSessionController,
                     [] { return fromDeviceAccess(&KSDeviceAccessHost::userSessionController); });
}

std::shared_ptr<PWProfileConnection> KSPolicyAggregator::_profileConnection() {
    return fetchOnce(_lazyProfileConnection, [] { return PWProfileConnection::sharedConnection(); });
}

std::shared_ptr<KSSetupManager> KSPolicyAggregator::_setupManager() {
    return fetchOnce(_lazySetupManager, [] { return KSShellServices::current().update().setupManager(); });
}

std::shared_ptr<KSUserAuthenticationController> KSPolicyAggregator::_authenticationController() {
    return fetchOnce(_lazyAuthenticationController,
                     [] { return fromDeviceAccess(&KSDeviceAccessHost::authenticationController); });
}

std::shared_ptr<KSDeviceLockOutController> KSPolicyAggregator::_deviceLockOutController() {
    return fetchOnce(_lazyDeviceLockOutController,
                     [] { return fromDeviceAccess(&KSDeviceAccessHost::lockOutController); });
}

std::shared_ptr<KSLockScreenDefaults> KSPolicyAggregator::_lockScreenDefaults() {
    return fetchOnce(_lazyLockScreenDefaults,
                     [] { return KSShellServices::current().base().localDefaults()->lockScreenDefaults(); });
}

// --- Shared states

bool KSPolicyAggregator::_isInSetupMode() {
    return _setupManager()->isInSetupMode();
}

// A missing session controller counts as "not a login session", so early in launch this test
// refuses nothing.
bool KSPolicyAggregator::_isLoginSession() {
    const auto session = _userSessionController();
    return session && session->isLoginSession();
}

// Ephemeral here means exactly the educational session type; without a session controller the
// answer is false.
bool KSPolicyAggregator::_isEphemeralMultiUserSession() {
    const auto session = _userSessionController();
    return session && session->sessionType() == KSUserSessionController::kEducationalSessionType;
}

bool KSPolicyAggregator::_isDeviceBlocked() {
    const auto lockOut = _deviceLockOutController();
    return lockOut && lockOut->isBlocked();
}

// Unlike the lazily fetched collaborators, the presentation host and its coordinator are looked up
// on every call. If either is absent, no modal alert counts as showing.
bool KSPolicyAggregator::_isShowingModalAlert() const {
    const auto& presentation = KSShellServices::current().workspace().presentationHost();
    const auto coordinator = presentation ? presentation->modalAlertPresentationCoordinator() : nullptr;
    return coordinator && coordinator->isShowingModalAlert();
}

// Here a missing controller gives the strict answer, "not yet authenticated". Checks built on it,
// such as screenshots and the lock screen camera, therefore refuse until the controller is
// available.
bool KSPolicyAggregator::_hasAuthenticatedSinceBoot() {
    const auto authentication = _authenticationController();
    return authentication && authentication->hasAuthenticatedAtLeastOnceSinceBoot();
}

bool KSPolicyAggregator::_isAuthenticated() {
    const auto authentication = _authenticationController();
    return authentication && authentication->isAuthenticated();
}

bool KSPolicyAggregator::_useFoyer() {
    return _lockScreenDefaults()->useFoyer();
}

// Only an explicit No counts. Any other value, including one that says nothing about the feature,
// is no refusal, so an unmanaged device isn't restricted by this test.
bool KSPolicyAggregator::_isSettingExplicitlyRefused(std::string_view feature) {
    return _profileConnection()->effectiveBoolValueForSetting(feature) == PWRestrictedBoolValue::No;
}

// The tests shared by the assistant and voice control, in order of precedence: the first that
// applies supplies the text. The flag picks the wording and leaves out the one test that applies
// to the assistant alone. No value means nothing stands in the way.
std::optional<std::string> KSPolicyAggregator::_callOrAlertRefusal(bool voiceControl) const {
    const auto& texts = voiceControl ? kVoiceControlTexts : kAssistantTexts;
    if (KSVoiceDisabledBundles::voiceControlDisabledByCurrentlyRunningApp()) {
        return std::string(texts.disabledByRunningApplication);
    }
    const auto telephony = KSShellServices::current().telephony().telephonyManager();
    if (telephony->inCall() || telephony->incomingCallExists()) {
        // The pattern is chosen at run time, hence fmt::runtime. With a call active and none
        // incoming, the assistant's text reads "In call: YES / incoming call exists: NO".
        return fmt::format(fmt::runtime(texts.callFormat), yesOrNo(telephony->inCall()),
                           yesOrNo(telephony->incomingCallExists()));
    }
    // Assistant only: an in-call alert still on screen refuses it when the call began while the UI
    // was locked or is being ended by the lock button. Without such an active alert neither
    // condition matters.
    if (!voiceControl) {
        const auto inCallAlerts = KSShellServices::current().telephony().inCallAlertManager();
        const bool interruptedLock = KSCallStartedWhileUILocked();
        const bool endingForLockButton = inCallAlerts->isEndingCallForLockButtonPress();
        if ((interruptedLock || endingForLockButton) && inCallAlerts->currentActiveInCallAlert()) {
            return fmt::format("Call interrupted lock: {} / ending call for lock button press: {}",
                               yesOrNo(interruptedLock), yesOrNo(endingForLockButton));
        }
    }
    if (KSShellServices::current().telephony().conferenceManager()->inVidlink()) {
        return std::string(texts.conference);
    }
    // No controller means no alert items have been set up, which is treated as no super modal
    // alert. This text is the same for the assistant and voice control.
    if (const auto alertItems = KSShellServices::current().alerts().alertItemsControllerIfExists();
        alertItems && alertItems->hasVisibleSuperModalAlert()) {
        return std::string("Super modal alert visible");
    }
    if (coverRestrictsVeska()) {
        return std::string(texts.coverRestricts);
    }
    if (activeAlertSuppressesVeska()) {
        return std::string(texts.alertSuppresses);
    }
    return std::nullopt;
}

// --- Capabilities

bool KSPolicyAggregator::allowsCapabilityExplanation(KSPolicyAggregatorCapability capability,
                                                     std::string* explanation) {
    // The checks fill and read cached members without locking, so the question has to be asked on
    // the main thread.
    KS_ASSERT_MAIN_THREAD();
    using Capability = KSPolicyAggregatorCapability;
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a new capability. A value that matches no case reaches the final return and is refused
    // without a reason.
    switch (capability) {
    case Capability::SuggestedApplication:
        return _allowsCapabilitySuggestedApplicationWithExplanation(explanation);
    case Capability::LockScreenBulletin:
        return _allowsCapabilityLockScreenBulletinWithExplanation(explanation);
    // These four need nothing beyond a set up user outside a login session, so they share the
    // basic test directly. AssistantEnabled is thus much weaker than Assistant, which also looks
    // at calls, alerts and the cover.
    case Capability::UnlockToPluginSpecifiedApplication:
    case Capability::AssistantEnabled:
    case Capability::SendMediaCommand:
    case Capability::Quesa:
        return _hasFullySetUpUserWithExplanation(explanation);
    case Capability::Assistant:
        return _allowsCapabilityAssistantWithExplanation(explanation);
    case Capability::SystemGesture:
        return _allowsCapabilitySystemGestureWithExplanation(explanation);
    case Capability::VoiceControl:
        return _allowsCapabilityVoiceControlWithExplanation(explanation);
    case Capability::LockScreenCameraSupported:
        return _allowsCapabilityLockScreenCameraSupportedWithExplanation(explanation);
    case Capability::LockScreenCamera:
        return _allowsCapabilityLockScreenCameraWithExplanation(explanation);
    case Capability::NotificationCenter:
        return _allowsNotificationOrControlCenterWithExplanation(explanation);
    case Capability::ControlCenter:
        return _allowsCapabilityControlCenterWithExplanation(explanation);
    case Capability::Logout:
        return _allowsCapabilityLogoutWithExplanation(explanation);
    case Capability::LoginWindow:
        return _allowsCapabilityLoginWindowWithExplanation(explanation);
    case Capability::HomeScreenEditing:
        return _allowsCapabilityHomeScreenEditingWithExplanation(explanation);
    case Capability::Screenshot:
        return _allowsCapabilityScreenshotWithExplanation(explanation);
    case Capability::CommandTab:
        return _allowsCapabilityCommandTabWithExplanation(explanation);
    case Capability::LockScreenControlCenter:
        return _allowsCapabilityLockScreenControlCenterWithExplanation(explanation);
    case Capability::LockScreenNotificationCenter:
        return _allowsCapabilityLockScreenNotificationCenterWithExplanation(explanation);
    case Capability::LockScreenTodayView:
        return _allowsCapabilityLockScreenTodayViewWithExplanation(explanation);
    case Capability::TodayView:
        return _allowsCapabilityTodayViewWithExplanation(explanation);
    case Capability::LiftToWake:
        return _allowsCapabilityLiftToWakeWithExplanation(explanation);
    }
    return false;
}

// The base of many other checks. Setup mode is tested before the login session, so when both hold
// the reason reads "In setup mode". On success the explanation is left untouched, which callers
// with a local reason string rely on.
bool KSPolicyAggregator::_hasFullySetUpUserWithExplanation(Explanation explanation) {
    if (_isInSetupMode()) {
        return refuse(explanation, "In setup mode");
    }
    if (_isLoginSession()) {
        return refuse(explanation, kInLoginSessionReason);
    }
    return true;
}

// The whole answer for NotificationCenter, but only the first half for ControlCenter, which can
// still be allowed by its always-enabled default.
bool KSPolicyAggregator::_allowsNotificationOrControlCenterWithExplanation(Explanation explanation) {
    if (!_hasFullySetUpUserWithExplanation(explanation)) {
        // The nested check has already written its reason, so refusing again here would only
        // overwrite it.
        return false;
    }
    if (_isDeviceBlocked()) {
        return refuse(explanation, "Device is blocked");
    }
    if (_isShowingModalAlert()) {
        return refuse(explanation, "A modal alert is showing");
    }
    if (isInLostMode()) {
        return refuse(explanation, kLostModeReason);
    }
    // Command-Tab and these two centers exclude each other from this side: while the switcher is
    // visible neither opens, unless the always-enabled default lets Control Center through.
    const auto commandTab = KSShellServices::current().assistant().commandTabControllerIfExists();
    if (commandTab && commandTab->isVisible()) {
        return refuse(explanation, "Command-Tab is visible");
    }
    return true;
}

bool KSPolicyAggregator::_allowsCapabilitySuggestedApplicationWithExplanation(Explanation explanation) {
    if (!_hasFullySetUpUserWithExplanation(explanation)) {
        return false;
    }
    if (isInLostMode()) {
        return refuse(explanation, kLostModeReason);
    }
    return true;
}

bool KSPolicyAggregator::_allowsCapabilityLockScreenBulletinWithExplanation(Explanation explanation) {
    // The reason is collected locally because the first refusal may still be overruled. Writing it
    // straight to the caller would leave a refusal text beside a positive answer.
    std::string reason;
    // Being in setup after an over-the-air update still allows bulletins. The setup manager is
    // asked about the update only when the basic test has refused.
    if (_hasFullySetUpUserWithExplanation(&reason) || _setupManager()->fromOTASoftwareUpdate()) {
        return true;
    }
    return refuse(explanation, reason);
}

bool KSPolicyAggregator::_allowsCapabilityAssistantWithExplanation(Explanation explanation) {
    // Tested first, so on a device without the assistant the reason is always this one, whatever
    // setup or call state also applies.
    if (!isAssistantSupportedAndEnabled()) {
        return refuse(explanation, "Assistant not supported or disabled");
    }
    if (!_hasFullySetUpUserWithExplanation(explanation)) {
        return false;
    }
    const auto lockScreenController =
        KSShellServices::current().lock().lockScreenManager()->lockScreenViewController();
    // The controller may be absent, in which case no emergency call is assumed from the lock
    // screen. Ordinary calls are caught by the shared refusals just below.
    if (lockScreenController && lockScreenController->isMakingEmergencyCall()) {
        return refuse(explanation, "Making an emergency call");
    }
    if (const auto reason = _callOrAlertRefusal(false)) {
        return refuse(explanation, *reason);
    }
    return true;
}

bool KSPolicyAggregator::_allowsCapabilitySystemGestureWithExplanation(Explanation explanation) {
    std::string reason;
    bool allowed = _hasFullySetUpUserWithExplanation(&reason);
    // The demo lock matters only once the basic test has passed, so it never replaces a setup or
    // login reason. refuse fills the local string here and its false result becomes the verdict.
    if (allowed && _storeDemoAppLockEnabled) {
        allowed = refuse(&reason, "We are in store demo app lock mode");
    }
    // The always-enabled default of Control Center overrules each refusal above. In setup mode
    // with that default on, for example, the gesture is allowed and the caller's explanation stays
    // as it was.
    if (allowed || isControlCenterAlwaysEnabled()) {
        return true;
    }
    return refuse(explanation, reason);
}

bool KSPolicyAggregator::_allowsCapabilityVoiceControlWithExplanation(Explanation explanation) {
    if (!_hasFullySetUpUserWithExplanation(explanation)) {
        return false;
    }
    // The hardware answer is fetched on each call here, while the camera capability is kept after
    // the first one.
    if (!DeviceInfo::capabilityAnswer(kVoiceControlCapability).boolValue()) {
        return refuse(explanation, "Kenvar says the device doesn't have the VC capability");
    }
    // The mirror image of the assistant's first test: voice control steps in only where the
    // assistant is unsupported or off, so the two are never both allowed in the same state.
    if (isAssistantSupportedAndEnabled()) {
        return refuse(explanation, "Veska is supported and enabled");
    }
    if (_lockScreenDefaults()->limitFeaturesForRemoteLock()) {
        return refuse(explanation, "We are disabled for remote lock");
    }
    if (const auto reason = _callOrAlertRefusal(true)) {
        return refuse(explanation, *reason);
    }
    return true;
}

bool KSPolicyAggregator::_allowsCapabilityLockScreenCameraSupportedWithExplanation(Explanation explanation) {
    // The optional tells "not asked yet" from a stored false, so a device without a camera is also
    // asked only once.
    if (!_hasCameraCapability) {
        _hasCameraCapability = DeviceInfo::capabilityAnswer(kStillCameraCapability).boolValue();
    }
    if (!*_hasCameraCapability) {
        return refuse(explanation, "Kenvar says the device doesn't have the camera capability");
    }
    // Looked up on every call and not cached, since the application controller may appear later. A
    // missing controller gives the same refusal as a missing camera application.
    const auto applications = KSShellServices::current().applications().applicationControllerIfExists();
    if (!applications || !applications->cameraApplication()) {
        return refuse(explanation, "The device doesn't have Camera.app.");
    }
    return true;
}

// Collects each condition before deciding, unlike the checks that stop at the first refusal,
// because the refusal text reports many of them side by side.
bool KSPolicyAggregator::_allowsCapabilityLockScreenCameraWithExplanation(Explanation explanation) {
    std::string setUpReason;
    const bool fullySetUp = _hasFullySetUpUserWithExplanation(&setUpReason);
    const bool ephemeralMultiUser = _isEphemeralMultiUserSession();
    // Passes nullptr because this check builds its own combined text and has no use for the nested
    // reason.
    const bool supported = _allowsCapabilityLockScreenCameraSupportedWithExplanation(nullptr);
    const bool blocked = _isDeviceBlocked();
    const auto applications = KSShellServices::current().applications().applicationControllerIfExists();
    // Without an application controller nothing counts as restricted; the camera is still refused
    // then, because the support check needs that controller too.
    const auto& restrictions = applications ? applications->restrictionController() : nullptr;
    const bool cameraRestricted =
        restrictions && restrictions->isApplicationIdentifierRestricted(std::string(kCameraBundleIdentifier));
    const bool authenticatedSinceBoot = _hasAuthenticatedSinceBoot();
    if (fullySetUp && !ephemeralMultiUser && supported && !blocked && !cameraRestricted &&
        authenticatedSinceBoot) {
        return true;
    }
    // The thermal state only adds detail to the text and takes no part in the verdict, so it is
    // read after the check has failed.
    const auto lockOut = _deviceLockOutController();
    const bool thermallyBlocked = lockOut && lockOut->isThermallyBlocked();
    // Bools print as 0 or 1 through {:d}. For a user in setup mode the text contains
    // isUserFullySetUp: 0 and the quoted reason "In setup mode"; for a set up user the quotes hold
    // (null).
    return refuse(
        explanation,
        fmt::format("lockScreenCameraSupported: {:d}, cameraRestricted: {:d}, currently blocked: {:d} "
                    "(thermal blocked: {:d}), isUserFullySetUp: {:d}, userSetUpExplanation: \"{}\", "
                    "ephemeral multi-user: {:d}",
                    _allowsCapabilityLockScreenCameraSupportedWithExplanation(nullptr), cameraRestricted,
                    blocked, thermallyBlocked, fullySetUp, fullySetUp ? "(null)" : setUpReason,
                    ephemeralMultiUser));
}

bool KSPolicyAggregator::_allowsCapabilityControlCenterWithExplanation(Explanation explanation) {
    std::string reason;
    // The default is consulted only after a refusal, and it overrules all of them, including a
    // blocked device, a modal alert and lost mode. The local reason reaches the caller only when
    // both sides say no.
    if (_allowsNotificationOrControlCenterWithExplanation(&reason) || isControlCenterAlwaysEnabled()) {
        return true;
    }
    return refuse(explanation, reason);
}

// Logout and LoginWindow split on the session: the first refuses a login session and the second
// requires one. Both need multi-user support, so at most one of them is allowed at a time.
bool KSPolicyAggregator::_allowsCapabilityLogoutWithExplanation(Explanation explanation) {
    if (_isLoginSession()) {
        return refuse(explanation, kInLoginSessionReason);
    }
    const auto session = _userSessionController();
    // A session controller that isn't available yet is reported the same way as a device without
    // multi-user support.
    if (!session || !session->isMultiUserSupported()) {
        return refuse(explanation, kNotMultiUserReason);
    }
    // A lost device may always be logged out of, even in single-application mode.
    if (_profileConnection()->isInSingleAppMode() && !isInLostMode()) {
        return refuse(explanation, "Device is in Single App Mode");
    }
    return true;
}

bool KSPolicyAggregator::_allowsCapabilityLoginWindowWithExplanation(Explanation explanation) {
    const auto session = _userSessionController();
    if (!session || !session->isMultiUserSupported()) {
        return refuse(explanation, kNotMultiUserReason);
    }
    if (!session->isLoginSession()) {
        return refuse(explanation, "Current session is not a login session");
    }
    return true;
}

// Doesn't include the basic setup test, so setup mode and a login session don't refuse editing by
// themselves.
bool KSPolicyAggregator::_allowsCapabilityHomeScreenEditingWithExplanation(Explanation explanation) {
    if (_isEphemeralMultiUserSession()) {
        return refuse(explanation, "Not available to ephemeral user sessions");
    }
    // A non-null layout means management dictates the arrangement, which the user must not change.
    // Its mere presence decides; the content isn't examined.
    if (!_profileConnection()->restrictionEnforcedHomeScreenLayout().isNull()) {
        return refuse(explanation, "Device has enforced home screen layout");
    }
    return true;
}

bool KSPolicyAggregator::_allowsCapabilityScreenshotWithExplanation(Explanation explanation) {
    if (_isSettingExplicitlyRefused(PWFeatureScreenShotsAllowed)) {
        return refuse(explanation, "Praxwarden policy states: no screen shots allowed");
    }
    // The default is read only in a login session, where it can lift the refusal. It lifts just
    // this one: the management setting above and the authentication test below still apply.
    if (_isLoginSession() && !KSShellServices::current()
                                  .base().localDefaults()
                                  ->applicationDefaults()
                                  ->shouldAllowScreenshotsInLoginWindow()) {
        return refuse(explanation, "Snapshotting unavailable at the login window.");
    }
    if (!_hasAuthenticatedSinceBoot()) {
        return refuse(explanation, kNotAuthenticatedSinceBootReason);
    }
    return true;
}

// Tests setup mode itself, and last, instead of using the shared user check. A login session is
// therefore no refusal here, and a modal alert or a lock is reported ahead of setup mode.
bool KSPolicyAggregator::_allowsCapabilityCommandTabWithExplanation(Explanation explanation) {
    if (_isShowingModalAlert()) {
        return refuse(explanation, "Can't use command-tab while a mini alert is visible.");
    }
    if (KSShellServices::current().lock().lockStateAggregator()->hasAnyLockState()) {
        return refuse(explanation, "Can't use command-tab while locked.");
    }
    if (_isInSetupMode()) {
        return refuse(explanation, "Can't use command-tab while in greetel mode.");
    }
    return true;
}

// Common tail of the Control Center and Notification Center checks for the lock screen. The caller
// works out the management verdict beforehand, as the two derive it differently; the order here
// then decides which reason is seen: management, first unlock since boot, kind of lock screen.
bool KSPolicyAggregator::_allowsLockScreenCenterWithExplanation(bool refusedByManagement,
                                                                std::string_view managementReason,
                                                                std::string_view oldLockScreenReason,
                                                                Explanation explanation) {
    if (refusedByManagement) {
        return refuse(explanation, managementReason);
    }
    if (!_hasAuthenticatedSinceBoot()) {
        return refuse(explanation, kNotAuthenticatedSinceBootReason);
    }
    // Reached only by a user who has authenticated since boot, so the lock screen default is the
    // last thing that can refuse.
    if (!_useFoyer()) {
        return refuse(explanation, oldLockScreenReason);
    }
    return true;
}

bool KSPolicyAggregator::_allowsCapabilityLockScreenControlCenterWithExplanation(Explanation explanation) {
    return _allowsLockScreenCenterWithExplanation(
        !_profileConnection()->isLockScreenControlCenterAllowed(),
        "Praxwarden policy states: no control center on the lock screen.",
        "New Control Center available on the old lock screen.", explanation);
}

bool KSPolicyAggregator::_allowsCapabilityLockScreenNotificationCenterWithExplanation(
    Explanation explanation) {
    // The setting binds only while the user is not authenticated. With the setting at No, an
    // authenticated user passes this test, and the later ones still apply.
    return _allowsLockScreenCenterWithExplanation(
        !_isAuthenticated() && _isSettingExplicitlyRefused(PWFeatureLockScreenNotificationsViewAllowed),
        "Praxwarden policy states: no notifications view on the lock screen.",
        "New Notification Center available on the old lock screen.", explanation);
}

bool KSPolicyAggregator::_allowsCapabilityLockScreenTodayViewWithExplanation(Explanation explanation) {
    // The general Today View policy comes first and binds authenticated users as well; the lock
    // screen rules can only narrow it further.
    if (!_allowsCapabilityTodayViewWithExplanation(explanation)) {
        return false;
    }
    // Read once and used twice, so both decisions below rest on the same state.
    const bool authenticated = _isAuthenticated();
    if (!authenticated && _isSettingExplicitlyRefused(PWFeatureLockScreenTodayViewAllowed)) {
        return refuse(explanation, "Praxwarden policy states: no today view on the lock screen.");
    }
    if (!_hasAuthenticatedSinceBoot()) {
        return refuse(explanation, kNotAuthenticatedSinceBootReason);
    }
    // An authenticated user is done here, which exempts an authenticated educational session from
    // the refusal that follows.
    if (authenticated) {
        return true;
    }
    if (_isEphemeralMultiUserSession()) {
        return refuse(explanation,
                      "No today view on unauthenticated lock screen when the device is configured as "
                      "multi-user (e.g. Education mode).");
    }
    return true;
}

bool KSPolicyAggregator::_allowsCapabilityTodayViewWithExplanation(Explanation explanation) {
    if (_isSettingExplicitlyRefused(PWFeatureTodayViewAllowed)) {
        return refuse(explanation, "Praxwarden policy states: no today view.");
    }
    return true;
}

bool KSPolicyAggregator::_allowsCapabilityLiftToWakeWithExplanation(Explanation explanation) {
    if (isInLostMode()) {
        return refuse(explanation, kLostModeReason);
    }
    return true;
}

// --- Transitions

bool KSPolicyAggregator::allowsTransitionRequest(const KSWorkspaceTransitionRequest& request) {
    // Two rules in sequence: a pending exit stops requests that activate no alert, and a login
    // session lets through nothing but alerts. For example, an alert during a pending exit in a
    // login session is allowed, while a plain request in either state is refused.
    KS_ASSERT_MAIN_THREAD();
    const auto& alertContext = request.alertContext();
    // Both a missing alert context and a context without an alert to activate count as "no alert".
    const bool activatesAlert = alertContext && alertContext->alertToActivate() != nullptr;
    if (!activatesAlert) {
        // The restart host is held weakly, so it has to be locked for use. If it has gone away, no
        // exit is considered pending and the request moves on to the session rule.
        const auto restart = _restart.lock();
        if (restart && restart->isPendingExit()) {
            return false;
        }
    }
    if (_isLoginSession()) {
        return activatesAlert;
    }
    return true;
}
