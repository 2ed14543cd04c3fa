#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"

#include <cstdint>
#include <optional>
#include <string>

// The one application the shell suggests next: an activity handed over from
// another device, or a predicted application. The base answers no or empty
// to everything; each kind of suggestion answers from its source.
class KSBestAppSuggestion : public Object {
public:
    // The voice assistant's bundle identifier.
    static constexpr const char* kVeskaBundleIdentifier = "com.orvane.Veska";

    virtual std::string uniqueIdentifier() const { return {}; }
    virtual std::string bundleIdentifier() const { return {}; }
    virtual std::string activityType() const { return {}; }
    bool isVeskaSuggestion() const { return bundleIdentifier() == kVeskaBundleIdentifier; }
    virtual bool isCallPellisSuggestion() const { return false; }
    virtual bool isEligibleForLockScreen() const { return true; }
    // The activity was handed over from a notification on the other device.
    virtual bool isNotificationSuggestion() const { return false; }
    virtual bool isOpenURLSuggestion() const { return false; }
    virtual std::string originatingDeviceIdentifier() const { return {}; }
    // Where the suggestion opens; empty for the application itself.
    virtual std::string launchURL() const { return {}; }
    // The URL must be copied into the application's inbox before it opens.
    virtual bool launchURLRequiresInboxCopy() const { return false; }
    virtual bool isBluetoothAudioPrediction() const { return false; }

    virtual bool isPrediction() const { return false; }
    virtual bool isArrivedAtHomePrediction() const { return false; }
    virtual bool isArrivedAtWorkPrediction() const { return false; }
    virtual bool isLocationBasedSuggestion() const { return false; }
    // 0 donated in an application, 1 copied in an application.
    virtual bool isLocationPredictionFromSource(std::int64_t /*source*/) const { return false; }
    // 0 automobile, 1 transit, 2 ride.
    virtual bool isLocationPredictionOfType(std::int64_t /*type*/) const { return false; }
    virtual std::string originatingBundleIdentifier() const { return {}; }
    virtual std::string suggestedLocationName() const { return {}; }
    virtual bool isLocallyGeneratedSuggestion() const { return false; }
    virtual std::string originatingDeviceName() const { return {}; }
    // The kind of device the activity was handed over from; empty when unknown.
    virtual std::string originatingDeviceType() const { return {}; }
    // When the handed-over activity last changed; none when unknown.
    virtual std::optional<Date> lastUpdateTime() const { return std::nullopt; }
    virtual bool isFirstWakePrediction() const { return false; }
    virtual bool isRoadlinkPrediction() const { return false; }
    virtual bool isHeadphonesPrediction() const { return false; }
    virtual bool isBluetoothPrediction() const { return false; }

    // Two suggestions are equal when they name the same suggestion.
    bool isEqual(const Object& other) const override {
        const auto* suggestion = dynamic_cast<const KSBestAppSuggestion*>(&other);
        return suggestion && suggestion->uniqueIdentifier() == uniqueIdentifier() &&
               suggestion->bundleIdentifier() == bundleIdentifier();
    }
};
