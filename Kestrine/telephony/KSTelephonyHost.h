#pragma once

#include <functional>
#include <memory>

class KSApplication;

// What the telephony manager and the call's alert ask of the shell above
// them: the lock that follows a call, whether an application shows sheets,
// and the device's other data links (whether the UI is locked they ask of
// KSModelsHost). The shell registers it when it starts (core/KSShellHosts),
// the shell's tests before each test. Without a host nothing locks after a
// call, no application shows sheets and no other link is in use.
class KSTelephonyHost {
public:
    virtual ~KSTelephonyHost() = default;

    // A call ended: locks the UI as the application object does after a call
    // (for the lock button's press, or on its own).
    virtual void lockAfterCallDidEndForLockPress(bool forLockPress) = 0;
    virtual bool isShowingSheetsForApplication(const std::shared_ptr<KSApplication>& application) = 0;

    // A device sharing its connection over Bluetooth is connected.
    virtual bool isBluetoothTetheringConnected() = 0;
    // Asked on the main queue; the answer runs on a queue of its own and tells
    // whether Wi-Fi carries the data: powered, the primary interface and
    // associated.
    virtual std::function<bool()> wiFiInUseCheck() = 0;
};
