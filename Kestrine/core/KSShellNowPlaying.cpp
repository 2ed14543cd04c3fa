/*
 * Keeps a duplicate-free list of bundle identifiers, combines the stored process with the media
 * controller's state to answer whether media plays, and posts a system notification that neither
 * reads nor changes what is stored here.
 */
#include "core/KSShellNowPlaying.h"

#include "base/KSShellServices.h"
#include "statusbar/KSMediaController.h"

#include "foundation/SystemNotificationCenter.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::string_view kNowPlayingAppChangedNotification = "com.orvane.kestrine.nowPlayingAppChanged";

} // namespace

void KSShellNowPlaying::setAppDisabledNowPlayingHUDBundleIdentifier(bool disabled,
                                                                    const std::string& bundleIdentifier) {
    auto& identifiers = _disableNowPlayingHUDAssertionBundleIds;
    const auto found = std::ranges::find(identifiers, bundleIdentifier);
    if (disabled && found == identifiers.end()) {
        identifiers.push_back(bundleIdentifier);
    } else if (!disabled && found != identifiers.end()) {
        identifiers.erase(found);
    }
}

bool KSShellNowPlaying::isNowPlayingAppPlaying() const {
    // A null controller counts as not playing. So does a process identifier of 0, the value the
    // field starts with, even while the controller reports playback.
    const auto media = KSShellServices::current().statusBar().mediaControllerIfExists();
    return _nowPlayingProcessPID != 0 && media && media->isPlaying();
}

void KSShellNowPlaying::nowPlayingAppDidChange() {
    SystemNotificationCenter::sharedInstance()->post(kNowPlayingAppChangedNotification);
}
