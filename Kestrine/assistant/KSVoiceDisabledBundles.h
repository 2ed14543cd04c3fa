#pragma once

#include <string>

// The applications that asked, through the shell's services, to keep voice
// control off while they run. Class-level state only; main thread only.
class KSVoiceDisabledBundles final {
public:
    KSVoiceDisabledBundles() = delete;

    // `disabled` adds the bundle identifier, otherwise it is removed; an empty
    // identifier changes nothing.
    static void setAppDisabledVoiceControlBundleIdentifier(bool disabled,
                                                           const std::string& bundleIdentifier);
    // Whether one of the applications is running now. Those that are not
    // running or no longer installed are dropped on the way.
    static bool voiceControlDisabledByCurrentlyRunningApp();
};
