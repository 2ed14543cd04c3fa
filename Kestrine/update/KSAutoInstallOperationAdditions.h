#pragma once

#include "foundation/Date.h"

#include <memory>
#include <string>

class KSAutoInstallForecastDateCache;
class SUAutoInstallOperation;

// What the shell asks of the manager's auto-install operations, beside what
// the record itself answers. "Now" is the current date.

// Whether `date` is not later than now.
bool KSAutoInstallOperationIsDateExpired(Date date);
// false for an expired or cancelled operation, else whether `date` has not expired.
bool KSAutoInstallOperationIsValidTillDate(const SUAutoInstallOperation& operation, Date date);
// Valid till its window's start (a window without a start is never valid).
bool KSAutoInstallOperationIsValidForScheduling(const SUAutoInstallOperation& operation);
// Its window has begun.
bool KSAutoInstallOperationIsForecastLogicallyExpired(const SUAutoInstallOperation& operation);
// Accepted by the user and valid till its window's end.
bool KSAutoInstallOperationIsScheduledByUser(const SUAutoInstallOperation& operation);
// The date cache of the operation's window, made on first use and kept with
// the operation for its life.
std::shared_ptr<KSAutoInstallForecastDateCache>
KSAutoInstallOperationForecastDateCache(SUAutoInstallOperation& operation);
// Its consent, expiry, cancellation, validity and window, for the log.
std::string KSAutoInstallOperationDescription(SUAutoInstallOperation& operation);
