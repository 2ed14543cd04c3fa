#pragma once

class KSServicesRequestTable;

// The lock, unlock and drawing requests: an application's modal-alert count
// and drawing fence, whether the device is locked or locked out, a request
// for the passcode, and locking the device.
void KSAddLockRequests(KSServicesRequestTable& services);
