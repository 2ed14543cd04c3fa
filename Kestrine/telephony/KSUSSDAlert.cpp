#include "telephony/KSUSSDAlert.h"

#include "alerts/KSAlertView.h"
#include "applications/KSDeactivationSettings.h"
#include "base/KSDefaults.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "icons/KSIconStrings.h"
#include "telephony/KSPrefsNotifications.h"
#include "telephony/KSTelephonyManager.h"
#include "telephony/KSUSSDAlertDisplay.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "audio/SystemSoundServices.h"
#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/Date.h"
#include "foundation/SingletonRegistry.h"
#include "sillwork/SWSettingFlag.h"
#include "telephony/RadlTelephonyServer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <regex>

namespace {

// The sessions, the replaceable alert and the filter state of the process.
struct KSUSSDState final : public Object {
    std::vector<std::shared_ptr<KSUSSDAlert>> sessions;
    std::shared_ptr<KSUSSDAlert> replaceable;
    std::map<std::string, std::optional<std::regex>> patterns;
    double lastShown = std::numeric_limits<double>::denorm_min();
    static std::shared_ptr<KSUSSDState> shared() {
        return SharedInstance<KSUSSDState>::get([] { return std::make_shared<KSUSSDState>(); });
    }
    static std::shared_ptr<KSUSSDState> ifExists() { return SharedInstance<KSUSSDState>::ifExists(); }
};

constexpr SystemSoundID kIncomingUSSDSound = 1050;

std::string ussd(std::string_view key) {
    return KSIconLocalizedStringFromTable(key, "USSD");
}

} // namespace

// --- Filter

namespace {

// The carrier's patterns come from outside the shell: a long pattern, or a
// repeated group that itself repeats (which makes a backtracking matcher take
// exponential time), is refused, and only texts of a network message's
// length are matched, so that no pattern can stall the shell.
constexpr std::size_t kMaximumFilterPatternLength = 256;
constexpr std::size_t kMaximumFilteredTextLength = 512;

bool hasNestedRepetition(const std::string& pattern) {
    std::vector<bool> groupRepeats;
    bool escaped = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (escaped) {
            escaped = false;
        } else if (c == '\\') {
            escaped = true;
        } else if (c == '(') {
            groupRepeats.push_back(false);
        } else if (c == ')' && !groupRepeats.empty()) {
            const bool inner = groupRepeats.back();
            groupRepeats.pop_back();
            const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
            const bool repeated = next == '*' || next == '+' || next == '{';
            if (inner && repeated) {
                return true;
            }
            if (!groupRepeats.empty() && (inner || repeated)) {
                groupRepeats.back() = true;
            }
        } else if ((c == '*' || c == '+' || c == '{') && !groupRepeats.empty()) {
            groupRepeats.back() = true;
        }
    }
    return false;
}

std::optional<std::regex> compiledFilterPattern(const std::string& pattern) {
    if (pattern.size() > kMaximumFilterPatternLength || hasNestedRepetition(pattern)) {
        KSLogCommon().error("Ignoring the USSD filter pattern that could take unbounded time: %{public}@", pattern);
        return std::nullopt;
    }
    try {
        return std::regex(pattern);
    } catch (const std::regex_error&) {
        KSLogCommon().error("Ignoring the USSD filter pattern that does not compile: %{public}@", pattern);
        return std::nullopt;
    }
}

} // namespace

bool KSStringMatchesCachedPattern(const std::string& pattern, const std::string& string,
                                  std::vector<std::string>* groups) {
    auto& cache = KSUSSDState::shared()->patterns;
    auto found = cache.find(pattern);
    if (found == cache.end()) {
        found = cache.emplace(pattern, compiledFilterPattern(pattern)).first;
    }
    if (!found->second || string.size() > kMaximumFilteredTextLength) {
        return false;
    }
    std::smatch match;
    try {
        if (!std::regex_match(string, match, *found->second)) {
            return false;
        }
    } catch (const std::regex_error&) {
        KSLogCommon().error("Ignoring the USSD filter pattern that failed to match: %{public}@", pattern);
        return false;
    }
    if (groups) {
        groups->clear();
        for (std::size_t i = 1; i < match.size(); ++i) {
            groups->push_back(match[i].matched ? match[i].str() : std::string());
        }
    }
    return true;
}

void KSResetUSSDFilterState() {
    const auto state = KSUSSDState::shared();
    state->patterns.clear();
    state->lastShown = std::numeric_limits<double>::denorm_min();
}

