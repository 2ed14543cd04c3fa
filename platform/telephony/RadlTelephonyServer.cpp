/*
 * Answers telephony queries from state held in one shared server object, with failures that can be
 * injected on demand. Each query or setter on a connection goes through `serve`, which locks the
 * server, asks `_call` for a result and runs the method's lambda only if that result is not a
 * failure. The connections hold no telephony state of their own, so they all see the same values
 * and draw on the same count of pending failures.
 */
#include "telephony/RadlTelephonyServer.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

#include <map>

std::shared_ptr<RadlTelephonyServer> RadlTelephonyServer::sharedInstance() {
    return SharedInstance<RadlTelephonyServer>::get([] { return std::make_shared<RadlTelephonyServer>(); });
}

// Does not take `_lock`. Delivery is synchronous, so an observer that queries a connection from
// its callback would deadlock if the lock were held here.
void RadlTelephonyServer::post(std::string_view name, Value userInfo, std::shared_ptr<Object> object) {
    KS_ASSERT_MAIN_THREAD();
    _center->post(std::string(name), std::move(object), std::move(userInfo));
}

// Replaces whatever is still pending instead of adding to it, so a count of 0 cancels it. After
// `failNextCalls(2, 1, 5)` two calls answer {1, 5} and the third succeeds. A `code` of 0 still
// uses up the count, but those calls pass as successes.
void RadlTelephonyServer::failNextCalls(int count, std::int32_t domain, std::int32_t code) {
    const std::lock_guard lock(_lock);
    _failuresLeft = count;
    _failure = RadlResult{domain, code};
}

RadlResult RadlTelephonyServer::_call() {
    // Counted before the failure check, so failed calls are included.
    ++_callsMade;
    if (_failuresLeft > 0) {
        --_failuresLeft;
        return _failure;
    }
    return {};
}

std::string RadlTelephonyServer::isoCountryCodeForMobileCountryCode(std::string_view mcc) {
    // `std::less<>` lets `find` take the string_view without building a std::string. Several codes
    // may share a country: "310" and "311" both give "us".
    static const std::map<std::string, std::string, std::less<>> codes = {
        {"202", "gr"}, {"204", "nl"}, {"208", "fr"}, {"214", "es"}, {"222", "it"}, {"234", "gb"},
        {"262", "de"}, {"302", "ca"}, {"310", "us"}, {"311", "us"}, {"440", "jp"}, {"450", "kr"},
        {"460", "cn"}, {"505", "au"}, {"530", "nz"}, {"724", "br"},
    };
    const auto found = codes.find(mcc);
    return found == codes.end() ? std::string() : found->second;
}

std::shared_ptr<RadlServerConnection> RadlServerConnection::create(std::string identifier) {
    // Checked only here: connections made earlier keep working while the flag is set.
    if (RadlTelephonyServer::sharedInstance()->connectionsFail) {
        return nullptr;
    }
    return std::make_shared<RadlServerConnection>(std::move(identifier));
}

namespace {

// Runs one server call: on success `fill` copies the answer out.
template <class Fill> RadlResult serve(Fill fill) {
    // Declared before the guard so that it is destroyed after it, which keeps the mutex alive
    // until it is unlocked.
    const auto server = RadlTelephonyServer::sharedInstance();
    const std::lock_guard lock(server->_lock);
    const RadlResult result = server->_call();
    if (!result.failed()) {
        // Runs with the lock held, and the mutex is not recursive: `fill` must not call a
        // connection method or anything else that takes `_lock`. On failure it is skipped, leaving
        // the caller's out arguments as they were.
        fill(*server);
    }
    return result;
}

} // namespace

