/*
 * Wraps an offer from another device, or a prediction result, behind the one interface through
 * which the shell asks about a suggestion. Answers are worked out on each call from the wrapped
 * objects, which are set at construction and cannot be replaced afterwards. Offers are sorted by
 * their type, options and activity type, predictions by the bits of the result's reason and by its
 * metadata. Both wrapped pointers must be non-null, since they are dereferenced without a test.
 */
#include "switcher/KSAppSuggestions.h"

#include "augur/AGRPrediction.h"
#include "pellis/PLSBestAppSuggestion.h"
#include "telephony/RadlCallCenter.h"

namespace {

// These are bit positions for _hasReasonBit, not masks: 4 selects the bit worth 16, and 10 the bit
// worth 1024.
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

KSJXBestAppSuggestion::KSJXBestAppSuggestion(std::shared_ptr<const PLSBestAppSuggestion> appSuggestion)
    : _appSuggestion(std::move(appSuggestion)) {}

std::string KSJXBestAppSuggestion::uniqueIdentifier() const { return _appSuggestion->uniqueIdentifier(); }
std::string KSJXBestAppSuggestion::bundleIdentifier() const { return _appSuggestion->bundleIdentifier(); }
std::string KSJXBestAppSuggestion::activityType() const { return _appSuggestion->activityType(); }
std::optional<Date> KSJXBestAppSuggestion::lastUpdateTime() const { return _appSuggestion->lastUpdateTime(); }
std::string KSJXBestAppSuggestion::originatingDeviceIdentifier() const {
    return _appSuggestion->originatingDeviceIdentifier();
}
std::string KSJXBestAppSuggestion::originatingDeviceName() const { return _appSuggestion->originatingDeviceName(); }
std::string KSJXBestAppSuggestion::originatingDeviceType() const { return _appSuggestion->originatingDeviceType(); }

// The options need not be a dictionary, so that is tested before the key is looked up; any other
// kind of value means no.
bool KSJXBestAppSuggestion::isNotificationSuggestion() const {
    const Value& options = _appSuggestion->options();
    return options.isDictionary() && options[PLSBestAppSuggestion::kIsNotificationOptionKey].boolValue();
}

bool KSJXBestAppSuggestion::isOpenURLSuggestion() const {
    return _appSuggestion->type() == PLSBestAppSuggestion::kTypeOpenURL;
}

// Either sign is enough: an offer of another type still counts as a call when its activity type is
// one that call handoff uses.
bool KSJXBestAppSuggestion::isCallPellisSuggestion() const {
    return _appSuggestion->type() == PLSBestAppSuggestion::kTypeCall ||
           RadlCallCenter::isCallHandoffActivityType(_appSuggestion->activityType());
}

// Covers both types that isLocationBasedSuggestion and isOpenURLSuggestion test for one at a time,
// so a suggestion for which either is true is also locally generated.
bool KSJXBestAppSuggestion::isLocallyGeneratedSuggestion() const {
    const auto type = _appSuggestion->type();
    return type == PLSBestAppSuggestion::kTypeLocationBased || type == PLSBestAppSuggestion::kTypeOpenURL;
}

bool KSJXBestAppSuggestion::isLocationBasedSuggestion() const {
    return _appSuggestion->type() == PLSBestAppSuggestion::kTypeLocationBased;
}

// The cast fails for a prediction, so the two kinds never compare equal here. Two offers with one
// identifier are equal even if their other fields, such as the update time, differ.
bool KSJXBestAppSuggestion::isEqual(const Object& other) const {
    const auto* suggestion = dynamic_cast<const KSJXBestAppSuggestion*>(&other);
    return suggestion && suggestion->uniqueIdentifier() == uniqueIdentifier();
}

// --- Predicted

KSAugurAppSuggestion::KSAugurAppSuggestion(std::shared_ptr<const AGRItem> appSuggestion,
                                           std::shared_ptr<const AGRPredictionResult> result)
    : _appSuggestion(std::move(appSuggestion)), _result(std::move(result)) {}

std::string KSAugurAppSuggestion::resultUUID() const { return _result->uuid(); }
std::string KSAugurAppSuggestion::bundleIdentifier() const { return _appSuggestion->bundleIdentifier(); }

// A prediction has no originating device of its own; the name comes from the metadata that
// explains the reason, and is empty when that is not a dictionary.
std::string KSAugurAppSuggestion::originatingDeviceName() const {
    const Value& metadata = _result->reasonMetadata();
    return metadata.isDictionary() ? metadata[AGRReasonMetadataDeviceNameKey].stringValue() : std::string();
}

// Several reasons can hold at once. A reason of 18 is binary 10010: shifted by 1 it gives 9 and by
// 4 it gives 1, both odd, so it is a Bluetooth and a location prediction together.
bool KSAugurAppSuggestion::_hasReasonBit(unsigned bit) const {
    return (_result->reason() >> bit) & 1;
}

// Compares the whole reason, not one bit: 1 is a headphones prediction, while 3 is not, and
// answers yes to isBluetoothPrediction and isBluetoothAudioPrediction instead.
bool KSAugurAppSuggestion::isHeadphonesPrediction() const { return _result->reason() == 1; }
bool KSAugurAppSuggestion::isBluetoothPrediction() const { return _hasReasonBit(kReasonBluetooth); }
bool KSAugurAppSuggestion::isBluetoothAudioPrediction() const {
    return _hasReasonBit(0) && _hasReasonBit(kReasonBluetooth);
}
bool KSAugurAppSuggestion::isRoadlinkPrediction() const { return _hasReasonBit(kReasonRoadlink); }
bool KSAugurAppSuggestion::isFirstWakePrediction() const { return _hasReasonBit(kReasonFirstWake); }
bool KSAugurAppSuggestion::isLocationBasedSuggestion() const {
    return _hasReasonBit(kReasonLocation) || _hasReasonBit(kReasonLocationNearby) || _hasReasonBit(kReasonLocationVisit);
}

namespace {

// An empty result never equals a type constant, so without usable metadata both the work and the
// home question answer no.
std::optional<std::int64_t> locationOfInterestType(const AGRPredictionResult& result) {
    const Value& metadata = result.reasonMetadata();
    return metadata.isDictionary() ? metadata[AGRReasonMetadataLocationOfInterestTypeKey].asInteger() : std::nullopt;
}

} // namespace

bool KSAugurAppSuggestion::isArrivedAtWorkPrediction() const {
    return locationOfInterestType(*_result) == AGRLocationOfInterestTypeWork;
}

bool KSAugurAppSuggestion::isArrivedAtHomePrediction() const {
    return locationOfInterestType(*_result) == AGRLocationOfInterestTypeHome;
}

// Compares the result and not the item, so two items wrapped with the same result are equal. A
// place suggestion passes the cast too, being derived from this class.
bool KSAugurAppSuggestion::isEqual(const Object& other) const {
    const auto* suggestion = dynamic_cast<const KSAugurAppSuggestion*>(&other);
    return suggestion && suggestion->resultUUID() == resultUUID();
}

// --- A predicted place

KSAugurLocationAppSuggestion::KSAugurLocationAppSuggestion(std::shared_ptr<const AGRLocationItem> appSuggestion,
                                                           std::shared_ptr<const AGRPredictionResult> result)
    : KSAugurAppSuggestion(appSuggestion, std::move(result)), _location(std::move(appSuggestion)) {}

// _location is the same object as the base's appSuggestion(), kept a second time under its own
// type so that the place's fields can be reached without a cast.
std::string KSAugurLocationAppSuggestion::originatingBundleIdentifier() const {
    return _location->originatingBundleIdentifier();
}
std::string KSAugurLocationAppSuggestion::launchURL() const { return _location->launchURL(); }
std::string KSAugurLocationAppSuggestion::suggestedLocationName() const { return _location->name(); }

bool KSAugurLocationAppSuggestion::isLocationPredictionOfType(std::int64_t type) const {
    static constexpr std::int64_t kTransportTypes[] = {AGRTransportTypeAutomobile, AGRTransportTypeTransit,
                                                       AGRTransportTypeRideService};
    // The type indexes the table above, so these bounds must change together with its length.
    if (type < 0 || type > 2)
        return false;
    const Value& metadata = result()->reasonMetadata();
    const auto transport = metadata.isDictionary() ? metadata[AGRReasonMetadataTransportTypeKey].asInteger() : std::nullopt;
    // A missing transport type is an empty optional, which equals no entry; for type 1 only
    // AGRTransportTypeTransit gives yes.
    return transport == kTransportTypes[type];
}

bool KSAugurLocationAppSuggestion::isLocationPredictionFromSource(std::int64_t source) const {
    switch (source) {
    case 0:
        return _hasReasonBit(kReasonLocationDonated);
    case 1:
        return _hasReasonBit(kReasonLocationCopied);
    default:
        return false;
    }
}
