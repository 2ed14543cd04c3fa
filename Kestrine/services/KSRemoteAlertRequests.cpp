/*
 * Registers the two remote-alert requests: one presents an alert, the other tells whether a named
 * alert is active. Presenting runs through a chain of checks, namely the token, the service name,
 * the entitlement that fits the options and the ownership of the notification names, and reaches
 * the workspace only when all have passed. The names the caller gave become handlers handed to the
 * workspace along with the alert, and these post system-wide notifications when called. The query
 * needs one entitlement and answers with a single byte.
 */
#include "services/KSRemoteAlertRequests.h"

#include "services/KSServicesMessageSender.h"
#include "services/KSServicesRequestTable.h"

#include "alerts/KSWorkspaceRemoteAlertFunctions.h"

#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineservices/KSSRemoteAlertActivationContext.h"
#include "kestrineservices/KSSRemoteAlertOptions.h"
#include "kestrineservices/KSSServicePorts.h"

#include "welkin/WKServiceClientAuthenticator.h"
#include "welkin/WKWorkspaceLog.h"

#include "sillwork/SWAuditToken.h"
#include "sillwork/SWProcessInfo.h"

#include "foundation/PropertyList.h"
#include "foundation/Strings.h"
#include "foundation/DistributedNotificationCenter.h"

namespace {

using Request = KSSRequestFrame::Decoded;
using Values = std::vector<KSSMessageValue>;

// Needed for the query and for presenting without the car option. Neither entitlement stands in
// for the other: a caller that holds only this one is refused when it sets the car option.
constexpr std::string_view kRemoteAlertEntitlement = "com.orvane.kestrine.activateRemoteAlert";
constexpr std::string_view kCarRemoteAlertEntitlement = "com.orvane.kestrine.corvid.activateRemoteAlert";
// The declarations are text for the log, telling which routine was refused; nothing here parses
// them.
constexpr const char* kPresentRemoteAlertDeclaration =
    "result_t _KSXXPresentRemoteAlert(port_t, caller_token_t, char *, kss_property_list_data_t, msg_count_t, char *, "
    "char *)";
constexpr const char* kIsNamedRemoteAlertCurrentlyActiveDeclaration =
    "result_t _KSXXIsNamedRemoteAlertCurrentlyActive(port_t, char *, char *, uint8_t *, caller_token_t)";

// A notification name a request gives: none for the null name or text that
// is not valid.
std::optional<std::string> notificationName(const std::string& name) {
    // An unusable name counts as no name, so the alert can still be presented, just without that
    // notification.
    return StringIsValidUTF8(name) && !name.empty() && name != KSSUINullNotificationName ? std::optional(name)
                                                                                          : std::nullopt;
}

// The shell posts system-wide notices under the caller's own name only: its
// bundle identifier and a dot begin each name it asks for, so that no caller
// can post the shell's notices or another application's.
bool isOwnedByCaller(const std::optional<std::string>& name, const std::optional<std::string>& bundleIdentifier) {
    // The dot is part of the prefix. For the identifier "com.example.app", the name
    // "com.example.app.shown" passes, while "com.example.apple.shown" and the bare
    // "com.example.app" do not. A caller without a bundle identifier passes only when it gives no
    // name.
    return !name || (bundleIdentifier && !bundleIdentifier->empty() && name->starts_with(*bundleIdentifier + "."));
}

// Posts `name` to every process, with no object and the flag under `key`
// ("activated" or "deactivated") as its user info.
KSWorkspaceRemoteAlertHandler postingHandler(const std::optional<std::string>& name, const char* key) {
    if (!name) {
        return nullptr;
    }
    // The name is copied into the closure because the handler may run after the request is gone.
    // The key is kept as a bare pointer, so it must outlive the handler; the callers pass string
    // literals.
    return [name = *name, key](bool flag) {
        DistributedNotificationCenter::sharedInstance()->post(name, {}, Value{{key, Value(flag)}});
    };
}

} // namespace