bool KSShouldFilterUSSDString(const std::string& string, bool& replace) {
    replace = false;
    if (string.empty()) {
        return true;
    }
    const auto carrier = KSShellServices::current().externalDefaults()->carrierDefaults();
    for (const auto& pattern : carrier->ussdFilterStrings().value_or(std::vector<std::string>())) {
        if (KSStringMatchesCachedPattern(pattern, string, nullptr)) {
            return true;
        }
    }
    std::vector<std::string> groups;
    bool matched = false;
    for (const auto& pattern : carrier->ussdFilterSometimesStrings().value_or(std::vector<std::string>())) {
        if (KSStringMatchesCachedPattern(pattern, string, &groups)) {
            matched = true;
            break;
        }
    }
    if (!matched) {
        return false;
    }
    const auto state = KSUSSDState::shared();
    const double now = Date::now().timeIntervalSinceReferenceDate();
    const double since = std::fabs(now - state->lastShown);
    bool filtered;
    if (since > 300) {
        filtered = false;
    } else if (groups.size() != 2) {
        filtered = true;
    } else {
        const double a = std::strtod(groups[0].c_str(), nullptr);
        const double b = std::strtod(groups[1].c_str(), nullptr);
        if (a > 4.99 || b < 2.0) {
            filtered = false;
        } else if (b >= 5.01) {
            filtered = true;
        } else {
            filtered = since <= 180;
        }
    }
    if (!filtered) {
        state->lastShown = now;
        replace = true;
    }
    return filtered;
}

// --- Class-level

void KSUSSDAlert::registerForAlerts() {
    if (!KSShellServices::current().telephonyManager()->hasCellularTelephony()) {
        return;
    }
    // The observers last as long as the program.
    const auto telephony = KSTelephonyManager::defaultTelephonyCenter();
    for (const std::string_view name :
         {Radl::USSDSessionBegin, Radl::USSDStringReceived, Radl::USSDSessionEnd, Radl::USSDSessionError,
          Radl::USSDSessionTerminated}) {
        telephony->addObserverForName(std::string(name), nullptr, nullptr,
                                      &KSUSSDAlert::_sessionNotification);
    }
    const auto center = NotificationCenter::defaultCenter();
    center->addObserverForName(std::string(KSTelephonyDaemonRestartNotification), nullptr, nullptr,
                               [](const Notification&) {
                                   const auto state = KSUSSDState::shared();
                                   const auto sessions = std::move(state->sessions);
                                   state->sessions.clear();
                                   for (const auto& alert : sessions) {
                                       alert->_dismissDisplay();
                                   }
                               });
    center->addObserverForName("KSNewSIMNotification", nullptr, nullptr,
                               [](const Notification&) { KSResetUSSDFilterState(); });
    registerForSettingsAlerts();
}

void KSUSSDAlert::registerForSettingsAlerts() {
    const auto telephony = KSTelephonyManager::defaultTelephonyCenter();
    for (const std::string_view name :
         {Radl::SSRequestSuccess, Radl::SSRequestError, Radl::SSSaveSuccess, Radl::SSSaveError}) {
        telephony->addObserverForName(std::string(name), nullptr, nullptr,
                                      &KSUSSDAlert::_settingsNotification);
    }
}

void KSUSSDAlert::test() {
    _sessionNotification(Notification(std::string(Radl::USSDStringReceived), nullptr,
                                      Value{{std::string(Radl::KeyUSSDString), Value("Test USSD Alert")},
                                            {std::string(Radl::KeyUSSDStringIsOutgoing), Value(false)}}));
}

std::string KSUSSDAlert::errorStringForCode(const std::string& code) {
    const std::string text = ussd(code);
    return text.empty() ? code : text;
}

std::vector<std::shared_ptr<KSUSSDAlert>> KSUSSDAlert::sessionAlerts() {
    return KSUSSDState::shared()->sessions;
}

std::shared_ptr<KSUSSDAlert> KSUSSDAlert::replaceableAlert() {
    return KSUSSDState::shared()->replaceable;
}

