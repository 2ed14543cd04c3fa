/*
 * Defines the numeric keys of activation settings and the record that stores values under them.
 * The record joins two bases: KSSettingsRecord does the storing, copying and clearing through its
 * underscored methods, and KSActivationSettingsProtocol is the public face that holders of a
 * record share. The methods here are therefore thin bridges from one to the other. What the class
 * adds itself is the table of key names and the redaction of URLs in descriptions.
 */
#pragma once

#include "applications/KSActivationSettingsProtocol.h"
#include "applications/KSSettingsRecord.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

// Keys of activation settings. Each prints as the name after its prefix, first
// letter lowered; key 0, "notASetting", is never stored.
inline constexpr std::uint32_t kKSAppActivationSettingNoAnimate = 1;
// Related keys are not always neighbours: 2, 58 and 62 all concern the suspension of others.
inline constexpr std::uint32_t kKSAppActivationSettingAnimationDurationForOthersSuspension = 2;
inline constexpr std::uint32_t kKSAppActivationSettingHomeScreenSnapshot = 3;
inline constexpr std::uint32_t kKSAppActivationSettingSuspended = 4;
inline constexpr std::uint32_t kKSAppActivationSettingSeo = 5;
// The one key whose value is described specially; valueDescriptionForFlagObjectOfSetting compares
// against it.
inline constexpr std::uint32_t kKSAppActivationSettingURL = 6;
inline constexpr std::uint32_t kKSAppActivationSettingEventOnly = 7;
inline constexpr std::uint32_t kKSAppActivationSettingSafe = 8;
inline constexpr std::uint32_t kKSAppActivationSettingAnimateWithoutPNG = 9;
inline constexpr std::uint32_t kKSAppActivationSettingAnimatePreviousWithoutPNG = 10;
inline constexpr std::uint32_t kKSAppActivationSettingPreferSceneSnapshots = 11;
inline constexpr std::uint32_t kKSAppActivationSettingAnimateLiveContentASAP = 12;
inline constexpr std::uint32_t kKSAppActivationSettingAnimationDelay = 13;
inline constexpr std::uint32_t kKSAppActivationSettingReverseAnimation = 14;
inline constexpr std::uint32_t kKSAppActivationSettingSourceIdentifier = 15;
inline constexpr std::uint32_t kKSAppActivationSettingAnnotation = 16;
inline constexpr std::uint32_t kKSAppActivationSettingLaunchOptions = 17;
inline constexpr std::uint32_t kKSAppActivationSettingLaunchImageName = 18;
inline constexpr std::uint32_t kKSAppActivationSettingUserLaunchEventTime = 19;
inline constexpr std::uint32_t kKSAppActivationSettingClassicOverride = 20;
inline constexpr std::uint32_t kKSAppActivationSettingAppLink = 21;
inline constexpr std::uint32_t kKSAppActivationSettingAppLinkState = 22;
inline constexpr std::uint32_t kKSAppActivationSettingEscapingAppLink = 23;
inline constexpr std::uint32_t kKSAppActivationSettingBreadcrumbSourceIdentifier = 24;
inline constexpr std::uint32_t kKSAppActivationSettingBreadcrumbNavigationAction = 25;
// Not to be confused with key 41, FromQuesa: both names mention it, but they are separate settings
// and setting one leaves the other alone.
inline constexpr std::uint32_t kKSAppActivationSettingQuesaVisible = 26;
inline constexpr std::uint32_t kKSAppActivationSettingTodayViewVisible = 27;
inline constexpr std::uint32_t kKSAppActivationSettingBannerLongLookVisible = 28;
inline constexpr std::uint32_t kKSAppActivationSettingProcessLaunchIntent = 29;
// Keys 30 to 48 are an unbroken run of From... names, but FromDeactivatingAlert is 60, so a range
// check on 30 to 48 would not cover them all.
inline constexpr std::uint32_t kKSAppActivationSettingFromHomeScreen = 30;
inline constexpr std::uint32_t kKSAppActivationSettingFromLocked = 31;
inline constexpr std::uint32_t kKSAppActivationSettingFromPellis = 32;
inline constexpr std::uint32_t kKSAppActivationSettingFromBanner = 33;
inline constexpr std::uint32_t kKSAppActivationSettingFromBulletinList = 34;
inline constexpr std::uint32_t kKSAppActivationSettingFromAssistant = 35;
inline constexpr std::uint32_t kKSAppActivationSettingFromCorvid = 36;
inline constexpr std::uint32_t kKSAppActivationSettingFromCC = 37;
inline constexpr std::uint32_t kKSAppActivationSettingFromIconWithLeafIdentifier = 38;
inline constexpr std::uint32_t kKSAppActivationSettingFromLockScreenBottomCorner = 39;
inline constexpr std::uint32_t kKSAppActivationSettingFromSystemGesture = 40;
inline constexpr std::uint32_t kKSAppActivationSettingFromQuesa = 41;
inline constexpr std::uint32_t kKSAppActivationSettingFromBreadcrumb = 42;
inline constexpr std::uint32_t kKSAppActivationSettingFromCommandTab = 43;
inline constexpr std::uint32_t kKSAppActivationSettingFromSystemServiceRequest = 44;
inline constexpr std::uint32_t kKSAppActivationSettingFromTrustedSystemServiceRequest = 45;
inline constexpr std::uint32_t kKSAppActivationSettingFromShortcutItem = 46;
inline constexpr std::uint32_t kKSAppActivationSettingFromWidget = 47;
inline constexpr std::uint32_t kKSAppActivationSettingFromNotificationContentExtension = 48;
inline constexpr std::uint32_t kKSAppActivationSettingAsNowPlaying = 49;
inline constexpr std::uint32_t kKSAppActivationSettingLaunchForegroundUnderLockScreen = 50;
inline constexpr std::uint32_t kKSAppActivationSettingIgnoringOcclusionsReason = 51;
inline constexpr std::uint32_t kKSAppActivationSettingMainSceneDisplayItem = 52;
inline constexpr std::uint32_t kKSAppActivationSettingVeskaPellisAppSuggestion = 53;
inline constexpr std::uint32_t kKSAppActivationSettingPinSideApp = 54;
inline constexpr std::uint32_t kKSAppActivationSettingResizeSideAppNarrow = 55;
inline constexpr std::uint32_t kKSAppActivationSettingResizeSideAppLarge = 56;
inline constexpr std::uint32_t kKSAppActivationSettingDontResetSwitchAppList = 57;
inline constexpr std::uint32_t kKSAppActivationSettingAnimateOthersSuspension = 58;
inline constexpr std::uint32_t kKSAppActivationSettingDimScreen = 59;
inline constexpr std::uint32_t kKSAppActivationSettingFromDeactivatingAlert = 60;
inline constexpr std::uint32_t kKSAppActivationSettingAsPanel = 61;
inline constexpr std::uint32_t kKSAppActivationSettingAnimationStartForOthersSuspension = 62;
// The last key, matching the last of the 64 names at index 63. A new key takes 64 and needs the
// name table enlarged and a name added at that same index; renumbering an existing key would make
// it print under another name.
inline constexpr std::uint32_t kKSAppActivationSettingAnimationDuration = 63;

