#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"
#include "foundation/Value.h"
#include "usernotifications/NCNotificationAction.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct TDBulletin;

// The action environment of a notification shown at its full size.
inline constexpr const char* NCNotificationActionEnvironmentDefault = "NCNotificationActionEnvironmentDefault";
class TKImage;

// What a notification shows: its texts, and over them the name and icon of
// what sent it and when it came.
struct NCNotificationContent {
    std::string title;
    std::string subtitle;
    std::string message;
    // The sender's name (an application's display name); empty: none shown.
    std::string header{};
    std::shared_ptr<TKImage> icon{};
    std::shared_ptr<TKImage> attachmentImage{};
    // When the notification came; none: no time shown.
    std::optional<Date> date{};
    bool operator==(const NCNotificationContent&) const = default;
};

// The sound a notification plays when it alerts.
struct NCNotificationSound {
    enum class Type : std::int64_t { SystemSound = 0, Ringtone = 1, ToneAlert = 2, Song = 3 };
    Type soundType = Type::SystemSound;
    std::uint32_t systemSoundID = 0;
    // A system sound's or a song's file.
    std::optional<std::string> songPath;
    std::int64_t soundBehavior = 0;
    Value vibrationPattern;
    std::optional<std::string> ringtoneName;
    bool isRepeating = false;
    // Seconds; 0 for no limit.
    double maxDuration = 0;
    Value controllerAttributes;
    Value alertConfiguration;
    bool operator==(const NCNotificationSound&) const = default;
};

// How a notification alerts.
struct NCNotificationOptions {
    bool canPlaySound = true;
    bool overridesQuietMode = false;
    bool alertsWhenLocked = true;
    bool canTurnOnDisplay = true;
    // Wake the screen even when it may be in a pocket.
    bool overridesPocketMode = false;
    // Showing the request restarts the idle timer.
    bool preventsAutomaticLock = false;
    // Whether a home or lock button press while locked may stop its sound.
    bool silencedByMenuButtonPress = true;
    // How many times the request alerts again while the device stays locked.
    unsigned realertCount = 0;
    // The lock screen shows the request over everything else (a full-screen card).
    bool requestsFullScreenPresentation = false;
    // The lock screen keeps the request even when it arrives while the device is unlocked.
    bool addsToLockScreenWhenUnlocked = false;
    // A banner of the request goes away by itself (else it stays until dismissed).
    bool dismissAutomatically = true;
    // The request opens expanded, its additional content showing.
    bool revealsAdditionalContentOnPresentation = false;
    // When its texts may show: 0 always, 1 only to an authenticated user, 2 never.
    std::int64_t contentPreviewSetting = 0;
    // Its section's application in front holds the alert back.
    bool suppressesAlertsWhenAppIsActive = false;
    // An application in front in one of these contexts holds the alert back.
    std::set<std::string> alertSuppressionContexts;
    // While locked, the requests of one contact show as one cell.
    bool coalescesWhenLocked = false;
    // How long the lock screen keeps the request (0 until unlocked, 1 until
    // dismissed, 2 while its source keeps it), and where it lists it: a
    // higher priority stands nearer the top.
    std::int64_t lockScreenPersistence = 0;
    std::int64_t lockScreenPriority = 0;
    // The lock screen's list offers no clear action for the request.
    bool hidesClearActionInList = false;
    // The attachment image shows uncropped.
    bool ignoresAttachmentImageThumbnailCrop = false;
    bool operator==(const NCNotificationOptions&) const = default;
};

