#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the shell knows of the application playing media now: its process,
// and the applications that keep the now-playing HUD away. A value of the
// application object. Main thread only.
class KSShellNowPlaying {
public:
    // true adds the identifier to the applications that keep the now-playing
    // HUD away, once; false removes it.
    void setAppDisabledNowPlayingHUDBundleIdentifier(bool disabled, const std::string& bundleIdentifier);
    const std::vector<std::string>& appsDisablingNowPlayingHUD() const {
        return _disableNowPlayingHUDAssertionBundleIds;
    }
    std::int32_t nowPlayingProcessPID() const { return _nowPlayingProcessPID; }
    void setNowPlayingProcessPID(std::int32_t pid) { _nowPlayingProcessPID = pid; }
    // A now-playing process is set and the media controller plays.
    bool isNowPlayingAppPlaying() const;
    // The now-playing application changed: other processes hear of it
    // ("com.orvane.kestrine.nowPlayingAppChanged").
    static void nowPlayingAppDidChange();

private:
    std::vector<std::string> _disableNowPlayingHUDAssertionBundleIds;
    std::int32_t _nowPlayingProcessPID = 0;
};
