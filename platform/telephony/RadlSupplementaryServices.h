/*
 * Names, as compile-time strings, the fields of supplementary-service notifications and the words
 * those fields can hold. The Key constants name the fields; the others are values, grouped into
 * setting types, call classes, forwarding reasons, barring facilities, states and MMI procedures.
 * Nothing here checks which value goes with which key, so code that posts or reads them has to
 * pair them itself.
 */
#pragma once

#include <string_view>

// The keys and values of the telephony server's supplementary-service
// notifications (Radl::SSRequestSuccess and the like).
namespace Radl {
// The keys carry a Radl prefix and the values below do not: "RadlSSEnabled" is a field, while
// "Enabled" is one of the values.
inline constexpr std::string_view KeySSSettingType = "RadlSSSettingType";
inline constexpr std::string_view KeySSCallClass = "RadlSSCallClass";
inline constexpr std::string_view KeySSForwardingReason = "RadlSSForwardingReason";
inline constexpr std::string_view KeySSForwardingNumber = "RadlSSForwardingNumber";
inline constexpr std::string_view KeySSBarringFacility = "RadlSSBarringFacility";
inline constexpr std::string_view KeySSEnabled = "RadlSSEnabled";
inline constexpr std::string_view KeySSServiceCenterAddress = "RadlSSServiceCenterAddress";
inline constexpr std::string_view KeySSServiceType = "RadlSSServiceType";
inline constexpr std::string_view KeySSMMIProcedure = "RadlSSMMIProcedure";
// The calling line is the number of the party who calls, the connected line that of the party
// reached. Presentation shows the number to the other side; restriction withholds it.
inline constexpr std::string_view KeySSCallingLineIDRestriction = "RadlSSCallingLineIDRestriction";
inline constexpr std::string_view KeySSCallingLinePresentation = "RadlSSCallingLinePresentation";
inline constexpr std::string_view KeySSConnectedLineIDRestriction = "RadlSSConnectedLineIDRestriction";
inline constexpr std::string_view KeySSConnectedLinePresentation = "RadlSSConnectedLinePresentation";
inline constexpr std::string_view KeySSCallingNamePresentation = "RadlSSCallingNamePresentation";

// Setting types.
inline constexpr std::string_view SSSettingCallForwarding = "CallForwarding";
inline constexpr std::string_view SSSettingCallWaiting = "CallWaiting";
inline constexpr std::string_view SSSettingCallBarring = "CallBarring";
inline constexpr std::string_view SSSettingFixedDialing = "FixedDialing";
inline constexpr std::string_view SSSettingConnectedLinePresentation = "ConnectedLinePresentation";
inline constexpr std::string_view SSSettingCallingLinePresentation = "CallingLinePresentation";
inline constexpr std::string_view SSSettingConnectedLineIDRestriction = "ConnectedLineIDRestriction";
inline constexpr std::string_view SSSettingCallingLineIDRestriction = "CallingLineIDRestriction";
inline constexpr std::string_view SSSettingSIMLock = "SIMLock";
inline constexpr std::string_view SSSettingServiceCenterAddress = "ServiceCenterAddress";
// "PIN" is also the start of "PIN2", so a setting must be compared as a whole string, not by
// prefix.
inline constexpr std::string_view SSSettingPIN = "PIN";
inline constexpr std::string_view SSSettingPIN2 = "PIN2";
// The only setting text with an SS prefix: a comparison with "Password" would fail.
inline constexpr std::string_view SSSettingPassword = "SSPassword";
inline constexpr std::string_view SSSettingCallingNamePresentation = "CallingNamePresentation";

// Call classes.
inline constexpr std::string_view SSCallClassVoice = "Voice";
inline constexpr std::string_view SSCallClassData = "Data";
inline constexpr std::string_view SSCallClassFax = "Fax";
inline constexpr std::string_view SSCallClassSMS = "SMS";
inline constexpr std::string_view SSCallClassDataCircuitSync = "DataCircuitSync";
inline constexpr std::string_view SSCallClassDataCircuitAsync = "DataCircuitAsync";
inline constexpr std::string_view SSCallClassPacketAccess = "PacketAccess";
inline constexpr std::string_view SSCallClassPADAccess = "PADAccess";

// Forwarding reasons.
inline constexpr std::string_view SSForwardingUnconditional = "Unconditional";
// Busy, no reply and not reachable are the conditional cases: the call is forwarded only when it
// can't be taken.
inline constexpr std::string_view SSForwardingBusy = "Busy";
inline constexpr std::string_view SSForwardingNoReply = "NoReply";
inline constexpr std::string_view SSForwardingNotReachable = "NotReachable";
inline constexpr std::string_view SSForwardingAll = "All";
// Covers the three conditional reasons together; All adds unconditional forwarding to them.
inline constexpr std::string_view SSForwardingAllConditional = "AllConditional";

// Barring facilities.
inline constexpr std::string_view SSBarringAllOutgoing = "AllOutgoing";
inline constexpr std::string_view SSBarringAllIncoming = "AllIncoming";
inline constexpr std::string_view SSBarringOutgoingInternational = "OutgoingInternational";
// Bars international calls except those to the subscriber's home country, which keeps calls home
// possible while abroad.
inline constexpr std::string_view SSBarringOutgoingInternationalExceptHome =
    "OutgoingInternationalExceptHome";
inline constexpr std::string_view SSBarringIncomingWhileRoaming = "IncomingWhileRoaming";
inline constexpr std::string_view SSBarringIncomingNotOnSIM = "IncomingNotOnSIM";
// The three Services values stand for groups of facilities. "AllOutgoing" is the start of
// "AllOutgoingServices", so a prefix match would mix them up.
inline constexpr std::string_view SSBarringAllServices = "AllServices";
inline constexpr std::string_view SSBarringAllOutgoingServices = "AllOutgoingServices";
inline constexpr std::string_view SSBarringAllIncomingServices = "AllIncomingServices";

// Presentation and restriction values.
inline constexpr std::string_view SSValueDisabled = "Disabled";
inline constexpr std::string_view SSValueEnabled = "Enabled";
inline constexpr std::string_view SSValueUnknown = "Unknown";
inline constexpr std::string_view SSValueNetworkControlled = "NetworkControlled";
inline constexpr std::string_view SSValueTemporarilyEnabled = "TemporarilyEnabled";
inline constexpr std::string_view SSValueTemporarilyDisabled = "TemporarilyDisabled";
inline constexpr std::string_view SSValueNotAvailable = "NotAvailable";
inline constexpr std::string_view SSValueAvailable = "Available";

// MMI procedures.
inline constexpr std::string_view SSProcedureActivation = "Activation";
inline constexpr std::string_view SSProcedureDeactivation = "Deactivation";
inline constexpr std::string_view SSProcedureInterrogation = "Interrogation";
// Registration stores a setting's data, such as the forwarding number, and erasure removes it;
// activation and deactivation switch the service on and off. In the standard dialled codes,
// **21*number# registers unconditional forwarding and ##21# erases it.
inline constexpr std::string_view SSProcedureRegistration = "Registration";
inline constexpr std::string_view SSProcedureErasure = "Erasure";
} // namespace Radl
