#pragma once

#include "foundation/Value.h"

#include <string>
#include <string_view>

// The supplementary-service results a USSD session collects, and the texts
// made of them. A collected result is a dictionary of "PrefNotificationName"
// (the server's notification) and "PrefNotificationInfo" (its user info);
// every text is looked up in the "USSD" strings table.

// --- The values of one result's user info (empty text when none matches)
std::string ks_callClass(const Value& info);
std::string ks_callForwardingReason(const Value& info);
std::string ks_callBarringFacility(const Value& info);
std::string ks_callingLineIDRestrictionValue(const Value& info);
std::string ks_callingLinePresentationValue(const Value& info);
std::string ks_connectedLineIDRestrictionValue(const Value& info);
std::string ks_connectedLinePresentationValue(const Value& info);
std::string ks_callingNamePresentationValue(const Value& info);
std::string ks_mmiProcedure(const Value& info);
// "Enabled" or "Disabled"; empty without the flag.
std::string ks_enabledString(const Value& info);
// The address, or "No Address".
std::string ks_serviceCenterAddress(const Value& info);
// "Type %d", or "No Service Specified".
std::string ks_ssServiceType(const Value& info);
std::string ks_settingType(const Value& info);

// --- The list of results
void ks_addPrefNotificationWithUserInfo(Value& list, std::string_view name, const Value& userInfo);
// The texts of all results, a blank line between two.
std::string ks_prefsNotificationsAlertString(const Value& list);
// The heading of one result followed by its body.
std::string ks__alertStringForPref(const Value& pref);
