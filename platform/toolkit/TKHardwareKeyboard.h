#pragma once

// Whether a hardware keyboard is attached to the device. Kept system-wide: a
// change is posted as kAvailabilityDidChangeNotification to every process.
class TKHardwareKeyboard {
public:
    static constexpr const char* kAvailabilityDidChangeNotification =
        "com.orvane.toolkit.hardwarekeyboard.availability";

    static bool isAttached();
    // The device's keyboards came or went; only a change is posted.
    static void setAttached(bool attached);
};
