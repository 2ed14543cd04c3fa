#pragma once

#include "base/KSServiceGroup.h"

class KSConferenceManager;
class KSInCallAlertManager;
class KSSIMLockManager;
class KSTelephonyHost;
class KSTelephonyManager;

// Telephony's services and host (telephony/), reached through
// KSShellServices::current().telephony(): their accessors and their slots. The lock, and the order
// the services are made and dropped in, are the ones all the groups share (KSServiceSlots).
class KSTelephonyServices : public KSServiceGroup {
public:
    KSTelephonyServices(KSShellServices& services, KSServiceSlots& slots) : KSServiceGroup(services, slots) {}

    // Services: made on first use, unless the shell has made them already.
    std::shared_ptr<KSConferenceManager> conferenceManager();
    std::shared_ptr<KSConferenceManager> conferenceManagerIfExists() const {
        return _existing(_conferenceManager);
    }
    std::shared_ptr<KSInCallAlertManager> inCallAlertManager();
    std::shared_ptr<KSInCallAlertManager> inCallAlertManagerIfExists() const {
        return _existing(_inCallAlertManager);
    }
    std::shared_ptr<KSSIMLockManager> simLockManager();
    std::shared_ptr<KSSIMLockManager> simLockManagerIfExists() const { return _existing(_simLockManager); }
    std::shared_ptr<KSTelephonyManager> telephonyManager();
    std::shared_ptr<KSTelephonyManager> telephonyManagerIfExists() const {
        return _existing(_telephonyManager);
    }

    // Hosts and interfaces of higher floors: set by the shell when it makes
    // them (a test sets its own), none before. A host stays until it is
    // replaced (the harness sets the shell's before each test); an interface
    // of a service is forgotten with the service.
    const std::shared_ptr<KSTelephonyHost>& telephonyHost() const { return _telephonyHost; }
    void setTelephonyHost(std::shared_ptr<KSTelephonyHost> value) { _telephonyHost = std::move(value); }

private:
    std::shared_ptr<KSConferenceManager> _conferenceManager;
    std::shared_ptr<KSInCallAlertManager> _inCallAlertManager;
    std::shared_ptr<KSSIMLockManager> _simLockManager;
    std::shared_ptr<KSTelephonyManager> _telephonyManager;
    std::shared_ptr<KSTelephonyHost> _telephonyHost;
};
