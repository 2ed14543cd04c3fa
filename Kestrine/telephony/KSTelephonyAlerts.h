#pragma once

#include <memory>

class KSSMSClass0Messages;
class KSUSSDSessions;

// The cellular alerts: class-0 messages, USSD sessions, network reselection
// and mobility management, and the SIM lock manager's. Made once, after the
// telephony manager exists, by the application object, which owns it; the
// messages and the sessions follow the network while it lives. Main thread
// only.
class KSTelephonyAlerts {
public:
    KSTelephonyAlerts();
    ~KSTelephonyAlerts();
    KSTelephonyAlerts(const KSTelephonyAlerts&) = delete;
    KSTelephonyAlerts& operator=(const KSTelephonyAlerts&) = delete;

    KSSMSClass0Messages& class0Messages() const { return *_class0Messages; }
    KSUSSDSessions& ussdSessions() const { return *_ussdSessions; }

private:
    std::shared_ptr<KSSMSClass0Messages> _class0Messages;
    std::shared_ptr<KSUSSDSessions> _ussdSessions;
};
