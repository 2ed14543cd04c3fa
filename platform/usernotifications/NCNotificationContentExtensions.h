#pragma once

// Whether the platform can show notification content extensions (an
// application's own view of its notification, shown in an expanded banner).
// None are hosted on this platform; tests may switch it. Main thread.
class NCNotificationContentExtensions {
public:
    static bool isSupported() { return supported(); }
    static void setSupported(bool isSupported) { supported() = isSupported; }

private:
    static bool& supported() {
        static bool value = false;
        return value;
    }
};
