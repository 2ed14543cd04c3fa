#pragma once

#include "alerts/KSAlert.h"
#include "foundation/Notification.h"

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

class KSUSSDSessions;
class NotificationCenter;
class RunLoopTimer;

// A USSD session (the short text exchange with the network that a code such
// as a balance query starts) shown as a full-screen alert: each string the
// network sends, a reply when it asks for one, and the supplementary-service
// results of the session when it ends. KSUSSDSessions makes them. Main
// thread only.
class KSUSSDAlert : public KSAlert {
public:
    // `sessions`: the sessions that made it, whose replaceable alert it may be.
    explicit KSUSSDAlert(std::weak_ptr<KSUSSDSessions> sessions = {}) : _sessions(std::move(sessions)) {}
    ~KSUSSDAlert() override;

    // The text of an error code in the "USSD" table; the code itself when it has none.
    static std::string errorStringForCode(const std::string& code);

    std::shared_ptr<KSAlertView> alertDisplayViewWithSize(const Size& size) override;
    void USSDStringAvailableAllowsResponse(const std::string& string, bool allowsResponse);
    bool allowsResponse() const;
    bool sentResponse() const;
    bool receivedString() const { return _receivedString; }
    void setDismissOnActivate(bool dismiss) { _dismissOnActivate = dismiss; }
    void activate() override;
    void deactivate() override;
    std::int64_t statusBarStyle() const override { return 1; }
    // Only the in-call screen may stack over it.
    bool allowsStackingOfAlert(const std::shared_ptr<KSAlert>& alert) const override;

protected:
    void _markReceivedString() { _receivedString = true; }

private:
    friend class KSUSSDSessions;

    void _delayedDismiss();
    void _dismissDisplay();

    std::weak_ptr<KSUSSDSessions> _sessions;
    bool _receivedString = false;
    bool _dismissOnActivate = false;
    std::shared_ptr<RunLoopTimer> _delayedDismissTimer;
};

// The shell's USSD sessions: the open sessions' alerts, the alert last shown
// for a string matching an occasional-filter pattern, and the carrier's filter
// patterns, compiled once. Made once by the telephony alerts' owner; with
// cellular telephony it follows the USSD and supplementary-service
// notifications, the telephony restart and new SIMs while it lives. Main
// thread only.
class KSUSSDSessions final : public Object {
    struct Key {};

public:
    static std::shared_ptr<KSUSSDSessions> create();
    explicit KSUSSDSessions(Key) {}
    ~KSUSSDSessions() override;
    KSUSSDSessions(const KSUSSDSessions&) = delete;
    KSUSSDSessions& operator=(const KSUSSDSessions&) = delete;

    // The open sessions' alerts, newest last.
    const std::vector<std::shared_ptr<KSUSSDAlert>>& sessionAlerts() const { return _sessions; }
    // The last alert shown for a string matching an occasional-filter pattern.
    const std::shared_ptr<KSUSSDAlert>& replaceableAlert() const { return _replaceable; }

    // A deactivated alert is no longer the one a later match replaces.
    void forgetReplaceableAlert(const KSUSSDAlert& alert);

    // Whether a string outside a session is filtered by the carrier's
    // patterns; `replace` is set when a shown string replaces the last one
    // shown for an occasional pattern.
    bool shouldFilterString(const std::string& string, bool& replace);
    // Whether `pattern` (compiled once and cached) matches the whole of
    // `string`; fills `groups` with the texts of its capture groups.
    bool stringMatchesCachedPattern(const std::string& pattern, const std::string& string,
                                    std::vector<std::string>* groups);
    // Forgets the compiled patterns and when an occasional match was last shown.
    void resetFilterState();

private:
    void _observe();
    void _sessionNotification(const Notification& notification);
    void _settingsNotification(const Notification& notification);

    std::vector<std::shared_ptr<KSUSSDAlert>> _sessions;
    std::shared_ptr<KSUSSDAlert> _replaceable;
    std::map<std::string, std::optional<std::regex>> _patterns;
    double _lastShown = std::numeric_limits<double>::denorm_min();
    // The registrations with the telephony centre and the shell's centre.
    std::weak_ptr<NotificationCenter> _telephonyCenter;
    std::vector<std::shared_ptr<Object>> _telephonyObservers;
    std::weak_ptr<NotificationCenter> _center;
    std::vector<std::shared_ptr<Object>> _observers;
};