RadlResult RadlServerConnection::copyRegistrationInfo(Value& info) {
    return serve([&](RadlTelephonyServer& s) { info = s.registrationInfo; });
}
RadlResult RadlServerConnection::copySIMStatus(std::string& status) {
    return serve([&](RadlTelephonyServer& s) { status = s.simStatus; });
}
RadlResult RadlServerConnection::requiresUserIdentityModule(bool& required) {
    return serve([&](RadlTelephonyServer& s) { required = s.requiresUIM; });
}
RadlResult RadlServerConnection::getSignalStrength(std::int32_t& raw, std::int32_t& bars) {
    // One server call covers both figures, so a pending failure withholds both.
    return serve([&](RadlTelephonyServer& s) {
        raw = s.rawSignalStrength;
        bars = s.signalStrengthBars;
    });
}
RadlResult RadlServerConnection::copyOperatorName(std::optional<std::string>& name) {
    return serve([&](RadlTelephonyServer& s) { name = s.operatorName; });
}
RadlResult RadlServerConnection::copyDataStatus(Value& status) {
    return serve([&](RadlTelephonyServer& s) { status = s.dataStatus; });
}
RadlResult RadlServerConnection::copyCarrierSetting(std::string_view key, Value& value) {
    return serve([&](RadlTelephonyServer& s) {
        // The dictionary test comes first, so the key is looked up only in a dictionary. Missing
        // settings or an unknown key still count as success and give a default Value.
        value = s.carrierSettings.isDictionary() && s.carrierSettings.contains(key) ? s.carrierSettings[key]
                                                                                    : Value();
    });
}
RadlResult RadlServerConnection::shouldHideRATIndicator(bool& hide) {
    return serve([&](RadlTelephonyServer& s) { hide = s.hideRATIndicator; });
}
RadlResult RadlServerConnection::shouldHideDataIndicator(bool& hide) {
    return serve([&](RadlTelephonyServer& s) { hide = s.hideDataIndicator; });
}
RadlResult RadlServerConnection::getEmergencyCallbackMode(bool& enabled) {
    return serve([&](RadlTelephonyServer& s) { enabled = s.emergencyCallbackMode; });
}
RadlResult RadlServerConnection::isUnconditionalCallForwardingEnabled(bool& enabled) {
    return serve([&](RadlTelephonyServer& s) { enabled = s.unconditionalCallForwarding; });
}
RadlResult RadlServerConnection::copyRegistrationCauseCode(std::int32_t& code) {
    return serve([&](RadlTelephonyServer& s) { code = s.registrationCauseCode; });
}
RadlResult RadlServerConnection::copyMobileSubscriberCountryCode(std::string& mcc) {
    return serve([&](RadlTelephonyServer& s) { mcc = s.subscriberCountryCode; });
}
RadlResult RadlServerConnection::copyNetworkCountryCode(std::string& mcc) {
    return serve([&](RadlTelephonyServer& s) { mcc = s.networkCountryCode; });
}
RadlResult RadlServerConnection::copyLastKnownNetworkCountryCode(std::string& mcc) {
    return serve([&](RadlTelephonyServer& s) { mcc = s.lastKnownNetworkCountryCode; });
}
RadlResult RadlServerConnection::setRegistrationEnabled(bool enabled) {
    // An injected failure skips the write, so the server keeps its former setting.
    return serve([&](RadlTelephonyServer& s) { s.registrationEnabled = enabled; });
}
RadlResult RadlServerConnection::setTransmitPowerLimitPerBandEnabled(bool enabled) {
    // The field is an optional: once a call succeeds it holds a value, even for `false`, which
    // differs from never having been set.
    return serve([&](RadlTelephonyServer& s) { s.transmitPowerLimitPerBand = enabled; });
}

namespace {

// Held while fast dormancy is suspended; releasing the last one resumes it.
// Made with the server's lock held.
class RadlDormancySuspendAssertion final : public Object {
public:
    // Takes no lock because `serve` already holds it; locking again here would deadlock.
    RadlDormancySuspendAssertion() { ++RadlTelephonyServer::sharedInstance()->dormancySuspendAssertions; }
    ~RadlDormancySuspendAssertion() override {
        // `ifExists` is used so that a release after the server has gone does nothing.
        if (const auto server = SharedInstance<RadlTelephonyServer>::ifExists()) {
            // The last reference must be dropped by a thread that does not hold `_lock`.
            const std::lock_guard lock(server->_lock);
            --server->dormancySuspendAssertions;
        }
    }
};

} // namespace

RadlResult RadlServerConnection::acquireDormancySuspendAssertion(std::string,
                                                                 std::shared_ptr<Object>& assertion) {
    // The object is made inside the lambda, so a failed call neither raises the count nor touches
    // `assertion`.
    return serve([&](RadlTelephonyServer&) { assertion = std::make_shared<RadlDormancySuspendAssertion>(); });
}
RadlResult RadlServerConnection::dumpBasebandState(std::string reason) {
    return serve([&](RadlTelephonyServer& s) { s.basebandDumpReasons.push_back(std::move(reason)); });
}
RadlResult RadlServerConnection::getTraceProperty(std::string_view trace, std::string_view property,
                                                  Value& value) {
    return serve([&](RadlTelephonyServer& s) {
        // Both names must match exactly; any other pair succeeds with a default Value.
        value = trace == "CSILog" && property == "enabled" ? Value(s.traceLoggingEnabled) : Value();
    });
}
RadlResult RadlServerConnection::copyMobileEquipmentInfo(Value& info) {
    return serve([&](RadlTelephonyServer& s) { info = s.mobileEquipmentInfo; });
}
RadlResult RadlServerConnection::copySystemCapabilities(Value& capabilities, bool& valid) {
    return serve([&](RadlTelephonyServer& s) {
        // Null capabilities are not a failed call: the result reports success and `valid` is
        // false, so callers need to check both.
        valid = !s.systemCapabilities.isNull();
        capabilities = s.systemCapabilities;
    });
}
