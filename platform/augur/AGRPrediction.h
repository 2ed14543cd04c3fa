#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The keys of a prediction's reason details.
inline constexpr std::string_view AGRReasonMetadataDeviceNameKey = "AGRReasonMetadataDeviceName";
// The kind of place arrived at: AGRLocationOfInterestTypeHome or ...Work.
inline constexpr std::string_view AGRReasonMetadataLocationOfInterestTypeKey = "AGRReasonMetadataLOIType";
inline constexpr std::string_view AGRReasonMetadataTransportTypeKey = "AGRReasonMetadataTransportType";
inline constexpr std::int64_t AGRLocationOfInterestTypeHome = 0;
inline constexpr std::int64_t AGRLocationOfInterestTypeWork = 1;
// The ways of getting to a predicted place.
inline constexpr std::int64_t AGRTransportTypeAutomobile = 1;
inline constexpr std::int64_t AGRTransportTypeTransit = 2;
inline constexpr std::int64_t AGRTransportTypeRideService = 3;
// The feedback's key for where the owner took or left the prediction.
inline constexpr std::string_view AGRFeedbackLaunchSourceKey = "AGRFeedbackLaunchSource";

// What is predicted: an application.
class AGRItem : public Object {
public:
    explicit AGRItem(std::string bundleIdentifier) : _bundleIdentifier(std::move(bundleIdentifier)) {}
    const std::string& bundleIdentifier() const { return _bundleIdentifier; }

private:
    const std::string _bundleIdentifier;
};

// A predicted place, opened in the application that offered it.
class AGRLocationItem final : public AGRItem {
public:
    AGRLocationItem(std::string bundleIdentifier, std::string originatingBundleIdentifier, std::string launchURL,
                    std::string name)
        : AGRItem(std::move(bundleIdentifier)), _originatingBundleIdentifier(std::move(originatingBundleIdentifier)),
          _launchURL(std::move(launchURL)), _name(std::move(name)) {}
    const std::string& originatingBundleIdentifier() const { return _originatingBundleIdentifier; }
    const std::string& launchURL() const { return _launchURL; }
    const std::string& name() const { return _name; }

private:
    const std::string _originatingBundleIdentifier;
    const std::string _launchURL;
    const std::string _name;
};

// One prediction: its identifier, why it was made (reason bits, and details
// under the AGRReasonMetadata keys) and what it predicts, by category.
class AGRPredictionResult final : public Object {
public:
    struct Entry {
        std::uint64_t category = 0;
        std::shared_ptr<const AGRItem> item;
    };

    AGRPredictionResult(std::string uuid, std::uint64_t reason, Value reasonMetadata, std::vector<Entry> entries)
        : _uuid(std::move(uuid)), _reason(reason), _reasonMetadata(std::move(reasonMetadata)),
          _entries(std::move(entries)) {}

    const std::string& uuid() const { return _uuid; }
    std::uint64_t reason() const { return _reason; }
    // A dictionary, or null.
    const Value& reasonMetadata() const { return _reasonMetadata; }
    // The items of the categories of `mask`, in order.
    std::vector<std::shared_ptr<const AGRItem>> resultForCategory(std::uint64_t mask) const;

private:
    const std::string _uuid;
    const std::uint64_t _reason;
    const Value _reasonMetadata;
    const std::vector<Entry> _entries;
};

// Watches the predictions of some categories. While it monitors, its handler
// hears every new prediction (none when there is none any more), and the one
// standing when it starts, on the main queue. Main thread only.
class AGRConsumer final : public Object {
public:
    using Handler = std::function<void(std::shared_ptr<const AGRPredictionResult>)>;

    AGRConsumer(std::uint64_t categoryMask, std::int64_t consumerType)
        : _categoryMask(categoryMask), _consumerType(consumerType) {}
    ~AGRConsumer() override;

    std::uint64_t categoryMask() const { return _categoryMask; }
    std::int64_t consumerType() const { return _consumerType; }
    void startMonitoringForPredictionsWithLimitHandler(std::size_t limit, Handler handler);
    void stopMonitoringForPredictions();
    bool isMonitoring() const { return static_cast<bool>(_handler); }

    // Simulation: the device predicts this (none: nothing); every consumer
    // that monitors hears it on the main queue.
    static void predict(std::shared_ptr<const AGRPredictionResult> result);

private:
    void _tell(const std::shared_ptr<const AGRPredictionResult>& result);

    const std::uint64_t _categoryMask;
    const std::int64_t _consumerType;
    std::size_t _limit = 0;
    Handler _handler;
};

// What the owner did with predictions, kept in order. Main thread only.
class AGRFeedbackProvider final : public Object {
public:
    struct Feedback {
        bool engaged = false;
        std::shared_ptr<const AGRPredictionResult> result;
        std::shared_ptr<const AGRItem> item;
        Value metadata;
    };

    static std::shared_ptr<AGRFeedbackProvider> sharedInstance();

    void userEngagedItemOfResultWithMetadata(std::shared_ptr<const AGRItem> item,
                                             std::shared_ptr<const AGRPredictionResult> result, Value metadata);
    void userAbandonedResultWithMetadata(std::shared_ptr<const AGRPredictionResult> result, Value metadata);
    const std::vector<Feedback>& feedback() const { return _feedback; }

private:
    std::vector<Feedback> _feedback;
};
