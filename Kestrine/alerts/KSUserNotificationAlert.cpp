/*
 * Turns a message from another process into an alert and sends one answer back through the reply
 * port that came with it. make builds the alert, watches the port and reads the message;
 * updateWithMessageRequestFlags can run again to change the alert, and presents it at once or when
 * remote content arrives. Buttons, timeout, cancellation, unlock and deactivation meet in
 * _sendResponseAndCleanUp, which acts on the first answer and ignores later ones. _cleanup then
 * stops the timer and the port watch and posts the done notification. _isActivated, _sentResponse,
 * _cleanedUp and _replyPort carry the state between these steps.
 */
#include "alerts/KSUserNotificationAlert.h"

#include "alerts/KSAlertController.h"
#include "alerts/KSAlertItemsController.h"
#include "alerts/KSUserNotificationCenter.h"
#include "alerts/KSUserNotificationKeys.h"
#include "alerts/KSRemoteAlertContentHostViewController.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "backlight/KSSoundController.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "icons/KSIconStrings.h"
#include "lock/KSLockScreenManager.h"
#include "workspace/KSLockScreenUnlockRequest.h"
#include "lock/KSUserAuthenticationController.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "foundation/ResourceDirectory.h"
#include "kestrineui/KSUISound.h"
#include "rearward/RWSProcessAssertion.h"
#include "sillwork/SWBundle.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWProcessInfo.h"
#include "welkin/WKApplicationInfo.h"
#include "welkin/WKApplicationLibrary.h"

#include "audio/AudioPlayerItem.h"
#include "dispatch/DeadNameSource.h"
#include "dispatch/DispatchQueue.h"
#include "dispatch/DispatchTimer.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "viewservices/TKApplicationExtension.h"
#include "foundation/SingletonRegistry.h"
#include "toolkit/TKTextField.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

// The sender's application keeps running while the alert lives.
constexpr std::uint32_t kProcessAssertionFlags = 1;
constexpr std::int64_t kProcessAssertionReason = 9;
// A sender holding this entitlement gets a process assertion in make.
constexpr const char* kVendsViewServicesEntitlement = "com.orvane.Viewkit.vends-view-services";
// An unlock asked for by a system alert, authenticating and dismissing.
constexpr const char* kUnlockRequestName = "Kestrine: unlock from KSUserNotificationAlert";

// Booleans accept numbers and strings that read as one.
std::optional<bool> booleanOf(const Value& value) {
    if (value.isBoolean() || value.isNumber()) {
        return value.asBool();
    }
    if (!value.isString()) {
        return std::nullopt;
    }
    std::string text = value.stringValue();
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (text == "yes" || text == "true") {
        return true;
    }
    if (text == "no" || text == "false") {
        return false;
    }
    // The whole text has to be a number: "2" gives true and "0" false, while "2x" stops at the x
    // and "maybe" at its first letter, so both give no value. An empty string also ends at its
    // terminator, with nothing read, and is excluded separately.
    char* end = nullptr;
    const long long number = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' ? std::optional<bool>(number != 0) : std::nullopt;
}

