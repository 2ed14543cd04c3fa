#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"
#include "foundation/Value.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class TDObserver;

// The sound a bulletin plays: by default a system sound by number.
struct TDSound {
    enum SoundType : std::int64_t { SoundTypeSystemSound = 0, SoundTypeRingtone = 1, SoundTypeToneAlert = 2,
                                    SoundTypeSong = 3 };

    TDSound() = default;
    // A system sound.
    TDSound(std::uint32_t soundID) : systemSoundID(soundID) {}

    std::uint32_t systemSoundID = 0;
    SoundType soundType = SoundTypeSystemSound;
    // A system sound's or a song's file.
    std::optional<std::string> songPath;
    std::int64_t soundBehavior = 0;
    Value vibrationPattern;
    std::optional<std::string> ringtoneName;
    bool isRepeating = false;
    // Seconds; 0 for no limit.
    double maxDuration = 0;
    // The audio category a ringtone plays in.
    std::optional<std::string> audioCategory;
    // A tone alert's configuration (see ToneAlert).
    Value alertConfiguration;

    // The user's current tone for a tone-alert type (2: the text tone).
    static TDSound withToneAlert(std::int64_t toneAlertType) {
        TDSound sound;
        sound.soundType = SoundTypeToneAlert;
        sound.alertConfiguration = Value{{"toneAlertType", Value(static_cast<long long>(toneAlertType))}};
        return sound;
    }
    bool operator==(const TDSound&) const = default;
};

// One picture of a section's icon: image data, an image by name in a bundle,
// or an image file, the first that is set.
struct TDSectionIconVariant {
    std::int64_t format = 0;
    Value::Bytes imageData;
    std::string imageName;
    std::string bundlePath;
    std::string imagePath;
    // Already drawn as an application icon (no mask or gloss to add).
    bool precomposed = false;
    bool operator==(const TDSectionIconVariant&) const = default;
};

// The icon a section gives its bulletins, in one or more formats.
struct TDSectionIcon {
    std::vector<TDSectionIconVariant> variants;

    // The variant of `format`, else the largest format below it, else the
    // first; none without variants.
    const TDSectionIconVariant* _bestVariantForUIFormat(std::int64_t format) const {
        const TDSectionIconVariant* best = nullptr;
        for (const auto& variant : variants) {
            if (variant.format == format) return &variant;
            if (variant.format < format && (!best || variant.format > best->format)) best = &variant;
        }
        return best ? best : (variants.empty() ? nullptr : &variants.front());
    }
    bool operator==(const TDSectionIcon&) const = default;
};

// The small picture at the trailing edge of a bulletin, per text size.
struct TDImageDescriptor {
    Value::Bytes imageData;
    std::string imageName;
    std::string bundlePath;
    std::string filePath;
};

struct TDAccessoryIcon {
    // Content-size category name to image.
    std::map<std::string, TDImageDescriptor> imagesByContentSizeCategory;

    const TDImageDescriptor* imageForContentSizeCategory(const std::string& category) const {
        const auto found = imagesByContentSizeCategory.find(category);
        return found == imagesByContentSizeCategory.end() ? nullptr : &found->second;
    }
};

// Something the user can do with a bulletin (open it, answer it). The
// handler, given by whoever made the bulletin, carries it out for an origin
// (where the user chose it) and answers whether it did anything.
struct TDBulletinAction {
    enum ActivationMode : std::int64_t { ActivationModeForeground = 0, ActivationModeBackground = 1 };

