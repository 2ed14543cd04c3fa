#include "telephony/KSPrefsNotifications.h"

#include "icons/KSIconStrings.h"

#include "telephony/RadlSupplementaryServices.h"
#include "telephony/RadlTelephonyServer.h"

#include <initializer_list>
#include <utility>

namespace {

using Texts = std::initializer_list<std::pair<std::string_view, std::string_view>>;

std::string ussd(std::string_view key) {
    return KSIconLocalizedStringFromTable(key, "USSD");
}

// The text of the first value the entry equals, compared as a string.
std::string textFor(const Value& info, std::string_view key, Texts texts) {
    const auto entry = info.isDictionary() ? info[key].asString() : std::nullopt;
    if (!entry) {
        return {};
    }
    for (const auto& [value, text] : texts) {
        if (*entry == value) {
            return ussd(text);
        }
    }
    return {};
}

// `format` with its "%@" placeholders filled in order ("%d" counts as one too).
std::string fill(std::string format, std::initializer_list<std::string> values) {
    std::size_t from = 0;
    for (const auto& value : values) {
        const auto at = format.find('%', from);
        if (at == std::string::npos || at + 1 >= format.size()) {
            break;
        }
        format.replace(at, 2, value);
        from = at + value.size();
    }
    return format;
}

std::string formatted(std::string_view key, std::initializer_list<std::string> values) {
    return fill(ussd(key), values);
}

} // namespace

std::string ks_callClass(const Value& info) {
    return textFor(info, Radl::KeySSCallClass,
                   {{Radl::SSCallClassVoice, "Voice"},
                    {Radl::SSCallClassData, "Data"},
                    {Radl::SSCallClassFax, "Fax"},
                    {Radl::SSCallClassSMS, "SMS"},
                    {Radl::SSCallClassDataCircuitSync, "Sync Data Circuit"},
                    {Radl::SSCallClassDataCircuitAsync, "Async Data Circuit"},
                    {Radl::SSCallClassPacketAccess, "Packet Access"},
                    {Radl::SSCallClassPADAccess, "Pad Access"}});
}

std::string ks_callForwardingReason(const Value& info) {
    return textFor(info, Radl::KeySSForwardingReason,
                   {{Radl::SSForwardingUnconditional, "On All Calls"},
                    {Radl::SSForwardingBusy, "When Busy"},
                    {Radl::SSForwardingNoReply, "When Unanswered"},
                    {Radl::SSForwardingNotReachable, "When Unreachable"},
                    {Radl::SSForwardingAll, "All Calls"},
                    {Radl::SSForwardingAllConditional, "All Conditional Calls"}});
}

std::string ks_callBarringFacility(const Value& info) {
    return textFor(
        info, Radl::KeySSBarringFacility,
        {{Radl::SSBarringAllOutgoing, "All Outgoing"},
         {Radl::SSBarringAllIncoming, "All Incoming"},
         {Radl::SSBarringOutgoingInternational, "Outgoing International"},
         {Radl::SSBarringOutgoingInternationalExceptHome, "Outgoing International, Except Home Country"},
         {Radl::SSBarringIncomingWhileRoaming, "Incoming While Roaming Outside Home Country"},
         {Radl::SSBarringIncomingNotOnSIM, "Incoming, Not On SIM"},
         {Radl::SSBarringAllServices, "All Services"},
         {Radl::SSBarringAllOutgoingServices, "All Outgoing Services"},
         {Radl::SSBarringAllIncomingServices, "All Incoming Services"}});
}

std::string ks_callingLineIDRestrictionValue(const Value& info) {
    return textFor(info, Radl::KeySSCallingLineIDRestriction,
                   {{Radl::SSValueDisabled, "Disabled"},
                    {Radl::SSValueEnabled, "Enabled"},
                    {Radl::SSValueUnknown, "Unknown"},
                    {Radl::SSValueNetworkControlled, "Network Controlled"},
                    {Radl::SSValueTemporarilyEnabled, "Network Controlled"},
                    {Radl::SSValueTemporarilyDisabled, "Network Controlled"},
                    {Radl::SSValueNotAvailable, "Not Available"}});
}

std::string ks_callingLinePresentationValue(const Value& info) {
    return textFor(info, Radl::KeySSCallingLinePresentation,
                   {{Radl::SSValueDisabled, "Disabled"},
                    {Radl::SSValueEnabled, "Enabled"},
                    {Radl::SSValueNotAvailable, "Not Available"},
                    {Radl::SSValueUnknown, "Unknown"}});
}

std::string ks_connectedLineIDRestrictionValue(const Value& info) {
    return textFor(info, Radl::KeySSConnectedLineIDRestriction,
                   {{Radl::SSValueNotAvailable, "Not Available"},
                    {Radl::SSValueAvailable, "Available"},
                    {Radl::SSValueUnknown, "Unknown"}});
}

std::string ks_connectedLinePresentationValue(const Value& info) {
    return textFor(info, Radl::KeySSConnectedLinePresentation,
                   {{Radl::SSValueDisabled, "Disabled"},
                    {Radl::SSValueEnabled, "Enabled"},
                    {Radl::SSValueNotAvailable, "Not Available"},
                    {Radl::SSValueUnknown, "Unknown"}});
}

std::string ks_callingNamePresentationValue(const Value& info) {
    return textFor(info, Radl::KeySSCallingNamePresentation,
                   {{Radl::SSValueDisabled, "Disabled"},
                    {Radl::SSValueEnabled, "Enabled"},
                    {Radl::SSValueUnknown, "Unknown"}});
}

