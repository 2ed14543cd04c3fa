#pragma once

#include "applications/KSBestAppSuggestion.h"

#include <memory>

class AGRItem;
class AGRLocationItem;
class AGRPredictionResult;
class PLSBestAppSuggestion;

// An activity handed over from another of the owner's devices.
class KSJXBestAppSuggestion final : public KSBestAppSuggestion {
public:
    explicit KSJXBestAppSuggestion(std::shared_ptr<const PLSBestAppSuggestion> appSuggestion);

    const std::shared_ptr<const PLSBestAppSuggestion>& appSuggestion() const { return _appSuggestion; }

    std::string uniqueIdentifier() const override;
    std::string bundleIdentifier() const override;
    std::string activityType() const override;
    std::optional<Date> lastUpdateTime() const override;
    std::string originatingDeviceIdentifier() const override;
    std::string originatingDeviceName() const override;
    std::string originatingDeviceType() const override;
    bool isNotificationSuggestion() const override;
    bool isOpenURLSuggestion() const override;
    // A call handed over (its kind of offer).
    bool isCallPellisSuggestion() const override;
    bool isLocallyGeneratedSuggestion() const override;
    bool isLocationBasedSuggestion() const override;
    // The same offer: the same unique identifier.
    bool isEqual(const Object& other) const override;

private:
    const std::shared_ptr<const PLSBestAppSuggestion> _appSuggestion;
};

// An application the device predicts the owner wants next.
class KSAugurAppSuggestion : public KSBestAppSuggestion {
public:
    KSAugurAppSuggestion(std::shared_ptr<const AGRItem> appSuggestion,
                         std::shared_ptr<const AGRPredictionResult> result);

    const std::shared_ptr<const AGRItem>& appSuggestion() const { return _appSuggestion; }
    const std::shared_ptr<const AGRPredictionResult>& result() const { return _result; }
    std::string resultUUID() const;

    std::string bundleIdentifier() const override;
    bool isLocallyGeneratedSuggestion() const override { return true; }
    bool isPrediction() const override { return true; }
    std::string originatingDeviceName() const override;
    bool isHeadphonesPrediction() const override;
    bool isBluetoothPrediction() const override;
    bool isBluetoothAudioPrediction() const override;
    bool isRoadlinkPrediction() const override;
    bool isFirstWakePrediction() const override;
    bool isLocationBasedSuggestion() const override;
    bool isArrivedAtWorkPrediction() const override;
    bool isArrivedAtHomePrediction() const override;
    // The same prediction: the same result identifier.
    bool isEqual(const Object& other) const override;

protected:
    bool _hasReasonBit(unsigned bit) const;

private:
    const std::shared_ptr<const AGRItem> _appSuggestion;
    const std::shared_ptr<const AGRPredictionResult> _result;
};

// A predicted place, opened in the application that offered it.
class KSAugurLocationAppSuggestion final : public KSAugurAppSuggestion {
public:
    KSAugurLocationAppSuggestion(std::shared_ptr<const AGRLocationItem> appSuggestion,
                                 std::shared_ptr<const AGRPredictionResult> result);

    bool isEligibleForLockScreen() const override { return false; }
    bool launchURLRequiresInboxCopy() const override { return true; }
    std::string originatingBundleIdentifier() const override;
    std::string launchURL() const override;
    std::string suggestedLocationName() const override;
    // 0 by car, 1 by public transit, 2 by ride service.
    bool isLocationPredictionOfType(std::int64_t type) const override;
    // 0 and 1 the two ways an application gave the place; anything else no.
    bool isLocationPredictionFromSource(std::int64_t source) const override;

private:
    const std::shared_ptr<const AGRLocationItem> _location;
};