    std::string identifier;
    ActivationMode activationMode = ActivationModeForeground;
    // The action may run while the device is passcode-locked.
    bool canBypassPinLock = false;
    // The user must prove who they are before it runs.
    bool authenticationRequired = false;
    // Carried out by a lock-screen plug-in rather than the application.
    bool pluginAction = false;
    // Carrying it out clears the bulletin.
    bool shouldDismissBulletin = false;
    // How a row action button shows it: its title, an optional colour (red,
    // green, blue, alpha), an optional button class name and a style (0
    // plain, 1 destructive, others custom). Actions without one show no button.
    struct Appearance {
        std::string title;
        std::optional<std::array<double, 4>> color;
        std::string viewClassName;
        std::int64_t style = 0;
    };
    std::optional<Appearance> appearance;
    std::function<bool(std::int64_t origin)> handler;
    // In place of `handler` for an action that takes the user's answer (the
    // typed text of a reply) in its parameters.
    std::function<bool(std::int64_t origin, const Value& parameters)> responseHandler;
    // What the banner does with it: 0 runs it, 1 asks for typed text first;
    // the settings of that (the text field's button title).
    std::int64_t behavior = 0;
    Value behaviorParameters;
    // A remote view opened inside the banner, and the service providing it.
    std::string remoteViewControllerClassName;
    std::string remoteServiceBundleIdentifier;
    // The application or URL the action opens; empty for none.
    std::string launchBundleID;
    std::string launchURL;

    bool hasLaunchAction() const { return !launchBundleID.empty() || !launchURL.empty(); }
    bool hasInteractiveAction() const { return !remoteViewControllerClassName.empty(); }
};

// One notification of an application as the bulletin server delivers it. The
// server hands the same object to every observer; observers do not change it.
struct TDBulletin final : public Object {
    using ActionBlock = std::function<bool()>;

    std::string bulletinID;
    // The application's bundle identifier.
    std::string sectionID;
    // The application's own record the bulletin stands for (an alarm's
    // identifier, say); empty for none.
    std::string recordID;
    // What its publisher names it by beyond this device (a suggestion handed
    // over from another device finds the bulletin by it); empty for none.
    std::string publisherMatchID;
    // What kind of bulletin its section sends (an alarm's countdown, say);
    // empty for none.
    std::string categoryID;
    // The data provider's own data (a dictionary), handed on with the
    // bulletin to whoever presents it.
    Value context;
    // Its arrival may light the screen.
    bool turnsOnDisplay = true;
    std::string title;
    std::string subtitle;
    std::string message;
    std::optional<TDSound> sound;
    // How many times the bulletin alerts again while the device stays locked.
    unsigned realertCount = 0;
    std::optional<TDBulletinAction> defaultAction;
    std::optional<TDBulletinAction> alternateAction;

    // What the lock screen's list needs of it.
    // A kind within the section (a message thread, a mail account) that
    // coalesced bulletins are counted by.
    std::string topic;
    // What unlocking from the bulletin's row does ("slide to reply"; empty: nothing said).
    std::string unlockActionLabel;
    // Its long form ("slide to reply to Anna"; empty: made from the short one).
    std::string fullUnlockActionLabel;
    // The labels keep their case; otherwise the lock screen lower-cases them.
    bool preservesUnlockActionCase = false;
    // The application's display name for its section (empty: none).
    std::string sectionDisplayName;
    // When it happened, when it last alerted and how recent it is.
    std::optional<Date> date;
    std::optional<Date> lastInterruptDate;
    std::optional<Date> recencyDate;
    std::optional<Date> endDate;
    bool hasEventDate = false;
    bool dateIsAllDay = false;
    // Higher sorts first among the bulletins of one item.
    std::uint32_t subtypePriority = 0;
    // The most lines of the message the lock screen shows.
    std::uint64_t messageNumberOfLines = 4;
    // The sender, as an address-book record (-1: none) and as contact text.
    std::int32_t addressBookRecordID = -1;
    std::optional<std::string> contactInfo;
    bool suppressesTitle = false;
    bool suppressesMessageForPrivacy = false;
    bool coalescesWhenLocked = false;
    bool wantsFullscreenPresentation = false;
    bool allowsAutomaticRemovalFromLockScreen = false;
    bool allowsAddingToLockScreenWhenUnlocked = false;
    bool clearable = true;
    bool isLoading = false;
    std::optional<TDBulletinAction> snoozeAction;
    std::optional<TDBulletinAction> dismissAction;
    // What a full-screen alarm's button says for the alternate action: the
    // whole text, or a short label the shell puts into its own phrase
    // (empty: none).
    std::string alternateActionLabel;
    std::string fullAlternateActionLabel;
    // Shown as row actions when the row is swiped, in order.
    std::vector<TDBulletinAction> supplementaryActions;

