#pragma once

#include "alerts/KSAlertItem.h"

#include "sillwork/SWAuditToken.h"

#include "foundation/UUID.h"
#include "foundation/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class DeadNameSource;
class DispatchTimer;
class KSUISound;
class RWSProcessAssertion;
class SWBundle;
class TKApplicationExtension;
class TKViewController;
class KSRemoteAlertContentHostViewController;

// The alert item of one system-alert request of another process, made by the
// user-notification center. It reads the request dictionary, queues itself
// with the alert-item controller, builds its alert when shown, plays its
// sound and answers the sender exactly once: with the button's code (and the
// text of its text fields), or 3 when cancelled, timed out or dismissed by a
// lock or unlock. A later request from the same sender with the same token
// updates it in place. Files a request names (sound, icon, attachment,
// localization bundle) are used only when they lie inside the sender's own
// container or the system's resources. Main thread only.
class KSUserNotificationAlert final : public KSAlertItem {
public:
    // Use make: a new alert reads `message` and queues itself.
    static std::shared_ptr<KSUserNotificationAlert> make(const Value& message, std::uint32_t replyPort,
                                                         std::int32_t requestFlags,
                                                         const SWAuditToken::Words& auditToken);
    KSUserNotificationAlert(std::uint32_t replyPort, const SWAuditToken::Words& auditToken,
                            std::string alertSource);
    ~KSUserNotificationAlert() override;

    // Reads the request again (a key left out returns to its default; the
    // launch URL stays) and shows the new content.
    void updateWithMessageRequestFlags(const Value& message, std::int32_t requestFlags);
    std::int32_t token() const { return _token; }
    // The token a request names (0 when it names none).
    static std::int32_t tokenOfMessage(const Value& message);
    const std::shared_ptr<SWAuditToken>& auditToken() const { return _auditToken; }
    // Whether the request came from the process `auditToken` names.
    bool isFromSender(const SWAuditToken::Words& auditToken) const;
    std::uint32_t replyPort() const { return _replyPort; }
    // The sender or the timeout ends the alert: answers 3 and takes it away.
    void cancel();
    // The handler of every button.
    void dismissIfNecessaryWithResponse(std::int32_t response);
    bool isActivated() const { return _isActivated; }
    bool isCleanedUp() const { return _cleanedUp; }
    std::uint32_t replyFlags() const { return _replyFlags; }

    // --- Request fields
    std::int32_t timeout() const { return _timeout; }
    std::uint64_t requestFlags() const { return _requestFlags; }
    const std::optional<std::string>& alertHeader() const { return _alertHeader; }
    const Value& alertMessageValue() const { return _alertMessage; }
    const std::optional<std::string>& defaultButtonTitle() const { return _defaultButtonTitle; }
    const std::optional<std::string>& alternateButtonTitle() const { return _alternateButtonTitle; }
    const std::optional<std::string>& otherButtonTitle() const { return _otherButtonTitle; }
    const std::optional<std::string>& soundPath() const { return _soundPath; }
    std::uint32_t soundID() const { return _soundID; }
    double soundRepeatDuration() const { return _soundRepeatDuration; }
    std::int32_t defaultButtonTag() const { return _defaultButtonTag; }
    std::int32_t unlockActionButtonTag() const { return _unlockActionButtonTag; }
    const std::optional<std::string>& defaultResponseLaunchBundleID() const { return _defaultResponseLaunchBundleID; }
    const std::optional<std::string>& defaultResponseLaunchURL() const { return _defaultResponseLaunchURL; }
    bool defaultResponseAppLaunchWaitingForPasscode() const { return _defaultResponseAppLaunchWaitingForPasscode; }
    const std::string& alertSource() const { return _alertSource; }

    // --- Alert item
    bool shouldShowInLockScreen() const override { return _aboveLock; }
    bool dismissOnLock() const override { return _dismissOnLock; }
    bool allowMenuButtonDismissal() const override { return _allowMenuButtonDismissal; }
    bool allowLockScreenDismissal() const override { return _allowLockscreenDismissal; }
    bool allowInLoginWindow() const override { return _allowedInLoginWindow; }
    bool behavesSuperModally() const override { return _behavesSuperModally; }
    bool forcesModalAlertAppearance() const override { return _forcesModalAlertAppearance; }
    bool dismissesOverlaysOnLockScreen() const override { return _dismissesOverlaysOnLockScreen; }
    bool _displayActionButtonOnLockScreen() const { return _displayActionButtonOnLockScreenFlag; }
    bool reappearsAfterLock() const override { return !_dismissOnLock; }
    bool reappearsAfterUnlock() const override { return _dontDismissOnUnlock; }
    bool undimsScreen() const override { return true; }
    std::string alertTitle() const override { return _alertHeader.value_or(std::string()); }
    void configureRequirePasscodeForActions(bool locked, bool requirePasscodeForActions) override;
    void willActivate() override;
    void didFailToActivate() override;
    void willDeactivateForReason(KSAlertItemDeactivateReason reason) override;
    void didDeactivateForReason(KSAlertItemDeactivateReason reason) override;
    void _noteVolumeOrLockPressed() override { _stopSound(); }
    void performUnlockAction() override;
    void _playPresentationSound() override;
    // The presentation sound, made on first use; nullptr when there is none.
    std::shared_ptr<KSUISound> sound();
    // The remote service's content shown inside the alert, once it has
    // connected; nullptr without one.
    const std::shared_ptr<TKViewController>& contentViewControllerForAlertController() const {
        return _contentViewControllerForAlertController;
    }