void KSAddRemoteAlertRequests(KSServicesRequestTable& services) {
    services.setHandler("_KSXXPresentRemoteAlert", [](const Request& request, Values&) {
        const std::string& serviceName = KSRequestArgument<std::string>(request, 0);
        // The data and its count in the declaration arrive as one byte argument, which is why the
        // two notification names are arguments 2 and 3.
        const Value::Bytes& data = KSRequestArgument<Value::Bytes>(request, 1);
        Value options = data.empty() ? Value() : PropertyList::read(data).value;
        // Data that holds something other than a dictionary is dropped, and the request goes on as
        // if it had no options.
        if (!options.isDictionary()) {
            options = Value();
        }
        const auto token = SWAuditToken::tokenFromAuditToken(request.auditToken);
        // This comes before the service name is logged or handed on, so text that is not valid
        // UTF-8 gets no further.
        if (!WKServiceClientAuthenticator::validateAuditTokenError(token, nullptr) || !StringIsValidUTF8(serviceName)) {
            return KSSReturnRefused;
        }
        const Value& carFlag = options[KSSUIRemoteAlertOptionCarDisplay];
        // Both a boolean and a number are accepted, so true and 1 each select the car display. A
        // missing option or one of another type leaves the flag false, and the ordinary
        // entitlement is then the one required.
        const bool forCar = (carFlag.isBoolean() && carFlag.boolValue()) || (carFlag.isNumber() && carFlag.doubleValue() != 0);
        if (forCar && !token->hasEntitlement(kCarRemoteAlertEntitlement)) {
            KSLogCommon().error("Entitlement %{public}@ required to use %s with %{public}@ option",
                                std::string(kCarRemoteAlertEntitlement), std::string(kPresentRemoteAlertDeclaration),
                                std::string("KSSUIRemoteAlertOptionCorvid"));
            return KSSReturnRefused;
        }
        if (!forCar && !token->hasEntitlement(kRemoteAlertEntitlement)) {
            KSLogCommon().error("Entitlement %@ required to use %s", std::string(kRemoteAlertEntitlement),
                                std::string(kPresentRemoteAlertDeclaration));
            return KSSReturnRefused;
        }
        const std::optional<std::string> activated = notificationName(KSRequestArgument<std::string>(request, 2));
        const std::optional<std::string> deactivated = notificationName(KSRequestArgument<std::string>(request, 3));
        const std::optional<std::string> bundleIdentifier = SWBundleIDForAuditToken(request.auditToken);
        // Both names are tested before anything is presented. If "activated" is the caller's own
        // and "deactivated" is not, the whole request is refused and no alert appears.
        if (!isOwnedByCaller(activated, bundleIdentifier) || !isOwnedByCaller(deactivated, bundleIdentifier)) {
            KSLogCommon().error("%s %{public}@", std::string("_KSXXPresentRemoteAlert"),
                                std::string("a notification name lies outside the caller's own"));
            return KSSReturnRefused;
        }
        WKLogWorkspace().info("Received request to present remote alert \"%{public}@\" from %@", serviceName,
                              token->description());
        // A context is made only for a reason given as text, and it carries an empty set of
        // actions. Otherwise the workspace gets a null context.
        const Value& reason = options[KSSUIRemoteAlertOptionCustomActivationReason];
        const auto context = reason.isString()
                                 ? std::make_shared<const KSSRemoteAlertActivationContext>(
                                       KSSRemoteAlertActivationContext::Actions{}, reason.stringValue())
                                 : nullptr;
        KSWorkspaceActivateRemoteAlert(serviceName, options, context, postingHandler(activated, "activated"),
                                       postingHandler(deactivated, "deactivated"));
        return KSSReturnSuccess;
    });

    // Names that are no valid text match no alert.
    services.setHandler("_KSXXIsNamedRemoteAlertCurrentlyActive", [](const Request& request, Values& values) {
        const std::int32_t result =
            KSAuthenticateEntitlementError(request.auditToken, kRemoteAlertEntitlement, kIsNamedRemoteAlertCurrentlyActiveDeclaration);
        if (result != KSSReturnSuccess) {
            return result;
        }
        const std::string& serviceName = KSRequestArgument<std::string>(request, 0);
        const std::string& className = KSRequestArgument<std::string>(request, 1);
        // The validity tests come first, so the workspace is never asked about text that is not
        // valid UTF-8. Such a request still succeeds, with 0 as its answer.
        const bool active = StringIsValidUTF8(serviceName) && StringIsValidUTF8(className) &&
                            KSWorkspaceHasRemoteAlertForService(serviceName, className);
        values.emplace_back(std::uint8_t(active ? 1 : 0));
        return KSSReturnSuccess;
    });
}
