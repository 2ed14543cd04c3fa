#pragma once

class KSServicesRequestTable;

// The application and system requests: liveness, application identities and
// names, data reset, suspension, the car status bar and back action, the
// deactivation delay, interface orientation, the ringer switch, reboot and
// shut down.
void KSAddApplicationRequests(KSServicesRequestTable& services, KSServicesRequestTable& watchdog,
                              KSServicesRequestTable& backgroundAppServices);
