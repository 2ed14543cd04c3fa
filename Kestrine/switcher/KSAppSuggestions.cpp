#include "switcher/KSAppSuggestions.h"

#include "augur/AGRPrediction.h"
#include "pellis/PLSBestAppSuggestion.h"
#include "telephony/RadlCallCenter.h"

namespace {

constexpr unsigned kReasonBluetooth = 1;
constexpr unsigned kReasonRoadlink = 2;
constexpr unsigned kReasonLocation = 4;
constexpr unsigned kReasonFirstWake = 5;
constexpr unsigned kReasonLocationDonated = 7;
constexpr unsigned kReasonLocationCopied = 8;
constexpr unsigned kReasonLocationNearby = 10;
constexpr unsigned kReasonLocationVisit = 11;

} // namespace

// --- Handed over

_KSJXBestAppSuggestion::_KSJXBestAppSuggestion(std::shared_ptr<const PLSBestAppSuggestion> appSuggestion)
    : _appSuggestion(std::move(appSuggestion)) {}

std::string _KSJXBestAppSuggestion::uniqueIdentifier() const { return _appSuggestion->uniqueIdentifier(); }
std::string _KSJXBestAppSuggestion::bundleIdentifier() const { return _appSuggestion->bundleIdentifier(); }
std::string _KSJXBestAppSuggestion::activityType() const { return _appSuggestion->activityType(); }
std::optional<Date> _KSJXBestAppSuggestion::lastUpdateTime() const { return _appSuggestion->lastUpdateTime(); }
std::string _KSJXBestAppSuggestion::originatingDeviceIdentifier() const {
    return _appSuggestion->originatingDeviceIdentifier();
}
std::string _KSJXBestAppSuggestion::originatingDeviceName() const { return _appSuggestion->originatingDeviceName(); }
std::string _KSJXBestAppSuggestion::originatingDeviceType() const { return _appSuggestion->originatingDeviceType(); }

bool _KSJXBestAppSuggestion::isNotificationSuggestion() const {
    const Value& options = _appSuggestion->options();
    return options.isDictionary() && options[PLSBestAppSuggestion::kIsNotificationOptionKey].boolValue();
}

bool _KSJXBestAppSuggestion::isOpenURLSuggestion() const {
    return _appSuggestion->type() == PLSBestAppSuggestion::kTypeOpenURL;
}

bool _KSJXBestAppSuggestion::isCallPellisSuggestion() const {
    return _appSuggestion->type() == PLSBestAppSuggestion::kTypeCall ||
           RadlCallCenter::isCallHandoffActivityType(_appSuggestion->activityType());
}

bool _KSJXBestAppSuggestion::isLocallyGeneratedSuggestion() const {
    const auto type = _appSuggestion->type();
    return type == PLSBestAppSuggestion::kTypeLocationBased || type == PLSBestAppSuggestion::kTypeOpenURL;
}

bool _KSJXBestAppSuggestion::isLocationBasedSuggestion() const {
    return _appSuggestion->type() == PLSBestAppSuggestion::kTypeLocationBased;
}

bool _KSJXBestAppSuggestion::isEqual(const Object& other) const {
    const auto* suggestion = dynamic_cast<const _KSJXBestAppSuggestion*>(&other);
    return suggestion && suggestion->uniqueIdentifier() == uniqueIdentifier();
}

// --- Predicted

_KSAugurAppSuggestion::_KSAugurAppSuggestion(std::shared_ptr<const AGRItem> appSuggestion,
                                             std::shared_ptr<const AGRPredictionResult> result)
    : _appSuggestion(std::move(appSuggestion)), _result(std::move(result)) {}

std::string _KSAugurAppSuggestion::resultUUID() const { return _result->uuid(); }
std::string _KSAugurAppSuggestion::bundleIdentifier() const { return _appSuggestion->bundleIdentifier(); }

std::string _KSAugurAppSuggestion::originatingDeviceName() const {
    const Value& metadata = _result->reasonMetadata();
    return metadata.isDictionary() ? metadata[AGRReasonMetadataDeviceNameKey].stringValue() : std::string();
}

bool _KSAugurAppSuggestion::_hasReasonBit(unsigned bit) const {
    return (_result->reason() >> bit) & 1;
}

bool _KSAugurAppSuggestion::isHeadphonesPrediction() const { return _result->reason() == 1; }
bool _KSAugurAppSuggestion::isBluetoothPrediction() const { return _hasReasonBit(kReasonBluetooth); }
bool _KSAugurAppSuggestion::isBluetoothAudioPrediction() const {
    return _hasReasonBit(0) && _hasReasonBit(kReasonBluetooth);
}
bool _KSAugurAppSuggestion::isRoadlinkPrediction() const { return _hasReasonBit(kReasonRoadlink); }
bool _KSAugurAppSuggestion::isFirstWakePrediction() const { return _hasReasonBit(kReasonFirstWake); }
bool _KSAugurAppSuggestion::isLocationBasedSuggestion() const {
    return _hasReasonBit(kReasonLocation) || _hasReasonBit(kReasonLocationNearby) || _hasReasonBit(kReasonLocationVisit);
}

namespace {

std::optional<std::int64_t> locationOfInterestType(const AGRPredictionResult& result) {
    const Value& metadata = result.reasonMetadata();
    return metadata.isDictionary() ? metadata[AGRReasonMetadataLocationOfInterestTypeKey].asInteger() : std::nullopt;
}

} // namespace

bool _KSAugurAppSuggestion::isArrivedAtWorkPrediction() const {
    return locationOfInterestType(*_result) == AGRLocationOfInterestTypeWork;
}

bool _KSAugurAppSuggestion::isArrivedAtHomePrediction() const {
    return locationOfInterestType(*_result) == AGRLocationOfInterestTypeHome;
}

bool _KSAugurAppSuggestion::isEqual(const Object& other) const {
    const auto* suggestion = dynamic_cast<const _KSAugurAppSuggestion*>(&other);
    return suggestion && suggestion->resultUUID() == resultUUID();
}

// --- A predicted place

_KSAugurLocationAppSuggestion::_KSAugurLocationAppSuggestion(std::shared_ptr<const AGRLocationItem> appSuggestion,
                                                             std::shared_ptr<const AGRPredictionResult> result)
    : _KSAugurAppSuggestion(appSuggestion, std::move(result)), _location(std::move(appSuggestion)) {}

std::string _KSAugurLocationAppSuggestion::originatingBundleIdentifier() const {
    return _location->originatingBundleIdentifier();
}
std::string _KSAugurLocationAppSuggestion::launchURL() const { return _location->launchURL(); }
std::string _KSAugurLocationAppSuggestion::suggestedLocationName() const { return _location->name(); }

bool _KSAugurLocationAppSuggestion::isLocationPredictionOfType(std::int64_t type) const {
    static constexpr std::int64_t kTransportTypes[] = {AGRTransportTypeAutomobile, AGRTransportTypeTransit,
                                                       AGRTransportTypeRideService};
    if (type < 0 || type > 2)
        return false;
    const Value& metadata = result()->reasonMetadata();
    const auto transport = metadata.isDictionary() ? metadata[AGRReasonMetadataTransportTypeKey].asInteger() : std::nullopt;
    return transport == kTransportTypes[type];
}

bool _KSAugurLocationAppSuggestion::isLocationPredictionFromSource(std::int64_t source) const {
    switch (source) {
    case 0:
        return _hasReasonBit(kReasonLocationDonated);
    case 1:
        return _hasReasonBit(kReasonLocationCopied);
    default:
        return false;
    }
}