// Reads numbers, booleans and decimal strings: "42" gives 42, while "42s" and an empty string give
// nothing, so the caller picks the fallback.
std::optional<std::int64_t> integerOf(const Value& value) {
    if (value.isNumber() || value.isBoolean()) {
        return value.asInteger();
    }
    if (!value.isString() || value.stringValue().empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    const long long number = std::strtoll(value.stringValue().c_str(), &end, 10);
    return *end == '\0' ? std::optional<std::int64_t>(number) : std::nullopt;
}

// Absent and unreadable both read as false. A setting whose default is true needs its own test, as
// _allowLockscreenDismissal has.
bool boolFor(const Value& message, const char* key) { return booleanOf(message[key]).value_or(false); }

std::optional<std::string> stringFor(const Value& message, const char* key) { return message[key].asString(); }

// A present value that is no number reads as `notANumber`; an absent one as `absent`.
std::int32_t tagFor(const Value& message, const char* key, std::int32_t absent, std::int32_t notANumber) {
    if (!message.contains(key)) {
        return absent;
    }
    // With -1 for absent and 0 for not a number, a missing key gives -1, "2" gives 2 and "two"
    // gives 0. performUnlockAction treats -1 and 0 differently, so the two fallbacks must stay
    // apart.
    return static_cast<std::int32_t>(integerOf(message[key]).value_or(notANumber));
}

// An integer, or a list whose every element is one.
Value integersFor(const Value& message, const char* key) {
    const Value& value = message[key];
    if (value.isArray()) {
        // One element of another kind voids the whole list: [1, 2] is returned as it is, [1, "2"]
        // gives null. Numeric strings, which integerOf accepts, do not count here.
        for (const Value& element : value.arrayValue()) {
            if (!element.isInteger()) {
                return Value();
            }
        }
        return value;
    }
    return value.isInteger() ? value : Value();
}

Value dictionaryFor(const Value& message, const char* key) {
    return message[key].isDictionary() ? message[key] : Value();
}

std::optional<std::string> onlyString(const Value& value) { return value.asString(); }

Value stringOrList(const Value& value) { return value.isString() || value.isArray() ? value : Value(); }

// Element `index` of a list, or the single value itself.
const Value& elementOrValue(const Value& value, std::size_t index) {
    // A single value serves every index, so one keyboard type sent alone applies to each text
    // field. The result is a reference, so `value` has to outlive it.
    return value.isArray() ? value[index] : value;
}

// The list ["A", "B"] with the delimiter ", " gives "A, B", and without a delimiter "A B". A value
// that is not a list is returned as its own text and the delimiter goes unused.
std::string joined(const Value& message, const std::optional<std::string>& delimiter) {
    if (!message.isArray()) {
        return message.stringValue("");
    }
    std::string text;
    for (std::size_t i = 0; i < message.count(); ++i) {
        if (i > 0) {
            text += delimiter.value_or(" ");
        }
        text += message[i].stringValue("");
    }
    return text;
}

// Whether `path`, with links resolved, lies inside `folder` (itself resolved).
bool isInside(const std::filesystem::path& path, const std::string& folder) {
    std::error_code error;
    // The caller passes a resolved path, so the folder has to be resolved too; otherwise a link on
    // the way to the folder would make the comparison fail. A folder that cannot be resolved
    // contains nothing.
    const std::filesystem::path root = std::filesystem::canonical(folder, error);
    if (error) {
        return false;
    }
    // The comparison goes by path parts, not by characters: with the root /data/app,
    // /data/app/x.png lies inside and /data/apple/x.png does not, because app and apple are
    // different parts. The folder itself counts as inside.
    const auto [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return rootEnd == root.end();
}

} // namespace

std::shared_ptr<KSUserNotificationAlert> KSUserNotificationAlert::make(const Value& message, std::uint32_t replyPort,
                                                                       std::int32_t requestFlags,
                                                                       const SWAuditToken::Words& auditToken) {
    // Watching the port and reading the message come after construction because both take a shared
    // reference to the alert, which is not available inside the constructor.
    auto alert = std::make_shared<KSUserNotificationAlert>(
        replyPort, auditToken, message[kSysUserNotificationAlertSourceKey].stringValue(""));
    if (replyPort != SendRights::kNull && replyPort != SendRights::kDeadName) {
        alert->_watchReplyPort();
        // The assertion needs both a live reply port and the entitlement. It is taken before the
        // message is read, so the description passed with it carries the source but an empty
        // title. A sender that matches no known application is named by an empty bundle
        // identifier.
        if (alert->_auditToken->hasEntitlement(kVendsViewServicesEntitlement)) {
            const auto applications = KSShellServices::current().applications().applicationControllerIfExists();
            const auto application = applications ? applications->applicationWithPid(alert->_auditToken->pid()) : nullptr;
            alert->_processAssertion = std::make_shared<RWSProcessAssertion>(
                application ? application->bundleIdentifier() : std::string(), kProcessAssertionFlags,
                kProcessAssertionReason, alert->description(), nullptr);
        }
    }
    alert->updateWithMessageRequestFlags(message, requestFlags);
    return alert;
}

KSUserNotificationAlert::KSUserNotificationAlert(std::uint32_t replyPort, const SWAuditToken::Words& auditToken,
                                                 std::string alertSource)
    : _alertSource(std::move(alertSource)), _auditToken(SWAuditToken::tokenFromAuditToken(auditToken)),
      _replyPort(replyPort) {}

// _cleanup cannot run from here: it posts a shared reference to the alert, and none can be made
// during destruction. The destructor therefore stops the watcher, the timer, the assertion and the
// sound itself, and expects the alert to have been answered or cancelled, and so cleaned up,
// beforehand.
KSUserNotificationAlert::~KSUserNotificationAlert() {
    if (_portWatcher) {
        _portWatcher->cancel();
    }
    if (_expirationTimer) {
        _expirationTimer->cancel();
    }
    if (_processAssertion) {
        _processAssertion->invalidate();
    }
    _stopSound();
    if (!_cleanedUp) {
        // A destructor must not throw: log the programming error instead.
        KSLogAlertItemUserNotifications().fault("Invalid parameter not satisfying: %{public}@", "_cleanedUp == YES");
    }
}

void KSUserNotificationAlert::_watchReplyPort() {
    _portWatcher = DeadNameSource::withSendRight(_replyPort, DispatchQueue::main());
    if (!_portWatcher) {
        return;
    }
    // The alert owns the watcher and the watcher holds this handler, so a strong capture would
    // keep the alert alive through itself.
    const std::weak_ptr<KSUserNotificationAlert> weakSelf = sharedFromThis<KSUserNotificationAlert>();
    _portWatcher->setEventHandler([weakSelf] {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        // The receiver is gone: the right can go, and with it an alert that
        // has no one left to answer to.
        if (self->_replyPort != SendRights::kNull && self->_replyPort != SendRights::kDeadName) {
            SendRights::release(self->_replyPort);
        }
        // The port has to be null before cancel() below, which leads to _sendResponseAndCleanUp
        // and _cleanup; with the old value they would send to a right that is gone, or release it
        // a second time.
        self->_replyPort = SendRights::kNull;
        if (self->_portWatcher) {
            self->_portWatcher->cancel();
            self->_portWatcher.reset();
        }
        // Flags and titles are read when the receiver dies, not when the watch starts, because an
        // update may have changed them. Above the plain level, an alert with a button stays up:
        // the user can still close it, and with a null port no answer is sent.
        const bool plain = (self->_requestFlags & kSysUserNotificationAlertLevelMask) == kSysUserNotificationPlainAlertLevel;
        const bool buttonless =
            (self->_requestFlags & kSysUserNotificationNoDefaultButtonFlag) != 0 && !self->_hasAnyButtonTitle();
        if (plain || buttonless) {
            self->cancel();
        }
    });
    _portWatcher->resume();
}

// A message whose token is missing or does not read as a number gets token 0.
std::int32_t KSUserNotificationAlert::tokenOfMessage(const Value& message) {
    return static_cast<std::int32_t>(integerOf(message[kSysUserNotificationTokenKey]).value_or(0));
}

// A process ID can pass to a new process after the old one exits. The version word tells the two
// apart, so both words have to match.
bool KSUserNotificationAlert::isFromSender(const SWAuditToken::Words& auditToken) const {
    const SWAuditToken::Words& own = _auditToken->auditToken();
    return own[SWAuditToken::kProcessIDWord] == auditToken[SWAuditToken::kProcessIDWord] &&
           own[SWAuditToken::kProcessIDVersionWord] == auditToken[SWAuditToken::kProcessIDVersionWord];
}

bool KSUserNotificationAlert::_hasAnyButtonTitle() const {
    return _defaultButtonTitle || _alternateButtonTitle || _otherButtonTitle;
}

// Accepts a path from the message if it exists and, with links resolved, lies in the system's
// resources or in the data container of the sender's own application. The resolved path is
// returned, not the string that was sent. A refusal is logged and gives nullopt, so to the callers
// it looks like an absent key.
std::optional<std::string> KSUserNotificationAlert::_permittedPath(const std::optional<std::string>& path,
                                                                   const char* what) const {
    if (!path) {
        return std::nullopt;
    }
    const std::filesystem::path given(*path);
    // A path with a ".." part is refused even where it would resolve into a permitted folder, as
    // with /folder/a/../b.png, and so is a relative one. The error_code form of canonical makes a
    // missing file a refusal instead of an exception.
    const bool climbs = std::any_of(given.begin(), given.end(), [](const auto& part) { return part == ".."; });
    std::error_code error;
    const std::filesystem::path resolved = given.is_absolute() && !climbs ? std::filesystem::canonical(given, error)
                                                                           : std::filesystem::path();
    if (!resolved.empty() && !error) {
        const std::optional<std::string> resources = ResourceDirectory::path();
        if (resources && isInside(resolved, *resources)) {
            return resolved.string();
        }
        // A sender without a bundle identifier, or whose application the library does not find,
        // has no container to compare with; it can name files in the system's resources and
        // nowhere else.
        const std::optional<std::string> bundleID = _auditToken->bundleID();
        const auto library = WKApplicationLibrary::sharedInstanceIfExists();
        const auto application = bundleID && library ? library->installedApplicationWithBundleIdentifier(*bundleID) : nullptr;
        if (application && !application->dataContainerPath().empty() &&
            isInside(resolved, application->dataContainerPath())) {
            return resolved.string();
        }
    }
    KSLogAlertItemUserNotifications().error(
        "Refusing the %{public}s path '%{public}@' of %{public}@: it lies outside the sender's container and the "
        "system's resources",
        std::string(what), *path, SWProcessDescriptionForAuditToken(_auditToken->auditToken()));
    return std::nullopt;
}

// Without a bundle, text comes back unchanged. A list keeps its strings and drops other elements,
// so ["A", 5, "B"] returns two entries. A value that is neither text nor a list becomes null.
Value KSUserNotificationAlert::_safeLocalizedValueWithBundle(const Value& value, const std::shared_ptr<SWBundle>& bundle) {
    const auto localize = [&bundle](const std::string& text) {
        return bundle ? bundle->localizedStringForKeyValueTable(text, "", SWBundle::kDefaultStringTable) : text;
    };
    if (value.isString()) {
        return Value(localize(value.stringValue()));
    }
    if (!value.isArray()) {
        return Value();
    }
    Value::Array localized;
    for (const Value& element : value.arrayValue()) {
        if (element.isString()) {
            localized.emplace_back(localize(element.stringValue()));
        }
    }
    return Value(std::move(localized));
}

// Reads the message into the fields, then presents the alert. On an update, a key that is left out
// sends its field back to the default; the launch URL is the exception and keeps its earlier
// value. The alert must already have a shared owner, because the callbacks below take weak
// references to it.
void KSUserNotificationAlert::updateWithMessageRequestFlags(const Value& message, std::int32_t requestFlags) {
    _requestFlags = static_cast<std::uint32_t>(requestFlags);
    _token = tokenOfMessage(message);
    _timeout = static_cast<std::int32_t>(integerOf(message[kSysUserNotificationTimeoutKey]).value_or(0));
    _displayActionButtonOnLockScreenFlag = boolFor(message, KSUserNotificationDisplayActionButtonOnLockScreen);
    _dontDismissOnUnlock = boolFor(message, KSUserNotificationDontDismissOnUnlock);
    _behavesSuperModally = boolFor(message, KSUserNotificationBehavesSuperModally);
    _allowedInLoginWindow = boolFor(message, KSUserNotificationAllowInLoginWindow);
    setAllowInSetup(boolFor(message, KSUserNotificationAllowInSetupKey));
    setPendInSetupIfNotAllowed(boolFor(message, KSUserNotificationPendInSetupIfNotAllowedKey));
    setPendWhileKeyBagLocked(boolFor(message, KSUserNotificationPendWhileKeyBagLockedKey));
    // No list and an empty list differ: without a list the optional stays unset, while a list
    // holding no strings gives an empty set.
    std::optional<std::set<std::string>> allowed;
    if (message[KSUserNotificationAllowedApplicationsKey].isArray()) {
        allowed.emplace();
        for (const Value& bundleID : message[KSUserNotificationAllowedApplicationsKey].arrayValue()) {
            if (bundleID.isString()) {
                allowed->insert(bundleID.stringValue());
            }
        }
    }
    setAllowedBundleIDs(std::move(allowed));
    setAllowInCar(boolFor(message, KSUserNotificationAllowInCarKey));
    _aboveLock = boolFor(message, kSysUserNotificationAlertTopMostKey);
    _dismissOnLock = boolFor(message, KSUserNotificationDismissOnLock);
    _allowMenuButtonDismissal = boolFor(message, KSUserNotificationAllowMenuButtonDismissal);
    _forcesModalAlertAppearance = boolFor(message, KSUserNotificationForcesModalAlertAppearance);
    _dismissesOverlaysOnLockScreen = boolFor(message, KSUserNotificationDismissesOverlaysInLockScreen);
    _defaultButtonTag = tagFor(message, KSUserNotificationDefaultButtonTag, -1, 0);
    // Dismissal is allowed when the key is absent. A present value counts by its lowest bit, so 1
    // and 3 allow it, 0 and 2 do not, and a value that cannot be read as a number counts as 0.
    _allowLockscreenDismissal = !message.contains(KSUserNotificationAllowLockscreenDismissalKey) ||
                                (integerOf(message[KSUserNotificationAllowLockscreenDismissalKey]).value_or(0) & 1) != 0;
    _unlockActionButtonTag = tagFor(message, KSUserNotificationButtonTagForUnlockActionKey, -1, 0);
    _defaultResponseLaunchBundleID = stringFor(message, KSUserNotificationDefaultResponseLaunchBundleID);
    if (const std::optional<std::string> url = stringFor(message, KSUserNotificationDefaultResponseLaunchURL)) {
        // A string that is no URL (no scheme) clears the field.
        const auto colon = url->find(':');
        // Something has to stand before the colon: "app:open" is kept, while "open" and ":open"
        // clear the field.
        _defaultResponseLaunchURL = colon != std::string::npos && colon > 0 ? url : std::nullopt;
    }
    _keyboardTypes = integersFor(message, kSysUserNotificationKeyboardTypesKey);
    _autocapitalizationTypes = integersFor(message, KSUserNotificationTextAutocapitalizationType);
    _autocorrectionTypes = integersFor(message, KSUserNotificationTextAutocorrectionType);
    // A refused path becomes an empty string, the same as when the message names no image.
    setIconImagePath(_permittedPath(stringFor(message, KSUserNotificationIconImagePath), "icon").value_or(""));
    setAttachmentImagePath(
        _permittedPath(stringFor(message, KSUserNotificationAttachmentImagePath), "attachment").value_or(""));
    _soundPath = _permittedPath(stringFor(message, kSysUserNotificationSoundPathKey), "sound");
    _soundID = static_cast<std::uint32_t>(message[KSUserNotificationSystemSoundIDKey].unsignedIntegerValue(0));
    _soundIDBehavior = message[KSUserNotificationSystemSoundBehaviorKey].isNumber()
                           ? static_cast<std::uint32_t>(message[KSUserNotificationSystemSoundBehaviorKey].unsignedIntegerValue(1))
                           : 1;
    _vibrationPattern = dictionaryFor(message, KSUserNotificationSoundVibrationPatternKey);
    _soundAlertType = message[KSUserNotificationSoundAlertTypeKey].integerValue(0);
    _soundAlertTopic = stringFor(message, KSUserNotificationSoundAlertTopicKey);
    _avControllerAttributes = dictionaryFor(message, KSUserNotificationSoundAudioPlayerControllerAttributesDictionaryKey);
    _avItemAttributes = dictionaryFor(message, KSUserNotificationSoundAudioPlayerItemAttributesDictionaryKey);
    // The fraction is cut off here and sound() repeats for values above 0: 2.7 becomes 2 and
    // repeats, 0.5 becomes 0 and plays without repeating.
    _soundRepeatDuration = std::trunc(message[KSUserNotificationSoundRepeatDurationKey].doubleValue(0));

    // The bundle has to be ready before the texts are read, since the lambda below looks each one
    // up in it. If the path is absent or refused, the texts show as they were sent.
    std::shared_ptr<SWBundle> bundle;
    if (const auto path = _permittedPath(stringFor(message, kSysUserNotificationLocalizationPathKey), "localization")) {
        bundle = SWBundle::bundleWithPath(*path);
    }
    const auto localized = [&](const char* key) { return _safeLocalizedValueWithBundle(message[key], bundle); };
    _alertHeader = onlyString(localized(kSysUserNotificationAlertHeaderKey));
    _alertMessage = stringOrList(localized(kSysUserNotificationAlertMessageKey));
    _alertMessageDelimiter = onlyString(localized(KSUserNotificationAlertMessageDelimiterKey));
    _lockScreenAlertHeader = onlyString(localized(KSUserNotificationLockScreenAlertHeaderKey));
    _lockScreenAlertMessage = stringOrList(localized(KSUserNotificationLockScreenAlertMessageKey));
    _lockScreenAlertMessageDelimiter = onlyString(localized(KSUserNotificationLockScreenAlertMessageDelimiterKey));
    _defaultButtonTitle = onlyString(localized(kSysUserNotificationDefaultButtonTitleKey));
    _alternateButtonTitle = onlyString(localized(kSysUserNotificationAlternateButtonTitleKey));
    _otherButtonTitle = onlyString(localized(kSysUserNotificationOtherButtonTitleKey));
    _textFieldTitles = stringOrList(localized(kSysUserNotificationTextFieldTitlesKey));
    _textFieldValues = stringOrList(localized(kSysUserNotificationTextFieldValuesKey));

    _remoteServiceBundleIdentifier = stringFor(message, KSUserNotificationRemoteServiceBundleIdentifierKey);
    _remoteViewControllerClassName = stringFor(message, KSUserNotificationRemoteViewControllerClassNameKey);
    // Asking for the remote controller takes both names. Half a pair is logged and cleared, so the
    // alert goes on to present without asking a service.
    if (_remoteServiceBundleIdentifier.has_value() != _remoteViewControllerClassName.has_value()) {
        KSLogAlertItemUserNotifications().error(
            "Must specify both KSUserNotificationRemoteServiceBundleIdentifier and "
            "KSUserNotificationRemoteViewControllerClassName or neither");
        _remoteServiceBundleIdentifier.reset();
        _remoteViewControllerClassName.reset();
    }
    _extensionIdentifier = stringFor(message, KSUserNotificationExtensionIdentifierKey);
    const std::weak_ptr<KSUserNotificationAlert> weakSelf = sharedFromThis<KSUserNotificationAlert>();
    if (_extensionIdentifier) {
        // An extension wins over a remote service.
        std::shared_ptr<const TKViewServiceError> error;
        _alertExtension = TKApplicationExtension::extensionWithIdentifierError(*_extensionIdentifier, &error);
        // The alert is still presented when its extension cannot be found. Because of the return,
        // a remote service named in the same message is not tried instead.
        if (!_alertExtension) {
            KSLogAlertItemUserNotifications().error("Unable to find extension for identifier: \"%{public}@\" error: %{public}@",
                                                    *_extensionIdentifier, error ? error->reason() : std::string());
            _present();
            return;
        }
        // Items that cannot be decoded are logged and stay null; the extension is started all the
        // same.
        Value items;
        if (const Value& archived = message[KSUserNotificationExtensionItemsKey]; archived.isData()) {
            if (auto read = PropertyList::read(archived.dataValue())) {
                items = std::move(read.value);
            } else {
                KSLogAlertItemUserNotifications().error("Unable to decode the extension items: %{public}@",
                                                        read.error->message);
            }
        }
        _alertExtension->instantiateViewControllerWithInputItemsConnectionHandler<KSRemoteAlertContentHostViewController>(
            items, [weakSelf](const UUID& request, const std::shared_ptr<KSRemoteAlertContentHostViewController>& content,
                              const std::shared_ptr<const TKViewServiceError>& error) {
                const auto self = weakSelf.lock();
                // The alert may have been answered or cancelled while the extension was starting;
                // content that comes that late is dropped.
                if (!self || self->_cleanedUp) return;
                if (!content) {
                    KSLogAlertItemUserNotifications().error("Unable to create remote view controller: %{public}@",
                                                            error ? error->reason() : std::string());
                    self->_alertExtension.reset();
                    self->_present();
                    return;
                }
                self->_extensionRequest = request;
                self->_showContentWhenSized(content);
            });
        return;
    }
    if (!_remoteServiceBundleIdentifier) {
        _present();
        return;
    }
    // Presentation waits for the service to reply. A failure presents the alert anyway, so the
    // user still sees the message when the service is unavailable.
    TKRemoteViewController::requestViewControllerFromServiceWithBundleIdentifierConnectionHandler<
        KSRemoteAlertContentHostViewController>(
        *_remoteViewControllerClassName, *_remoteServiceBundleIdentifier,
        [weakSelf](const std::shared_ptr<KSRemoteAlertContentHostViewController>& content,
                   const std::shared_ptr<const TKViewServiceError>& error) {
            const auto self = weakSelf.lock();
            if (!self || self->_cleanedUp) return;
            if (!content || error) {
                self->_present();
                return;
            }
            self->_showContentWhenSized(content);
        });
}

// Stores the content for configureRequirePasscodeForActions to hand to the alert controller, then
// asks for its size and presents from the reply. An alert cleaned up in the meantime is left
// alone.
void KSUserNotificationAlert::_showContentWhenSized(const std::shared_ptr<KSRemoteAlertContentHostViewController>& content) {
    // The content shows inside the alert once it has said how big it is.
    _contentViewControllerForAlertController = content;
    const std::weak_ptr<KSUserNotificationAlert> weakSelf = sharedFromThis<KSUserNotificationAlert>();
    content->_getPreferredContentSizeWithReplyBlock([weakSelf] {
        if (const auto alert = weakSelf.lock(); alert && !alert->_cleanedUp) alert->_present();
    });
}

// Takes the alert down without ending it. While the flag is set, didDeactivateForReason sends no
// answer. This relies on the deactivation reporting back before the call returns; a later report
// would be treated as a real dismissal and could answer the sender with a cancel.
void KSUserNotificationAlert::_deactivateForPresentationUpdate() {
    _deactivatingForPresentationUpdate = true;
    KSShellServices::current().alerts().alertItemsController()->deactivateAlertItemReasonAnimated(
        sharedFromThis<KSUserNotificationAlert>(), KSAlertItemDeactivateReason::Normal, false);
    _deactivatingForPresentationUpdate = false;
}

// Shows the alert, or shows it again after an update. An active alert is taken down and activated
// anew, so that it is configured from the new fields. One that is neither active nor cleaned up is
// activated in the ordinary way, and a cleaned-up one is ignored, since its answer has gone out.
void KSUserNotificationAlert::_present() {
    const std::shared_ptr<KSUserNotificationAlert> self = sharedFromThis<KSUserNotificationAlert>();
    if (_isActivated) {
        const auto controller = KSShellServices::current().alerts().alertItemsController();
        // Visibility is read before the deactivation can change it. An alert that was on screen
        // returns without animation, so an update looks like a change in place; one that was not
        // visible animates in.
        const bool visible = controller->visibleAlertItem() == self;
        _deactivateForPresentationUpdate();
        controller->activateAlertItemAnimated(self, !visible);
    } else if (!_cleanedUp) {
        KSAlertItem::activateAlertItem(self);
    }
}

void KSUserNotificationAlert::configureRequirePasscodeForActions(bool locked, bool) {
    KSAlertController& alert = *alertController();
    if (_contentViewControllerForAlertController) {
        alert.setContentViewController(_contentViewControllerForAlertController);
    }
    // Header and message fall back separately: a locked alert with a lock-screen header but no
    // lock-screen message shows that header above the ordinary message.
    if (const auto& header = locked && _lockScreenAlertHeader ? _lockScreenAlertHeader : _alertHeader) {
        alert.setAlertTitle(*header);
    }
    const bool lockScreenMessage = locked && !_lockScreenAlertMessage.isNull();
    Value& message = lockScreenMessage ? _lockScreenAlertMessage : _alertMessage;
    if (!message.isNull()) {
        // The joined text replaces the list in the field. A later pass then finds plain text and
        // shows it unchanged, and the delimiter no longer plays a part.
        message = Value(joined(message, lockScreenMessage ? _lockScreenAlertMessageDelimiter : _alertMessageDelimiter));
        alert.setMessage(message.stringValue());
    }

    // The titles decide how many fields there are: a list gives one for each element, a single
    // string gives one, and null gives none. Initial values and input types are matched to the
    // fields by index, and a single value serves them all.
    const std::size_t fieldCount = _textFieldTitles.isArray() ? _textFieldTitles.count() : _textFieldTitles.isNull() ? 0 : 1;
    for (std::size_t i = 0; i < fieldCount; ++i) {
        alert.addTextFieldWithConfigurationHandler([&, i](TKTextField& field) {
            const Value& initial = _textFieldValues.isArray() ? _textFieldValues[i] : _textFieldValues;
            field.setText(initial.stringValue(""));
            field.setPlaceholder(elementOrValue(_textFieldTitles, i).stringValue(""));
            field.setSecureTextEntry(i < 48 && ((_requestFlags >> (kSysUserNotificationSecureTextFieldShift + i)) & 1) != 0);
            // Without a type in the message, the field keeps its own capitalization and correction
            // settings. The keyboard type below differs: it is set in any case, to 0 when absent.
            if (const auto type = elementOrValue(_autocapitalizationTypes, i).asInteger()) {
                field.setAutocapitalizationType(static_cast<TKTextAutocapitalizationType>(*type));
            }
            if (const auto type = elementOrValue(_autocorrectionTypes, i).asInteger()) {
                field.setAutocorrectionType(static_cast<TKTextAutocorrectionType>(*type));
            }
            field.setKeyboardType(static_cast<long>(elementOrValue(_keyboardTypes, i).integerValue(0)));
            field.setKeyboardAppearance(TKKeyboardAppearance::Dark);
        });
    }

    const bool noDefaultButton = (_requestFlags & kSysUserNotificationNoDefaultButtonFlag) != 0;
    const bool alternate = _alternateButtonTitle && !_alternateButtonTitle->empty();
    const bool other = _otherButtonTitle && !_otherButtonTitle->empty();
    // Buttons are left out when neither an alternate, an other nor a default button is wanted, and
    // on a locked device unless the message asks for them there. The texts, fields and content set
    // above stay in place.
    if (!((alternate || other || !noDefaultButton) && (!locked || _displayActionButtonOnLockScreenFlag))) {
        return;
    }
    const std::weak_ptr<KSUserNotificationAlert> weakSelf = sharedFromThis<KSUserNotificationAlert>();
    const auto addButton = [&](const std::string& title, TKAlertActionStyle style, std::int32_t response,
                               bool preferred) {
        // The alert reaches the controller that holds this action, so a strong capture could keep
        // the alert alive through its own button.
        auto action = std::make_shared<TKAlertAction>(title, style, [weakSelf, response](TKAlertAction&) {
            if (const auto self = weakSelf.lock()) {
                self->dismissIfNecessaryWithResponse(response);
            }
        });
        alert.addAction(action);
        if (preferred) {
            alert.setPreferredAction(action);
        }
    };
    if (alternate) {
        // A lone alternate button takes the cancel style; next to an other button it is an
        // ordinary one. The tag picks the preferred button: 1 the alternate, 2 the other, and 0 or
        // less the default, which includes the -1 of a message without a tag.
        addButton(*_alternateButtonTitle, other ? TKAlertActionStyle::Default : TKAlertActionStyle::Cancel,
                  kSysUserNotificationAlternateResponse, _defaultButtonTag == 1);
    }
    if (other) {
        addButton(*_otherButtonTitle, TKAlertActionStyle::Default, kSysUserNotificationOtherResponse,
                  _defaultButtonTag == 2);
    }
    // A title from the message is used even when the no-default flag is set. Without a title, the
    // flag leaves the text empty and no button is added, and otherwise the button reads as the
    // localized OK. An empty title in the message also means no default button.
    const std::string defaultTitle =
        _defaultButtonTitle ? *_defaultButtonTitle : noDefaultButton ? std::string() : KSIconLocalizedString("OK");
    if (!defaultTitle.empty()) {
        addButton(defaultTitle, TKAlertActionStyle::Default, kSysUserNotificationDefaultResponse, _defaultButtonTag <= 0);
    }
}

// Opens the application named by the message, at once when the user is authenticated and otherwise
// after an unlock. A URL wins over a bundle identifier: if the URL leads to no application, the
// identifier is not tried and nothing opens.
void KSUserNotificationAlert::_launchDefaultResponseApplication() {
    const auto applications = KSShellServices::current().applications().applicationControllerIfExists();
    if (!applications) {
        return;
    }
    std::shared_ptr<KSApplication> application;
    KSLaunchIntent intent{.source = KSLaunchSource::Alert};
    if (_defaultResponseLaunchURL) {
        // The lookup may put another URL in place of the given one, so the intent takes the
        // outcome and not the field.
        std::string resolvedURL = *_defaultResponseLaunchURL;
        if (const auto bundleID = KSWorkspaceApplicationIdentifierForURL(*_defaultResponseLaunchURL, nullptr, false,
                                                                         &resolvedURL)) {
            application = applications->applicationWithBundleIdentifier(*bundleID);
            intent.url = resolvedURL;
        }
    } else if (_defaultResponseLaunchBundleID) {
        application = applications->applicationWithBundleIdentifier(*_defaultResponseLaunchBundleID);
    }
    if (!application) {
        return;
    }
    intent.bundleIdentifier = application->bundleIdentifier();
    if (KSUserAuthenticationController::sharedInstance()->isAuthenticated()) {
        _defaultResponseAppLaunchWaitingForPasscode = false;
        KSWorkspaceLaunch(std::move(intent));
        return;
    }
    // While this is set, didDeactivateForReason does not answer for an alert that the unlock takes
    // down, and performUnlockAction acts even without an unlock tag. It has to be set before the
    // request, because the unlock may deactivate the alert before the completion runs.
    _defaultResponseAppLaunchWaitingForPasscode = true;
    auto request = std::make_shared<KSLockScreenUnlockRequest>();
    request->setSource(KSUnlockSource::Notification);
    request->setIntent(KSLockScreenUnlockRequest::AuthenticateAndDismiss);
    request->setName(kUnlockRequestName);
    const std::weak_ptr<KSUserNotificationAlert> weakSelf = sharedFromThis<KSUserNotificationAlert>();
    // The completion owns its copy of the intent, so the application opens after a successful
    // unlock even if the alert no longer exists by then.
    KSShellServices::current().lock().lockScreenManager()->unlockWithRequestCompletion(
        request, [weakSelf, intent = std::move(intent)](bool unlocked) {
            if (const auto self = weakSelf.lock()) {
                self->_defaultResponseAppLaunchWaitingForPasscode = false;
            }
            // Only a successful unlock opens the application.
            if (unlocked) {
                KSWorkspaceLaunch(intent);
            }
        });
}

// Handles a pressed button. Clearing the active state before answering stops the timeout and keeps
// the deactivation at the end from counting as a cancel. The default response also opens the
// application, if the message names one.
void KSUserNotificationAlert::dismissIfNecessaryWithResponse(std::int32_t response) {
    if (response == kSysUserNotificationDefaultResponse && (_defaultResponseLaunchURL || _defaultResponseLaunchBundleID)) {
        _launchDefaultResponseApplication();
    }
    _setActivated(false);
    _sendResponseAndCleanUp(response);
    deactivateForButton();
}

// Sends the first answer and cleans up; later calls return at once. Several paths can arrive for
// the same alert: cancel() answers first, and the deactivation it starts may come back here
// through didDeactivateForReason. The mark is set before sending, so a call made during the
// clean-up is ignored as well.
void KSUserNotificationAlert::_sendResponseAndCleanUp(std::int32_t response) {
    if (_sentResponse) {
        return;
    }
    _sentResponse = true;
    _replyFlags = static_cast<std::uint32_t>(response);
    const std::shared_ptr<KSAlertController>& alert = _alertController();
    const std::size_t fieldCount = alert ? alert->textFields().size() : 0;
    Value::Bytes payload;
    // One field is sent as a bare string and several as a list in field order: a single field
    // holding x gives "x", two holding x and y give ["x", "y"]. A cancel carries no text. If the
    // property list cannot be written, the answer still goes out, with an empty payload.
    if (fieldCount > 0 && response != kSysUserNotificationCancelResponse) {
        Value values;
        if (fieldCount == 1) {
            values = Value(alert->textFields().front()->text());
        } else {
            Value::Array texts;
            for (const auto& field : alert->textFields()) {
                texts.emplace_back(field->text());
            }
            values = Value(std::move(texts));
        }
        const PropertyList::WriteResult written =
            PropertyList::write(Value{{kSysUserNotificationTextFieldValuesKey, values}}, PropertyList::Format::XML);
        if (written) {
            payload = written.bytes;
        }
    }
    KSLogAlertItemUserNotifications().info("Sending back %d textField response(s) to alert item owner.",
                                           static_cast<int>(fieldCount));
    // A message that was sent uses up the right, so the port is cleared to keep _cleanup from
    // releasing it again. After a failure the port keeps its value, and _cleanup releases it along
    // with the watcher.
    if (_replyPort != SendRights::kNull && _replyPort != SendRights::kDeadName &&
        KSUserNotificationCenter::sendMessage(
            _replyPort, KSUserNotificationCenter::responseMessage(_replyPort, response, payload))) {
        _replyPort = SendRights::kNull;
    }
    _cleanup();
}

void KSUserNotificationAlert::_cleanup() {
    if (_cleanedUp) {
        return;
    }
    _setActivated(false);
    if (_portWatcher) {
        // The watcher's right goes with it, unless the answer used it up.
        if (_replyPort != SendRights::kNull && _replyPort != SendRights::kDeadName) {
            SendRights::release(_replyPort);
            _replyPort = SendRights::kNull;
        }
        _portWatcher->cancel();
        _portWatcher.reset();
    }
    if (_expirationTimer) {
        _expirationTimer->cancel();
        _expirationTimer.reset();
    }
    // Set before the notification so that observers find a finished alert. From here on _present
    // does nothing and _setActivated(true) raises.
    _cleanedUp = true;
    NotificationCenter::defaultCenter()->post(KSUserNotificationDoneNotification, sharedFromThis<KSUserNotificationAlert>());
}

// The mark is set first so that a deactivation that follows is handled as a cancel, whatever its
// reason. An alert that has already been answered sends nothing more but is still deactivated.
void KSUserNotificationAlert::cancel() {
    _canceled = true;
    if (!_sentResponse) {
        _sendResponseAndCleanUp(kSysUserNotificationCancelResponse);
    }
    deactivate();
}

// Records the state and restarts the timeout. The old timer goes on every call, so a new
// activation counts from the start: with a timeout of 30, an alert activated again after 20
// expires 30 after the second activation. A timeout of 0 or less sets no timer.
void KSUserNotificationAlert::_setActivated(bool activated) {
    if (activated && _cleanedUp) {
        RaiseInternalInconsistency("cannot activate an already cleaned up alert");
    }
    _isActivated = activated;
    if (_expirationTimer) {
        _expirationTimer->cancel();
        _expirationTimer.reset();
    }
    if (!activated || _timeout <= 0) {
        return;
    }
    _expirationTimer = DispatchTimer::withQueue(DispatchQueue::main());
    // With a repeat interval of forever, the timer fires once.
    _expirationTimer->setTimer(_timeout, DispatchTimeForever, 1);
    const std::weak_ptr<KSUserNotificationAlert> weakSelf = sharedFromThis<KSUserNotificationAlert>();
    _expirationTimer->setEventHandler([weakSelf] {
        if (const auto self = weakSelf.lock()) {
            if (self->_expirationTimer) {
                self->_expirationTimer->cancel();
                self->_expirationTimer.reset();
            }
            self->cancel();
        }
    });
    _expirationTimer->resume();
}

// The state comes first because _setActivated raises for a cleaned-up alert, and then no sound is
// played.
void KSUserNotificationAlert::willActivate() {
    _setActivated(true);
    playPresentationSound();
    KSAlertItem::willActivate();
}

// An alert that could not be shown is answered with a cancel, so the sender does not wait for a
// user who never saw it.
void KSUserNotificationAlert::didFailToActivate() {
    _setActivated(false);
    _sendResponseAndCleanUp(kSysUserNotificationCancelResponse);
    KSAlertItem::didFailToActivate();
}

// The sound ends whenever the alert is taken down, including the short removal during a
// presentation update.
void KSUserNotificationAlert::willDeactivateForReason(KSAlertItemDeactivateReason reason) {
    _stopSound();
    KSAlertItem::willDeactivateForReason(reason);
}

// Decides whether a deactivation counts as an answer. A cancelled alert is answered in any case.
// Otherwise the sender gets a cancel if the alert was still active and the reason is not one that
// leaves it waiting, such as pending, or a lock when _dismissOnLock is not set.
void KSUserNotificationAlert::didDeactivateForReason(KSAlertItemDeactivateReason reason) {
    if (_deactivatingForPresentationUpdate) {
        // The alert is about to come back, so no answer is sent and the base class is not told.
        // The timeout keeps running until the next _setActivated replaces it.
        _isActivated = false;
        return;
    }
    if (_canceled) {
        _sendResponseAndCleanUp(kSysUserNotificationCancelResponse);
    } else {
        // Worked out before _setActivated(false) below clears _isActivated. After a button press
        // the alert is already inactive at this point, so no second answer is tried.
        bool answers = reason != KSAlertItemDeactivateReason::Pended && _isActivated;
        // After an unlock the alert stays unanswered if the sender asked for that or if a launch
        // is waiting for the passcode. It becomes inactive without being cleaned up, so it can
        // still be activated again or answered by performUnlockAction.
        if (reason == KSAlertItemDeactivateReason::Unlock &&
            (_dontDismissOnUnlock || _defaultResponseAppLaunchWaitingForPasscode)) {
            answers = false;
        }
        if (reason == KSAlertItemDeactivateReason::Lock && !_dismissOnLock) {
            answers = false;
        }
        // A pended alert keeps its active state and its timer, so it can still time out with a
        // cancel while it is off screen.
        if (reason != KSAlertItemDeactivateReason::Pended) {
            _setActivated(false);
        }
        if (answers && static_cast<int>(reason) != kSysUserNotificationCancelResponse) {
            _sendResponseAndCleanUp(kSysUserNotificationCancelResponse);
        }
    }
    KSAlertItem::didDeactivateForReason(reason);
}

// Lets an unlock answer the alert, depending on the tag. With -1 and no launch waiting, nothing
// happens. A tag of 2 is sent back as response 2. With 0 the default response is sent, after
// opening the application if the user is authenticated. With -1 and a launch waiting, the
// application opens and the default response is sent if the user is authenticated; otherwise the
// alert stays unanswered.
void KSUserNotificationAlert::performUnlockAction() {
    if (_unlockActionButtonTag == -1 && !_defaultResponseAppLaunchWaitingForPasscode) {
        return;
    }
    _defaultResponseAppLaunchWaitingForPasscode = false;
    if (_unlockActionButtonTag != 0 && _unlockActionButtonTag != -1) {
        _sendResponseAndCleanUp(_unlockActionButtonTag);
        return;
    }
    if (KSUserAuthenticationController::sharedInstance()->isAuthenticated()) {
        _launchDefaultResponseApplication();
        _sendResponseAndCleanUp(kSysUserNotificationDefaultResponse);
    } else if (_unlockActionButtonTag == 0) {
        _sendResponseAndCleanUp(kSysUserNotificationDefaultResponse);
    }
}

// Builds the sound on the first call and keeps it. A sound file wins over a system sound ID, and
// with neither the result is null. The mark is set before loading, so a file that fails to load is
// not tried again, and a later message does not change a sound that has been made.
std::shared_ptr<KSUISound> KSUserNotificationAlert::sound() {
    if (_soundMade) {
        return _sound;
    }
    _soundMade = true;
    if (!_soundPath) {
        if (_soundID != 0) {
            _sound = KSUISound::soundWithSystemSoundID(_soundID);
            _sound->setSoundBehavior(_soundIDBehavior);
            _sound->setVibrationPattern(_vibrationPattern);
        }
        return _sound;
    }
    // With an alert type, the file becomes the tone of a tone alert; without one, it is played
    // below as a media item with the sender's attributes. In both forms the repeat duration does
    // two jobs: a value of 30 turns repeating on and also sets the maximum duration to 30.
    if (_soundAlertType != 0) {
        _sound = std::make_shared<KSUISound>(KSUISoundType::ToneAlert);
        _sound->setAlertConfiguration(Value{{"alertType", Value(_soundAlertType)},
                                            {"topic", _soundAlertTopic ? Value(*_soundAlertTopic) : Value()},
                                            {"externalToneFileURL", Value("file://" + *_soundPath)},
                                            {"shouldRepeat", Value(_soundRepeatDuration > 0)},
                                            {"maximumDuration", Value(_soundRepeatDuration)},
                                            {"externalVibrationPattern", _vibrationPattern}});
        return _sound;
    }
    std::string error;
    const std::shared_ptr<AudioPlayerItem> item = AudioPlayerItem::itemWithPath(*_soundPath, &error);
    if (!item) {
        KSLogAlertItemUserNotifications().info("Error creating AudioPlayerItem: %{public}@", error);
        return nullptr;
    }
    if (_avItemAttributes.isDictionary()) {
        for (const auto& [key, value] : _avItemAttributes.dictionaryValue()) {
            std::string attributeError;
            // Attributes are applied one at a time; one that is refused is logged, and the sound
            // is still made with the others.
            if (!item->setAttributeForKey(value, key, &attributeError)) {
                KSLogAlertItemUserNotifications().info(
                    "Unable to set attribute key '%{public}@' to '%{public}@' on AudioPlayerItem: %{public}@",
                    key, value.description(), attributeError);
            }
        }
    }
    _sound = std::make_shared<KSUISound>(KSUISoundType::MediaItem);
    _sound->setAvItem(item);
    _sound->setVibrationPattern(_vibrationPattern);
    _sound->setRepeating(_soundRepeatDuration > 0);
    _sound->setMaxDuration(_soundRepeatDuration);
    _sound->setControllerAttributes(_avControllerAttributes);
    return _sound;
}

void KSUserNotificationAlert::_playPresentationSound() {
    if (const std::shared_ptr<KSUISound> presentationSound = sound()) {
        KSShellServices::current().backlight().soundController()->playSoundWithDefaultEnvironment(presentationSound);
    }
}

// Works from _sound and not from sound(), so stopping does not build a sound that was never asked
// for.
void KSUserNotificationAlert::_stopSound() {
    if (_sound) {
        if (const auto player = KSShellServices::current().backlight().soundControllerIfExists()) {
            player->stopSound(_sound);
        }
    }
}

std::string KSUserNotificationAlert::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_alertHeader.value_or(""), "title");
    builder.appendStringWithName(_alertSource, "source");
    // The sound appears as its file path if there is one, otherwise as the system sound ID in
    // digits; with neither, the entry is left out.
    if (_soundPath || _soundID != 0) {
        builder.appendStringWithName(_soundPath.value_or(std::to_string(_soundID)), "sound");
    }
    return builder.build();
}

// Gives the same entries as description() with the sender's process ID added.
std::string KSUserNotificationAlert::publicDescription() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_alertHeader.value_or(""), "title");
    builder.appendStringWithName(_alertSource, "source");
    builder.appendIntegerWithName(_auditToken->pid(), "pid");
    if (_soundPath || _soundID != 0) {
        builder.appendStringWithName(_soundPath.value_or(std::to_string(_soundID)), "sound");
    }
    return builder.build();
}