    // What the banner and sound code read of it.
    std::optional<TDSectionIcon> sectionIcon;
    bool sectionDisplaysCriticalBulletins = false;
    bool bulletinAlertShouldOverrideQuietMode = false;
    bool bulletinAlertShouldOverridePocketMode = false;
    // Its application in front holds its alert back; so does an application
    // in front that is in one of the contexts, for this section or its parent.
    bool suppressesAlertsWhenAppIsActive = false;
    std::set<std::string> alertSuppressionContexts;
    std::string parentSectionID;
    // A home or lock button press while locked may stop its sound.
    bool canBeSilencedByMenuButtonPress = true;
    std::optional<TDAccessoryIcon> accessoryIcon;
    // Views of the application's notification extension that its banner
    // shows: an accessory beside the content, and content inside the banner
    // (the controller's class and the extension serving it; empty for none).
    std::string bannerAccessoryRemoteViewControllerClassName;
    std::string bannerAccessoryRemoteServiceBundleIdentifier;
    std::string secondaryContentRemoteViewControllerClassName;
    std::string secondaryContentRemoteServiceBundleIdentifier;

    // What banners read of it. Bulletins of one section and subtype may fold
    // into one banner; the subsections pick the lock-screen settings that apply.
    std::int64_t sectionSubtype = 0;
    std::vector<std::string> subsectionIDs;
    // The message of a banner that folds several bulletins: a format with
    // one argument, the count (empty: the shell's own).
    std::string missedBannerDescriptionFormat;
    // The primary attachment's type (0 none, 1 image, 2 video, others square
    // media), its thumbnail as PNG data, and how many attachments follow it.
    std::int64_t primaryAttachmentType = 0;
    Value::Bytes primaryAttachmentThumbnailData;
    std::uint64_t additionalAttachmentsCount = 0;
    // Tells the bulletin's data provider that the user acknowledged it (a
    // banner that folds it was tapped); none when the provider does not ask.
    // What a modal alert of it reads: its own buttons (each may carry an
    // action), the title and message it shows in place of the bulletin's,
    // and whether the device may not lock over it.
    struct Button {
        std::string title;
        std::optional<TDBulletinAction> action;
    };
    std::vector<Button> buttons;
    struct ModalAlertContent {
        std::string title;
        std::string message;
    };
    std::optional<ModalAlertContent> modalAlertContent;
    // What a car banner of it reads in place of its own texts.
    struct CarBannerContent {
        std::string title;
        std::string subtitle;
        std::string message;
    };
    std::optional<CarBannerContent> carBannerContent;
    bool preventLock = false;
    // Its banner does nothing while the device is locked.
    bool inertWhenLocked = false;
    // What the motion sensors' raise gesture answers while its banner shows;
    // none: the gesture does nothing for it.
    std::optional<TDBulletinAction> raiseAction;
    std::function<void()> acknowledgeResponseHandler;
    void sendAcknowledgeResponse() const {
        if (acknowledgeResponseHandler) acknowledgeResponseHandler();
    }

    // The primary attachment's image as the delegate of `observer` composes
    // it from the thumbnail; none without an attachment, a thumbnail or a
    // delegate that composes one.
    std::shared_ptr<Object> composedAttachmentImageWithObserver(TDObserver& observer) const;

    // The block that carries `action` out for `origin`; empty when the action has no handler.
    static ActionBlock actionBlockForActionWithOrigin(const TDBulletinAction& action, std::int64_t origin) {
        if (action.responseHandler) {
            return [handler = action.responseHandler, origin] { return handler(origin, Value()); };
        }
        if (!action.handler) return {};
        return [handler = action.handler, origin] { return handler(origin); };
    }
    // The same, given the parameters of the user's answer; empty when the action has no handler.
    using ParameterizedActionBlock = std::function<bool(const Value& parameters)>;
    static ParameterizedActionBlock actionBlockForActionWithOriginParameters(const TDBulletinAction& action,
                                                                             std::int64_t origin) {
        if (action.responseHandler) {
            return [handler = action.responseHandler, origin](const Value& parameters) {
                return handler(origin, parameters);
            };
        }
        if (!action.handler) return {};
        return [handler = action.handler, origin](const Value&) { return handler(origin); };
    }
};

using TDBulletinRef = std::shared_ptr<const TDBulletin>;
