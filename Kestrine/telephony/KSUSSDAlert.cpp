/*
 * Turns the telephony server's USSD and supplementary-service notifications into alerts on screen.
 * A session's begin adds an alert to a list, strings and results gather on the newest one, and an
 * end, error or termination removes it. A string outside a session passes the carrier's filter,
 * unless it wants a reply, and its alert stays out of that list. Alert and display share state
 * through keys stored on the alert, so a string that arrives before the display exists is still
 * shown later.
 */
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
#include "foundation/NotificationCenter.h"
#include "sillwork/SWSettingFlag.h"
#include "telephony/RadlTelephonyServer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <regex>

namespace {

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

// Walks the pattern once with a flag for each open group, set when something inside it repeats.
// "(a+)+" is caught: the inner + sets the flag and the + after the closing parenthesis finds it
// set. "(ab)+" passes, as nothing inside the group repeats. A ? does not count as repetition.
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
            // A repetition is passed outward to the enclosing group: in "((ab)+)*" the inner group
            // marks the outer one, whose * then completes the nesting.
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

bool KSUSSDSessions::stringMatchesCachedPattern(const std::string& pattern, const std::string& string,
                                                std::vector<std::string>* groups) {
    auto& cache = _patterns;
    auto found = cache.find(pattern);
    if (found == cache.end()) {
        // A refused pattern is cached too, as an empty optional, so it is neither compiled nor
        // logged again until resetFilterState.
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
        // Group 0 is the whole match and is left out. A group that took no part yields an empty
        // string, so count and positions stay those of the pattern, on which shouldFilterString
        // relies.
        for (std::size_t i = 1; i < match.size(); ++i) {
            groups->push_back(match[i].matched ? match[i].str() : std::string());
        }
    }
    return true;
}

// Compares by address, so a late deactivation of an alert already replaced leaves its successor
// registered.
void KSUSSDSessions::forgetReplaceableAlert(const KSUSSDAlert& alert) {
    if (_replaceable.get() == &alert) {
        _replaceable.reset();
    }
}

void KSUSSDSessions::resetFilterState() {
    _patterns.clear();
    // The smallest positive double stands for no earlier display: subtracting it leaves the
    // current time practically unchanged, so the next occasional match normally lies far beyond
    // the 300-second window.
    _lastShown = std::numeric_limits<double>::denorm_min();
}

// Tries the patterns that always filter, then the occasional ones, whose verdict depends on the
// time since the last shown match and on two captured numbers. Letting an occasional match through
// updates _lastShown, so this is no pure query: call it once for a received string, when the
// answer decides whether it is shown.
bool KSUSSDSessions::shouldFilterString(const std::string& string, bool& replace) {
    replace = false;
    if (string.empty()) {
        return true;
    }
    const auto carrier = KSShellServices::current().base().externalDefaults()->carrierDefaults();
    for (const auto& pattern : carrier->ussdFilterStrings().value_or(std::vector<std::string>())) {
        if (stringMatchesCachedPattern(pattern, string, nullptr)) {
            return true;
        }
    }
    std::vector<std::string> groups;
    bool matched = false;
    for (const auto& pattern : carrier->ussdFilterSometimesStrings().value_or(std::vector<std::string>())) {
        if (stringMatchesCachedPattern(pattern, string, &groups)) {
            matched = true;
            break;
        }
    }
    if (!matched) {
        return false;
    }
    const double now = Date::now().timeIntervalSinceReferenceDate();
    const double since = std::fabs(now - _lastShown);
    bool filtered;
    if (since > 300) {
        filtered = false;
    } else if (groups.size() != 2) {
        filtered = true;
    } else {
        // strtod gives 0 for text that is no number, so an empty second group counts as below 2.0
        // and the string is shown.
        const double a = std::strtod(groups[0].c_str(), nullptr);
        const double b = std::strtod(groups[1].c_str(), nullptr);
        if (a > 4.99 || b < 2.0) {
            filtered = false;
        } else if (b >= 5.01) {
            filtered = true;
        } else {
            // Left here are a first number up to 4.99 and a second from 2.0 to below 5.01, which
            // wait three minutes instead of five. With "3.50" and "4.00", a match 100 seconds
            // after the last shown one is filtered, while one after 200 seconds is shown.
            filtered = since <= 180;
        }
    }
    if (!filtered) {
        _lastShown = now;
        replace = true;
    }
    return filtered;
}

// --- Sessions

std::shared_ptr<KSUSSDSessions> KSUSSDSessions::create() {
    auto sessions = std::make_shared<KSUSSDSessions>(Key{});
    if (KSShellServices::current().telephony().telephonyManager()->hasCellularTelephony()) {
        // Observing waits until make_shared has returned, because sharedFromThis needs an owner
        // and would not work in the constructor.
        sessions->_observe();
    }
    return sessions;
}

KSUSSDSessions::~KSUSSDSessions() {
    if (const auto telephony = _telephonyCenter.lock()) {
        for (const auto& observer : _telephonyObservers) {
            telephony->removeObserver(observer);
        }
    }
    if (const auto center = _center.lock()) {
        for (const auto& observer : _observers) {
            center->removeObserver(observer);
        }
    }
}

void KSUSSDSessions::_observe() {
    // The blocks capture a weak pointer: a strong one, held through the centre, would keep this
    // object from reaching the destructor that removes the observers.
    const std::weak_ptr<KSUSSDSessions> weakSelf = sharedFromThis<KSUSSDSessions>();
    const auto telephony = KSTelephonyManager::defaultTelephonyCenter();
    _telephonyCenter = telephony;
    const auto follow = [&](std::string_view name, void (KSUSSDSessions::*handler)(const Notification&)) {
        _telephonyObservers.push_back(telephony->addObserverForName(
            std::string(name), nullptr, nullptr, [weakSelf, handler](const Notification& notification) {
                if (const auto self = weakSelf.lock()) {
                    ((*self).*handler)(notification);
                }
            }));
    };
    for (const std::string_view name :
         {Radl::USSDSessionBegin, Radl::USSDStringReceived, Radl::USSDSessionEnd, Radl::USSDSessionError,
          Radl::USSDSessionTerminated}) {
        follow(name, &KSUSSDSessions::_sessionNotification);
    }
    for (const std::string_view name :
         {Radl::SSRequestSuccess, Radl::SSRequestError, Radl::SSSaveSuccess, Radl::SSSaveError}) {
        follow(name, &KSUSSDSessions::_settingsNotification);
    }
    const auto center = NotificationCenter::defaultCenter();
    _center = center;
    _observers.push_back(center->addObserverForName(std::string(KSTelephonyDaemonRestartNotification),
                                                    nullptr, nullptr, [weakSelf](const Notification&) {
                                                        const auto self = weakSelf.lock();
                                                        if (!self) {
                                                            return;
                                                        }
                                                        // The list is emptied before the alerts are
                                                        // dismissed, so whatever a dismissal sets off finds
                                                        // no open session and cannot disturb the loop.
                                                        const auto sessions = std::move(self->_sessions);
                                                        self->_sessions.clear();
                                                        for (const auto& alert : sessions) {
                                                            alert->_dismissDisplay();
                                                        }
                                                    }));
    _observers.push_back(
        center->addObserverForName("KSNewSIMNotification", nullptr, nullptr, [weakSelf](const Notification&) {
            if (const auto self = weakSelf.lock()) {
                self->resetFilterState();
            }
        }));
}

// --- Alerts

std::string KSUSSDAlert::errorStringForCode(const std::string& code) {
    const std::string text = ussd(code);
    return text.empty() ? code : text;
}

void KSUSSDSessions::_sessionNotification(const Notification& notification) {
    KS_ASSERT_MAIN_THREAD();
    const std::string& name = notification.name();
    const Value& info = notification.userInfo();
    if (name == Radl::USSDSessionBegin) {
        const auto alert = std::make_shared<KSUSSDAlert>(sharedFromThis<KSUSSDSessions>());
        KSWorkspaceActivateAlert(alert);
        _sessions.push_back(alert);
        return;
    }
    if (name == Radl::USSDStringReceived) {
        const std::string string = info[Radl::KeyUSSDString].stringValue("");
        const bool responseRequested = info[Radl::KeyUSSDResponseRequested].boolValue();
        std::shared_ptr<KSUSSDAlert> alert = _sessions.empty() ? nullptr : _sessions.back();
        if (!alert) {
            bool replace = false;
            // A string that wants a reply skips the filter, so it also leaves _lastShown and the
            // replaceable alert alone.
            if (responseRequested || !shouldFilterString(string, replace)) {
                alert = std::make_shared<KSUSSDAlert>(sharedFromThis<KSUSSDSessions>());
                if (replace) {
                    // The local copy keeps the old alert alive while its deactivation may clear
                    // _replaceable through forgetReplaceableAlert. With the flag at No, deactivate
                    // does not take its early return; the new alert is registered only afterwards.
                    if (const auto previous = _replaceable) {
                        previous->setFlagForDeactivationSetting(SWSettingFlagNo,
                                                                kKSDeactivationSettingAlertEventOnly);
                        KSWorkspaceDeactivateAlert(previous);
                    }
                    _replaceable = alert;
                }
                KSWorkspaceActivateAlert(alert);
            }
        }
        if (alert) {
            alert->USSDStringAvailableAllowsResponse(string, responseRequested);
            // The sound needs the key to be present and false; a string without the key stays
            // silent.
            if (info[Radl::KeyUSSDStringIsOutgoing].isBoolean() &&
                !info[Radl::KeyUSSDStringIsOutgoing].boolValue()) {
                SystemSoundServices::sharedInstance()->playSystemSoundWithBehaviorAndVibrationPattern(
                    kIncomingUSSDSound, 0, Value());
            }
        }
        return;
    }
    if (_sessions.empty()) {
        return;
    }
    const auto alert = _sessions.back();
    _sessions.pop_back();
    const Value list = alert->objectForKey("PrefNotifications");
    const bool hasResults = list.isArray() && list.count() > 0;
    if (name == Radl::USSDSessionError) {
        std::string text = ussd("USSD_ERROR");
        if (const auto code = info[Radl::KeyUSSDErrorString].asString()) {
            text += "\n" + KSUSSDAlert::errorStringForCode(*code);
        }
        if (hasResults) {
            text += "\n\n" + ks_prefsNotificationsAlertString(list);
        }
        // Replies are turned off along with the closing text, so dismissing the alert does not
        // cancel a session that is already over.
        alert->USSDStringAvailableAllowsResponse(text, false);
        return;
    }
    if (name == Radl::USSDSessionTerminated) {
        alert->USSDStringAvailableAllowsResponse(ussd("USSD_TERMINATED"), false);
        return;
    }
    // After a plain end, a last text that asks for no reply stays on screen as it is, even if
    // results were gathered.
    if (!alert->allowsResponse() && alert->receivedString()) {
        return;
    }
    if (hasResults) {
        alert->USSDStringAvailableAllowsResponse(ks_prefsNotificationsAlertString(list), false);
    } else if (!alert->receivedString()) {
        // With neither text nor results there is nothing to read. An alert that has no display yet
        // is only marked, and activate closes it after a short delay.
        if (alert->display()) {
            alert->display()->dismiss();
        } else {
            alert->setDismissOnActivate(true);
        }
    }
}

// Gathers results on the newest alert until its session closes, when _sessionNotification reads
// the same key. With no session open they are dropped.
void KSUSSDSessions::_settingsNotification(const Notification& notification) {
    KS_ASSERT_MAIN_THREAD();
    if (_sessions.empty()) {
        return;
    }
    const auto alert = _sessions.back();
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

// Stores the values for a display created later, then updates the display if there is one. The
// sent flag is cleared with each string, since an earlier reply would otherwise keep deactivate
// from cancelling the session over a new, unanswered question.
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

// Schedules the closing of an alert marked by setDismissOnActivate. An older timer is invalidated
// first, so a repeated activation restarts the 1.5 seconds instead of leaving two timers running.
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
    // An event-only deactivation is not the alert's end: it stays replaceable and its session is
    // not cancelled.
    if (SWSettingFlagIsYes(flagForDeactivationSetting(kKSDeactivationSettingAlertEventOnly))) {
        return;
    }
    if (const auto sessions = _sessions.lock()) {
        sessions->forgetReplaceableAlert(*this);
    }
    // A question left unanswered is cancelled with the server. The display sets the sent flag both
    // on reply and on cancel, which keeps this from cancelling a second time.
    if (allowsResponse() && !sentResponse()) {
        RadlTelephonyServer::sharedInstance()->cancelUSSDSession();
    }
}

bool KSUSSDAlert::allowsStackingOfAlert(const std::shared_ptr<KSAlert>& alert) const {
    return alert && alert->matchesInCallUIService();
}