// The mutable form of a notification request.
struct NCMutableNotificationRequest {
    std::string notificationIdentifier;
    std::string sectionIdentifier;
    // The section its section belongs to; empty: none.
    std::string parentSectionIdentifier;
    // The sub-sections of its section it belongs to.
    std::set<std::string> subSectionIdentifiers;
    NCNotificationContent content;
    // Absent when the request plays no sound.
    std::optional<NCNotificationSound> sound;
    NCNotificationOptions options;
    // The identifiers of the destinations the request asks for.
    std::set<std::string> requestDestinations;
    // Source-specific data (a dictionary).
    Value context;
    // Requests of one thread are grouped together.
    std::string threadIdentifier;
    // What kind of notification its section sends (an alarm's countdown, say).
    std::string categoryIdentifier;
    // The person the request comes from; empty: it names none.
    std::string contactIdentifier;
    // What a tap on the request runs, and what clearing or closing it runs; none when nothing.
    NCNotificationActionRef defaultAction;
    NCNotificationActionRef clearAction;
    NCNotificationActionRef closeAction;
    // What quiets the request when the user flicks its banner away; none when nothing.
    NCNotificationActionRef silenceAction;
    // The actions offered beside the default one, in order, by action environment.
    std::map<std::string, std::vector<NCNotificationActionRef>> supplementaryActions;
    // The request brings a recorded message for the user to play.
    bool audioMessage = false;
    // The bulletin the request was made from; none when it came from elsewhere.
    std::shared_ptr<const TDBulletin> bulletin;
};

// A notification request: an immutable record that compares by value.
class NCNotificationRequest final : public Object {
public:
    static std::shared_ptr<const NCNotificationRequest> withMutableRequest(NCMutableNotificationRequest request);
    // For performance tests: a plain request with texts, for one destination.
    static std::shared_ptr<const NCNotificationRequest>
    notificationRequestWithRequestDestination(const std::string& destination);

    const std::string& notificationIdentifier() const { return _fields.notificationIdentifier; }
    const std::string& sectionIdentifier() const { return _fields.sectionIdentifier; }
    const std::string& parentSectionIdentifier() const { return _fields.parentSectionIdentifier; }
    const std::set<std::string>& subSectionIdentifiers() const { return _fields.subSectionIdentifiers; }
    const NCNotificationContent& content() const { return _fields.content; }
    const std::optional<NCNotificationSound>& sound() const { return _fields.sound; }
    const NCNotificationOptions& options() const { return _fields.options; }
    const std::set<std::string>& requestDestinations() const { return _fields.requestDestinations; }
    const std::string& threadIdentifier() const { return _fields.threadIdentifier; }
    const std::string& categoryIdentifier() const { return _fields.categoryIdentifier; }
    const std::string& contactIdentifier() const { return _fields.contactIdentifier; }
    // Only a request that names its contact can be matched to another.
    bool offersSameContactTest() const { return !_fields.contactIdentifier.empty(); }
    // Both name the same contact.
    bool isSameContactAsNotificationRequest(const NCNotificationRequest& other) const {
        return offersSameContactTest() && _fields.contactIdentifier == other._fields.contactIdentifier;
    }
    const NCNotificationActionRef& defaultAction() const { return _fields.defaultAction; }
    const NCNotificationActionRef& clearAction() const { return _fields.clearAction; }
    const NCNotificationActionRef& closeAction() const { return _fields.closeAction; }
    const NCNotificationActionRef& silenceAction() const { return _fields.silenceAction; }
    // None for an environment the request offers nothing in.
    std::vector<NCNotificationActionRef> supplementaryActionsForEnvironment(const std::string& environment) const;
    const Value& context() const { return _fields.context; }
    bool isAudioMessageNotificationRequest() const { return _fields.audioMessage; }
    const std::shared_ptr<const TDBulletin>& bulletin() const { return _fields.bulletin; }
    NCMutableNotificationRequest mutableCopy() const { return _fields; }

    bool operator==(const NCNotificationRequest& other) const;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;

    explicit NCNotificationRequest(NCMutableNotificationRequest fields) : _fields(std::move(fields)) {}

private:
    NCMutableNotificationRequest _fields;
};

using NCNotificationRequestRef = std::shared_ptr<const NCNotificationRequest>;

// The short, stable digest of a notification identifier that log lines carry
// in place of the identifier itself.
std::string NCLogDigest(const std::string& notificationIdentifier);

// The texts that replace a notification's own while its preview is hidden.
NCNotificationContent NCNotificationHiddenPreviewContent(const NCNotificationRequestRef& request);