std::string ks_mmiProcedure(const Value& info) {
    return textFor(info, Radl::KeySSMMIProcedure,
                   {{Radl::SSProcedureActivation, "Activation"},
                    {Radl::SSProcedureDeactivation, "Deactivation"},
                    {Radl::SSProcedureInterrogation, "Interrogation"},
                    {Radl::SSProcedureRegistration, "Registration"},
                    {Radl::SSProcedureErasure, "Erasure"}});
}

std::string ks_enabledString(const Value& info) {
    if (!info.isDictionary() || !info.contains(Radl::KeySSEnabled)) {
        return {};
    }
    return ussd(info[Radl::KeySSEnabled].boolValue() ? "Enabled" : "Disabled");
}

std::string ks_serviceCenterAddress(const Value& info) {
    if (info.isDictionary() && info.contains(Radl::KeySSServiceCenterAddress)) {
        return info[Radl::KeySSServiceCenterAddress].stringValue("");
    }
    return ussd("No Address");
}

std::string ks_ssServiceType(const Value& info) {
    if (info.isDictionary() && info.contains(Radl::KeySSServiceType)) {
        return formatted("Type %d", {std::to_string(info[Radl::KeySSServiceType].integerValue())});
    }
    return ussd("No Service Specified");
}

std::string ks_settingType(const Value& info) {
    return info.isDictionary() ? info[Radl::KeySSSettingType].stringValue("") : std::string();
}

void ks_addPrefNotificationWithUserInfo(Value& list, std::string_view name, const Value& userInfo) {
    if (!list.isArray()) {
        list = Value(Value::Array());
    }
    list.append(
        Value{{"PrefNotificationName", Value(std::string(name))}, {"PrefNotificationInfo", userInfo}});
}

std::string ks_prefsNotificationsAlertString(const Value& list) {
    std::string text;
    if (!list.isArray()) {
        return text;
    }
    for (std::size_t i = 0; i < list.count(); ++i) {
        if (i > 0) {
            text += "\n\n";
        }
        text += ks__alertStringForPref(list[i]);
    }
    return text;
}

std::string ks__alertStringForPref(const Value& pref) {
    const Value& info = pref["PrefNotificationInfo"];
    const std::string type = ks_settingType(info);
    std::string procedure = ks_mmiProcedure(info);
    std::string body;
    if (type == Radl::SSSettingCallForwarding) {
        const std::string number =
            info.isDictionary() ? info[Radl::KeySSForwardingNumber].stringValue("") : "";
        const std::string forwarding =
            number.empty() ? std::string() : formatted("Forwards to %@\n", {number});
        body = formatted("%@ Call Forwarding\n%@\n%@%@", {ks_callClass(info), ks_callForwardingReason(info),
                                                          forwarding, ks_enabledString(info)});
    } else if (type == Radl::SSSettingCallWaiting) {
        body = formatted("%@ Call Waiting\n%@", {ks_callClass(info), ks_enabledString(info)});
    } else if (type == Radl::SSSettingCallBarring) {
        body = formatted("%@ Call Barring\n%@\n%@",
                         {ks_callClass(info), ks_callBarringFacility(info), ks_enabledString(info)});
    } else if (type == Radl::SSSettingFixedDialing) {
        const std::string enabled = ks_enabledString(info);
        body = formatted("%@ Fixed Dialing%@",
                         {ks_callClass(info), enabled.empty() ? std::string() : "\n" + enabled});
    } else if (type == Radl::SSSettingConnectedLinePresentation) {
        body = formatted("Connected Line Presentation\n%@", {ks_connectedLinePresentationValue(info)});
    } else if (type == Radl::SSSettingCallingLinePresentation) {
        body = formatted("Calling Line Presentation\n%@", {ks_callingLinePresentationValue(info)});
    } else if (type == Radl::SSSettingConnectedLineIDRestriction) {
        body = formatted("Connected Line ID Restriction\n%@", {ks_connectedLineIDRestrictionValue(info)});
    } else if (type == Radl::SSSettingCallingLineIDRestriction) {
        body = formatted("Calling Line ID Restriction\n%@", {ks_callingLineIDRestrictionValue(info)});
    } else if (type == Radl::SSSettingSIMLock) {
        body = formatted("SIM Lock\n%@", {ks_enabledString(info)});
    } else if (type == Radl::SSSettingServiceCenterAddress) {
        body = formatted("Service Center Address\n%@", {ks_serviceCenterAddress(info)});
    } else if (type == Radl::SSSettingPIN) {
        procedure = "PIN";
    } else if (type == Radl::SSSettingPIN2) {
        procedure = "PIN2";
    } else if (type == Radl::SSSettingPassword) {
        body = formatted("Supplementary Service Password\n%@", {ks_ssServiceType(info)});
    } else if (type == Radl::SSSettingCallingNamePresentation) {
        body = formatted("Calling Name Presentation\n%@", {ks_callingNamePresentationValue(info)});
    }
    const std::string name = pref["PrefNotificationName"].stringValue("");
    std::string heading;
    if (name == Radl::SSRequestSuccess) {
        heading = ussd("Setting Interrogation Succeeded");
    } else if (name == Radl::SSRequestError) {
        heading = ussd("Setting Interrogation Failed");
    } else if (name == Radl::SSSaveSuccess) {
        heading = formatted("Setting %@ Succeeded", {procedure});
    } else if (name == Radl::SSSaveError) {
        heading = formatted("Setting %@ Failed", {procedure});
    }
    return heading + body;
}
