#pragma once

#include "alerts/KSAlert.h"
#include "foundation/Notification.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class RunLoopTimer;

// A USSD session (the short text exchange with the network that a code such
// as a balance query starts) shown as a full-screen alert: each string the
// network sends, a reply when it asks for one, and the supplementary-service
// results of the session when it ends. Strings outside a session can be
// filtered by the carrier's patterns. Main thread only.
class KSUSSDAlert : public KSAlert {
public:
    KSUSSDAlert() = default;
    ~KSUSSDAlert() override;

    // With cellular telephony: observes the USSD and supplementary-service
    // notifications, the telephony restart and new SIMs; once, at start-up.
    static void registerForAlerts();
    static void registerForSettingsAlerts();
    // Feeds the session handler the string "Test USSD Alert".
    static void test();
    // The text of an error code in the "USSD" table; the code itself when it has none.
    static std::string errorStringForCode(const std::string& code);
    // The open sessions' alerts, newest last.
    static std::vector<std::shared_ptr<KSUSSDAlert>> sessionAlerts();
    // The last alert shown for a string matching an occasional-filter pattern.
    static std::shared_ptr<KSUSSDAlert> replaceableAlert();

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
    static void _sessionNotification(const Notification& notification);
    static void _settingsNotification(const Notification& notification);
    void _delayedDismiss();
    void _dismissDisplay();

    bool _receivedString = false;
    bool _dismissOnActivate = false;
    std::shared_ptr<RunLoopTimer> _delayedDismissTimer;
};

// Whether a string outside a session is filtered by the carrier's patterns;
// `replace` is set when a shown string replaces the last one shown for an
// occasional pattern.
bool KSShouldFilterUSSDString(const std::string& string, bool& replace);
// Whether `pattern` (compiled once and cached) matches the whole of
// `string`; fills `groups` with the texts of its capture groups.
bool KSStringMatchesCachedPattern(const std::string& pattern, const std::string& string,
                                  std::vector<std::string>* groups);
// Forgets the compiled patterns and when an occasional match was last shown.
void KSResetUSSDFilterState();