    std::string description() const override;
    std::string publicDescription() const override;

private:
    void _watchReplyPort();
    void _present();
    // Keeps the remote content and presents once it has given its size.
    void _showContentWhenSized(const std::shared_ptr<KSRemoteAlertContentHostViewController>& content);
    void _deactivateForPresentationUpdate();
    void _setActivated(bool activated);
    void _sendResponseAndCleanUp(std::int32_t response);
    void _cleanup();
    void _stopSound();
    void _launchDefaultResponseApplication();
    // The path when it may be opened for the sender, else nothing (logged).
    std::optional<std::string> _permittedPath(const std::optional<std::string>& path, const char* what) const;
    bool _hasAnyButtonTitle() const;

    std::string _alertSource;
    std::shared_ptr<SWAuditToken> _auditToken;
    std::uint32_t _replyPort = 0;
    std::shared_ptr<DeadNameSource> _portWatcher;
    std::shared_ptr<DispatchTimer> _expirationTimer;
    bool _sentResponse = false;
    bool _cleanedUp = false;
    std::int32_t _token = 0;
    std::int32_t _timeout = 0;
    std::uint64_t _requestFlags = 0;
    std::optional<std::string> _alertHeader;
    Value _alertMessage;
    std::optional<std::string> _alertMessageDelimiter;
    std::optional<std::string> _lockScreenAlertHeader;
    Value _lockScreenAlertMessage;
    std::optional<std::string> _lockScreenAlertMessageDelimiter;
    std::optional<std::string> _defaultButtonTitle;
    std::optional<std::string> _alternateButtonTitle;
    std::optional<std::string> _otherButtonTitle;
    std::optional<std::string> _soundPath;
    std::uint32_t _soundID = 0;
    std::uint32_t _soundIDBehavior = 1;
    Value _vibrationPattern;
    std::int64_t _soundAlertType = 0;
    std::optional<std::string> _soundAlertTopic;
    Value _avControllerAttributes;
    Value _avItemAttributes;
    double _soundRepeatDuration = 0;
    Value _keyboardTypes;
    Value _autocapitalizationTypes;
    Value _autocorrectionTypes;
    Value _textFieldTitles;
    Value _textFieldValues;
    std::int32_t _defaultButtonTag = -1;
    std::int32_t _unlockActionButtonTag = -1;
    std::uint32_t _replyFlags = 0;
    std::optional<std::string> _defaultResponseLaunchBundleID;
    std::optional<std::string> _defaultResponseLaunchURL;
    std::optional<std::string> _remoteViewControllerClassName;
    std::optional<std::string> _remoteServiceBundleIdentifier;
    std::optional<std::string> _extensionIdentifier;
    // The extension found for the identifier, and its content's request.
    std::shared_ptr<TKApplicationExtension> _alertExtension;
    std::optional<UUID> _extensionRequest;
    // The remote service's content, shown inside the alert.
    std::shared_ptr<TKViewController> _contentViewControllerForAlertController;
    bool _allowedInLoginWindow = false;
    bool _canceled = false;
    bool _isActivated = false;
    bool _aboveLock = false;
    bool _displayActionButtonOnLockScreenFlag = false;
    bool _dismissOnLock = false;
    bool _dontDismissOnUnlock = false;
    bool _behavesSuperModally = false;
    bool _allowMenuButtonDismissal = false;
    bool _forcesModalAlertAppearance = false;
    bool _dismissesOverlaysOnLockScreen = false;
    bool _defaultResponseAppLaunchWaitingForPasscode = false;
    bool _deactivatingForPresentationUpdate = false;
    bool _soundMade = false;
    std::shared_ptr<KSUISound> _sound;
    std::shared_ptr<RWSProcessAssertion> _processAssertion;
    bool _allowLockscreenDismissal = true;

    // A string becomes its localization from `bundle`'s default table, a list
    // the list of its strings' localizations (other elements are dropped);
    // without a bundle strings and lists stay as they are; anything else is null.
    static Value _safeLocalizedValueWithBundle(const Value& value, const std::shared_ptr<SWBundle>& bundle);
};
