/*
 * Answers whether an auto-install operation can still be scheduled, has begun its window or stands
 * agreed by the user, and keeps one forecast date cache attached to it. The validity checks read
 * the clock at each call, so their answers change with time, whereas the cache holds what was
 * decided when it was first asked for.
 */
#include "update/KSAutoInstallOperationAdditions.h"

#include "update/KSAutoInstallForecastDateCache.h"

#include "sillwork/SWDescriptionBuilder.h"
#include "softwareupdate/SUAutoInstallOperation.h"

namespace {

constexpr const char* kForecastDateCacheKey = "__forecastDateCache";

} // namespace

bool KSAutoInstallOperationIsDateExpired(Date date) {
    // A date equal to now counts as expired.
    return !(date > Date::now());
}

bool KSAutoInstallOperationIsValidTillDate(const SUAutoInstallOperation& operation, Date date) {
    if (operation.isExpired() || operation.isCancelled()) {
        return false;
    }
    return !KSAutoInstallOperationIsDateExpired(date);
}

bool KSAutoInstallOperationIsValidForScheduling(const SUAutoInstallOperation& operation) {
    const auto& start = operation.forecast().startDate;
    return start && KSAutoInstallOperationIsValidTillDate(operation, *start);
}

bool KSAutoInstallOperationIsForecastLogicallyExpired(const SUAutoInstallOperation& operation) {
    const auto& start = operation.forecast().startDate;
    // A forecast without a start counts as expired.
    return !start || KSAutoInstallOperationIsDateExpired(*start);
}

bool KSAutoInstallOperationIsScheduledByUser(const SUAutoInstallOperation& operation) {
    // Measured against the end, not the start: for an accepted window of 02:00 to 05:00 this still
    // holds at 03:00, when the operation is no longer valid for scheduling.
    const auto& end = operation.forecast().endDate;
    return operation.agreementStatus() == SUAutoInstallOperation::kAgreementStatusAccepted && end &&
           KSAutoInstallOperationIsValidTillDate(operation, *end);
}

std::shared_ptr<KSAutoInstallForecastDateCache>
KSAutoInstallOperationForecastDateCache(SUAutoInstallOperation& operation) {
    // The cast gives null when nothing is stored under the key or when the object is of another
    // class, and in both cases a new cache takes the place.
    if (auto kept = std::dynamic_pointer_cast<KSAutoInstallForecastDateCache>(
            operation.associatedObject(kForecastDateCacheKey))) {
        return kept;
    }
    auto cache = std::make_shared<KSAutoInstallForecastDateCache>(operation.forecast());
    operation.setAssociatedObject(kForecastDateCacheKey, cache);
    return cache;
}

std::string KSAutoInstallOperationDescription(SUAutoInstallOperation& operation) {
    SWDescriptionBuilder builder = SWDescriptionBuilder::builderWithObject(&operation);
    builder.appendBoolWithName(operation.agreementStatus() == SUAutoInstallOperation::kAgreementStatusAccepted,
                               "AcceptedAgreementStatus");
    builder.appendBoolWithName(operation.isExpired(), "isExpired");
    builder.appendBoolWithName(operation.isCancelled(), "isCancelled");
    builder.appendBoolWithName(KSAutoInstallOperationIsValidForScheduling(operation), "isValidForScheduling");
    // Makes the cache if there is none yet, so merely logging an operation can fix its schedule
    // type. This is why the operation is not const.
    builder.appendStringWithName(KSAutoInstallOperationForecastDateCache(operation)->description(), "ForecastDetails");
    return builder.build();
}
