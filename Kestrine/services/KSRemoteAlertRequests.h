#pragma once

class KSServicesRequestTable;

// The remote-alert requests: an entitled process presents a remote alert,
// naming notices of its own that the shell posts as the alert comes and
// goes, and asks whether one is up.
void KSAddRemoteAlertRequests(KSServicesRequestTable& services);