// A settings record of how an application or alert comes on screen.
class KSActivationSettings final : public KSSettingsRecord, public KSActivationSettingsProtocol {
public:
    // Defined beside the name table, which it hands to the base record.
    KSActivationSettings();

    // Flags and objects go through separate calls, each with its own way to remove a key: "not
    // set" here, null in setObjectForActivationSetting.
    void setFlagForActivationSetting(SWSettingFlag flag, std::uint32_t setting) override {
        _setFlagForSetting(flag, setting);
    }
    SWSettingFlag flagForActivationSetting(std::uint32_t setting) const override {
        return _flagForSetting(setting);
    }
    // Narrower than asking whether a flag is set: a key holding any flag other than 1 reads as
    // false. Use flagForActivationSetting to tell "no" from "not set".
    bool boolForActivationSetting(std::uint32_t setting) const override { return _boolForSetting(setting); }
    // Takes the value by copy and moves it on, so a caller that passes a temporary or moves its
    // value avoids a further copy.
    void setObjectForActivationSetting(Value object, std::uint32_t setting) override {
        _setObjectForSetting(std::move(object), setting);
    }
    Value objectForActivationSetting(std::uint32_t setting) const override {
        return _objectForSetting(setting);
    }
    // Passing the concrete record makes the copy a KSActivationSettings as well, so it keeps these
    // key names and the URL redaction.
    std::shared_ptr<KSActivationSettings> copyActivationSettings() const override { return _copyOf(*this); }
    // The base gets a borrowed raw pointer, valid because the caller's shared pointer lives
    // through the call. An empty shared pointer arrives there as nullptr, which by the protocol
    // changes nothing. Keys missing from `settings` keep their values here.
    void applyActivationSettings(const std::shared_ptr<const KSActivationSettings>& settings) override {
        _applySettings(settings.get());
    }
    // Empties this record in place, so whoever shares it sees it emptied too. A holder using
    // KSActivationSettingsForwarding instead clears its slot by the rule given as its template
    // argument.
    void clearActivationSettings() override { _clearSettings(); }

    // The URL to open prints as its scheme and host only: its path, query and
    // credentials may be private.
    std::optional<std::string> valueDescriptionForFlagObjectOfSetting(SWSettingFlag flag, const Value& object,
                                                                      SWSettingKey setting) const override;
};
