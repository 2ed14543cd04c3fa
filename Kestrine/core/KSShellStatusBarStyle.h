#pragma once

#include <cstdint>
#include <memory>

class TKEvent;
class TKStatusBar;

// The style of the shell's status bars: what the toolkit gives a bar under
// the overrides asked for, less those the workspace cancels, the home
// screen's style, and the taps on the bar. A value of the application
// object. Main thread only.
class KSShellStatusBarStyle {
public:
    // The status-bar style the toolkit gives a bar that asks for
    // `requestedStyle` under `overrides`, less the overrides the workspace
    // cancels now. A change of the overrides asked for is stored and posted
    // ("KSApplicationStatusBarStyleOverridesDidChangeNotification").
    long statusBarStyleForRequestedStyleOverrides(const TKStatusBar& statusBar, long requestedStyle,
                                                  std::uint32_t overrides);
    std::uint32_t lastRequestedStatusBarStyleOverrides() const {
        return _lastRequestedStatusBarStyleOverrides;
    }
    // The style of the status bar over the home screen (the home-screen style
    // under the overrides in force), and the same from the overrides last
    // asked for without the alerts' cancellations.
    std::int64_t currentHomescreenStatusBarStyle();
    std::int64_t currentHomescreenStatusBarStyleWithoutConsideringAlerts() const;
    // The shell's own status bar is transparent.
    bool isKestrineStatusBarHidden() const;
    // A tap on a double-height bar of the override `overrideKind`: the
    // workspace brings forward what the band stands for. true.
    bool handleDoubleHeightStatusBarTap(std::int64_t overrideKind) const;
    // A tap on the status bar: posts "KSApplicationStatusBarWasTappedNotification"
    // with the event as object, so lists on screen scroll to their top.
    void handleStatusBarTapWithEvent(const std::shared_ptr<TKEvent>& event) const;

private:
    long styleForRequestedStyleOverrides(const TKStatusBar& statusBar, long requestedStyle,
                                         std::uint32_t overrides) const;

    std::uint32_t _lastRequestedStatusBarStyleOverrides = 0;
};
