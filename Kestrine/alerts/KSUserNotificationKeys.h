/*
 * Fixes the wire contract between senders and the shell: string keys for the payload dictionary,
 * bits for the message id of a request, and codes for the message id of its response.
 * KSUserNotificationCenter looks at the cancel and update bits and uses the token to find a live
 * alert, while KSUserNotificationAlert takes its content and behavior from the request. The values
 * must match on both sides, so changing a string or number here breaks senders built with the old
 * one, whereas renaming a constant does not.
 */
#pragma once

// The keys of a user-notification request dictionary, shared by the shell
// and the processes that send requests to its user-notification port.
inline constexpr const char* kSysUserNotificationTokenKey = "SysUserNotificationToken";
// An alert that times out answers 3, the same code as a cancelled one.
inline constexpr const char* kSysUserNotificationTimeoutKey = "SysUserNotificationTimeout";
inline constexpr const char* kSysUserNotificationAlertSourceKey = "SysUserNotificationAlertSource";
inline constexpr const char* kSysUserNotificationAlertTopMostKey = "SysUserNotificationAlertTopMost";
inline constexpr const char* kSysUserNotificationKeyboardTypesKey = "SysUserNotificationKeyboardTypes";
// A path outside the sender's container and the system's resources is logged and treated as if
// none had been given. The same goes for the icon, attachment and localization paths.
inline constexpr const char* kSysUserNotificationSoundPathKey = "SysUserNotificationSoundPath";
// Names the bundle whose default table localizes the request's strings. Without a usable bundle
// the strings are shown as sent, so a sender may pass either table keys or finished text.
inline constexpr const char* kSysUserNotificationLocalizationPathKey = "SysUserNotificationLocalizationPath";
inline constexpr const char* kSysUserNotificationAlertHeaderKey = "SysUserNotificationAlertHeader";
// The alert keeps the message as a Value rather than a string. When a list is localized, its
// strings are kept in order and other elements are dropped.
inline constexpr const char* kSysUserNotificationAlertMessageKey = "SysUserNotificationAlertMessage";
inline constexpr const char* kSysUserNotificationDefaultButtonTitleKey = "SysUserNotificationDefaultButtonTitle";
inline constexpr const char* kSysUserNotificationAlternateButtonTitleKey = "SysUserNotificationAlternateButtonTitle";
inline constexpr const char* kSysUserNotificationOtherButtonTitleKey = "SysUserNotificationOtherButtonTitle";
inline constexpr const char* kSysUserNotificationTextFieldTitlesKey = "SysUserNotificationTextFieldTitles";
// What the fields hold when a button ends the alert goes back to the sender in the payload of the
// response.
inline constexpr const char* kSysUserNotificationTextFieldValuesKey = "SysUserNotificationTextFieldValues";

inline constexpr const char* KSUserNotificationDisplayActionButtonOnLockScreen = "KSUserNotificationDisplayActionButtonOnLockScreen";
// Separate from the lock behavior: the alert's reappearsAfterUnlock returns this flag, which
// starts false.
inline constexpr const char* KSUserNotificationDontDismissOnUnlock = "KSUserNotificationDontDismissOnUnlock";
inline constexpr const char* KSUserNotificationBehavesSuperModally = "KSUserNotificationBehavesSuperModally";
inline constexpr const char* KSUserNotificationAllowInLoginWindow = "KSUserNotificationAllowInLoginWindow";
inline constexpr const char* KSUserNotificationAllowInSetupKey = "KSUserNotificationAllowInSetup";
inline constexpr const char* KSUserNotificationPendInSetupIfNotAllowedKey = "KSUserNotificationPendInSetupIfNotAllowed";
inline constexpr const char* KSUserNotificationPendWhileKeyBagLockedKey = "KSUserNotificationPendWhileKeyBagLocked";
inline constexpr const char* KSUserNotificationAllowedApplicationsKey = "KSUserNotificationAllowedApplications";
inline constexpr const char* KSUserNotificationAllowInCarKey = "KSUserNotificationAllowInCar";
// One flag in the alert gives two answers: dismissOnLock returns it and reappearsAfterLock returns
// its opposite, so an alert that a lock doesn't dismiss comes back after it.
inline constexpr const char* KSUserNotificationDismissOnLock = "KSUserNotificationDismissOnLock";
inline constexpr const char* KSUserNotificationAllowMenuButtonDismissal = "KSUserNotificationAllowMenuButtonDismissal";
inline constexpr const char* KSUserNotificationForcesModalAlertAppearance = "KSUserNotificationForcesModalAlertAppearance";
inline constexpr const char* KSUserNotificationDismissesOverlaysInLockScreen = "KSUserNotificationDismissesOverlaysInLockScreen";
// The alert's tag starts at -1, outside the response codes 0 to 3, so an unset tag can't be
// mistaken for one of them. The unlock-action tag starts the same way.
inline constexpr const char* KSUserNotificationDefaultButtonTag = "KSUserNotificationDefaultButtonTag";
// Unlike the other on/off settings of the alert, this one starts true, so a sender uses the key to
// forbid the dismissal.
inline constexpr const char* KSUserNotificationAllowLockscreenDismissalKey = "KSUserNotificationAllowLockscreenDismissal";
inline constexpr const char* KSUserNotificationButtonTagForUnlockActionKey = "KSUserNotificationButtonTagForUnlockAction";
inline constexpr const char* KSUserNotificationDefaultResponseLaunchBundleID = "KSUserNotificationDefaultResponseLaunchBundleID";
// Survives an update that leaves it out, while other omitted keys return to their defaults. An
// update therefore has to repeat everything else it wants to keep.
inline constexpr const char* KSUserNotificationDefaultResponseLaunchURL = "KSUserNotificationDefaultResponseLaunchURL";
inline constexpr const char* KSUserNotificationTextAutocapitalizationType = "KSUserNotificationTextAutocapitalizationType";
inline constexpr const char* KSUserNotificationTextAutocorrectionType = "KSUserNotificationTextAutocorrectionType";
inline constexpr const char* KSUserNotificationIconImagePath = "KSUserNotificationIconImagePath";
inline constexpr const char* KSUserNotificationAttachmentImagePath = "KSUserNotificationAttachmentImagePath";
inline constexpr const char* KSUserNotificationSystemSoundIDKey = "KSUserNotificationSystemSoundID";
// The alert's behavior value starts at 1, while its sound ID starts at 0.
inline constexpr const char* KSUserNotificationSystemSoundBehaviorKey = "KSUserNotificationSystemSoundBehavior";
inline constexpr const char* KSUserNotificationSoundVibrationPatternKey = "KSUserNotificationSoundVibrationPattern";
inline constexpr const char* KSUserNotificationSoundAlertTypeKey = "KSUserNotificationSoundAlertType";
inline constexpr const char* KSUserNotificationSoundAlertTopicKey = "KSUserNotificationSoundAlertTopic";
inline constexpr const char* KSUserNotificationSoundAudioPlayerControllerAttributesDictionaryKey =
    "KSUserNotificationSoundAudioPlayerControllerAttributesDictionary";