void KSUSSDAlert::_sessionNotification(const Notification& notification) {
    KS_ASSERT_MAIN_THREAD();
    const auto state = KSUSSDState::shared();
    const std::string& name = notification.name();
    const Value& info = notification.userInfo();
    if (name == Radl::USSDSessionBegin) {
        const auto alert = std::make_shared<KSUSSDAlert>();
        KSWorkspaceActivateAlert(alert);
        state->sessions.push_back(alert);
        return;
    }
    if (name == Radl::USSDStringReceived) {
        const std::string string = info[Radl::KeyUSSDString].stringValue("");
        const bool responseRequested = info[Radl::KeyUSSDResponseRequested].boolValue();
        std::shared_ptr<KSUSSDAlert> alert = state->sessions.empty() ? nullptr : state->sessions.back();
        if (!alert) {
            bool replace = false;
            if (responseRequested || !KSShouldFilterUSSDString(string, replace)) {
                alert = std::make_shared<KSUSSDAlert>();
                if (replace) {
                    if (const auto previous = state->replaceable) {
                        previous->setFlagForDeactivationSetting(SWSettingFlagNo,
                                                                kKSDeactivationSettingAlertEventOnly);
                        KSWorkspaceDeactivateAlert(previous);
                    }
                    state->replaceable = alert;
                }
                KSWorkspaceActivateAlert(alert);
            }
        }
        if (alert) {
            alert->USSDStringAvailableAllowsResponse(string, responseRequested);
            if (info[Radl::KeyUSSDStringIsOutgoing].isBoolean() &&
                !info[Radl::KeyUSSDStringIsOutgoing].boolValue()) {
                SystemSoundServices::sharedInstance()->playSystemSoundWithBehaviorAndVibrationPattern(
                    kIncomingUSSDSound, 0, Value());
            }
        }
        return;
    }
    if (state->sessions.empty()) {
        return;
    }
    const auto alert = state->sessions.back();
    state->sessions.pop_back();
    const Value list = alert->objectForKey("PrefNotifications");
    const bool hasResults = list.isArray() && list.count() > 0;
    if (name == Radl::USSDSessionError) {
        std::string text = ussd("USSD_ERROR");
        if (const auto code = info[Radl::KeyUSSDErrorString].asString()) {
            text += "\n" + errorStringForCode(*code);
        }
        if (hasResults) {
            text += "\n\n" + ks_prefsNotificationsAlertString(list);
        }
        alert->USSDStringAvailableAllowsResponse(text, false);
        return;
    }
    if (name == Radl::USSDSessionTerminated) {
        alert->USSDStringAvailableAllowsResponse(ussd("USSD_TERMINATED"), false);
        return;
    }
    if (!alert->allowsResponse() && alert->receivedString()) {
        return;
    }
    if (hasResults) {
        alert->USSDStringAvailableAllowsResponse(ks_prefsNotificationsAlertString(list), false);
    } else if (!alert->receivedString()) {
        if (alert->display()) {
            alert->display()->dismiss();
        } else {
            alert->setDismissOnActivate(true);
        }
    }
}

void KSUSSDAlert::_settingsNotification(const Notification& notification) {
    KS_ASSERT_MAIN_THREAD();
    const auto state = KSUSSDState::shared();
    if (state->sessions.empty()) {
        return;
    }
    const auto alert = state->sessions.back();
    Value list = alert->objectForKey("PrefNotifications");
    ks_addPrefNotificationWithUserInfo(list, notification.name(), notification.userInfo());
    alert->setObjectForKey(list, "PrefNotifications");
}

// --- Instance

KSUSSDAlert::~KSUSSDAlert() {
    if (_delayedDismissTimer) {
        _delayedDismissTimer->invalidate();
    }
}

std::shared_ptr<KSAlertView> KSUSSDAlert::alertDisplayViewWithSize(const Size& size) {
    return KSUSSDAlertDisplay::withFrame(Rect{{0, 0}, size});
}

void KSUSSDAlert::USSDStringAvailableAllowsResponse(const std::string& string, bool allowsResponse) {
    setObjectForKey(Value(string), "KSUSSDString");
    setObjectForKey(Value(allowsResponse), "KSUSSDAllowsResponse");
    setObjectForKey(Value(false), "KSUSSDAlertSentResponse");
    if (const auto display = std::dynamic_pointer_cast<KSUSSDAlertDisplay>(this->display())) {
        display->alertStringAvailable(string);
        display->setAllowsResponse(allowsResponse);
    }
    _receivedString = true;
}

bool KSUSSDAlert::allowsResponse() const {
    return objectForKey("KSUSSDAllowsResponse").boolValue();
}

bool KSUSSDAlert::sentResponse() const {
    return objectForKey("KSUSSDAlertSentResponse").boolValue();
}

void KSUSSDAlert::activate() {
    KSAlert::activate();
    if (!_dismissOnActivate) {
        return;
    }
    if (_delayedDismissTimer) {
        _delayedDismissTimer->invalidate();
    }
    std::weak_ptr<KSUSSDAlert> weakSelf = sharedFromThis<KSUSSDAlert>();
    _delayedDismissTimer = RunLoopTimer::withTimeInterval(1.5, false, [weakSelf](RunLoopTimer&) {
        if (const auto self = weakSelf.lock()) {
            self->_delayedDismiss();
        }
    });
    RunLoop::main().addTimerForMode(_delayedDismissTimer, RunLoopMode::Default);
}

void KSUSSDAlert::_delayedDismiss() {
    if (_delayedDismissTimer) {
        _delayedDismissTimer->invalidate();
        _delayedDismissTimer.reset();
    }
    _dismissDisplay();
}

void KSUSSDAlert::_dismissDisplay() {
    if (display()) {
        display()->dismiss();
    } else {
        dismissAlert();
    }
}

void KSUSSDAlert::deactivate() {
    KSAlert::deactivate();
    if (SWSettingFlagIsYes(flagForDeactivationSetting(kKSDeactivationSettingAlertEventOnly))) {
        return;
    }
    if (const auto state = KSUSSDState::ifExists(); state && state->replaceable.get() == this) {
        state->replaceable.reset();
    }
    if (allowsResponse() && !sentResponse()) {
        RadlTelephonyServer::sharedInstance()->cancelUSSDSession();
    }
}

bool KSUSSDAlert::allowsStackingOfAlert(const std::shared_ptr<KSAlert>& alert) const {
    return alert && alert->matchesInCallUIService();
}