inline constexpr const char* KSUserNotificationSoundAudioPlayerItemAttributesDictionaryKey =
    "KSUserNotificationSoundAudioPlayerItemAttributesDictionary";
inline constexpr const char* KSUserNotificationSoundRepeatDurationKey = "KSUserNotificationSoundRepeatDuration";
inline constexpr const char* KSUserNotificationAlertMessageDelimiterKey = "KSUserNotificationAlertMessageDelimiter";
// The lock-screen header, message and delimiter are held apart from the ordinary ones, so giving
// one set does not overwrite the other.
inline constexpr const char* KSUserNotificationLockScreenAlertHeaderKey = "KSUserNotificationLockScreenAlertHeader";
inline constexpr const char* KSUserNotificationLockScreenAlertMessageKey = "KSUserNotificationLockScreenAlertMessage";
inline constexpr const char* KSUserNotificationLockScreenAlertMessageDelimiterKey =
    "KSUserNotificationLockScreenAlertMessageDelimiter";
inline constexpr const char* KSUserNotificationRemoteServiceBundleIdentifierKey =
    "KSUserNotificationRemoteServiceBundleIdentifier";
// Goes with the service's bundle identifier above. The remote content appears inside the alert,
// which is presented only once that content has given its size.
inline constexpr const char* KSUserNotificationRemoteViewControllerClassNameKey =
    "KSUserNotificationRemoteViewControllerClassName";
inline constexpr const char* KSUserNotificationExtensionIdentifierKey = "KSUserNotificationExtensionIdentifier";
inline constexpr const char* KSUserNotificationExtensionItemsKey = "KSUserNotificationExtensionItems";

// Request flags, the message id of a request.
inline constexpr unsigned kSysUserNotificationAlertLevelMask = 3;
// The plain alert level.
inline constexpr unsigned kSysUserNotificationPlainAlertLevel = 3;
// Acts on a live alert of the same sender with the same token and creates nothing.
inline constexpr unsigned kSysUserNotificationCancelFlag = 8;
// Loses to the cancel flag: flags of 24 (8 + 16) cancel the alert.
inline constexpr unsigned kSysUserNotificationUpdateFlag = 16;
// Independent of the level in the low two bits: flags of 35 (32 + 3) ask for a plain alert without
// a default button.
inline constexpr unsigned kSysUserNotificationNoDefaultButtonFlag = 32;
// Bit 16 + i: text field i takes secure entry.
inline constexpr unsigned kSysUserNotificationSecureTextFieldShift = 16;

// Response codes, the message id of a response.
inline constexpr int kSysUserNotificationDefaultResponse = 0;
inline constexpr int kSysUserNotificationAlternateResponse = 1;
inline constexpr int kSysUserNotificationOtherResponse = 2;
// Stands for every ending without a button, such as a cancel, a timeout or a lock, and is also the
// answer to a sender without the entitlement. The code alone doesn't tell a sender which of these
// happened.
inline constexpr int kSysUserNotificationCancelResponse = 3;

// Posted with the alert as object once an alert has answered and cleaned up.
inline constexpr const char* KSUserNotificationDoneNotification = "KSUserNotificationDoneNotification";
