#pragma once

#include "applications/KSStatusBarStyleOverridesAssertionTable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

class KSApplication;
class KSSStatusBarStyleOverridesAssertion;
class SWAnimationSettings;
class TKStatusBarStyleRequest;

// What one application asks of the status bar: the style and hiding it
// starts with and last set, the overrides it shows and those it holds back,
// the style-override assertions held on its behalf, and the reasons its main
// scene's bar is drawn without its foreground. Made by its KSApplication and
// reached through KSApplication::statusBar(); main thread only.
class KSApplicationStatusBar {
public:
    explicit KSApplicationStatusBar(KSApplication& application) : _application(application) {}
    KSApplicationStatusBar(const KSApplicationStatusBar&) = delete;
    KSApplicationStatusBar& operator=(const KSApplicationStatusBar&) = delete;

    // The status bar a launch starts with. Hidden: the "DefaultImage" entry
    // of the launch URL's search-result domain when it says, else the stored
    // "KSDefaultStatusBarHiddenKey" (with the launch URL's scheme, else
    // without), else the bundle's. Style: 0 for a classic application that
    // is not zoomed in, else the stored "KSDefaultStatusBarStyleKey", else the
    // bundle's.
    bool defaultStatusBarHiddenForOrientation(std::int64_t orientation) const;
    std::int64_t defaultStatusBarStyle() const;
    // The style the application asks for: 1 for a classic application whose
    // bar is outside the compatibility frame, 0 for any other classic one;
    // without a launch URL scheme the style it last set (state setting 1);
    // with one the style stored for that scheme; else the default.
    std::int64_t statusBarStyle() const;
    // `style` under the overrides in force, less those the application does
    // not show: the phone application in a call shows none (unless opened
    // for a search), the maps application no navigation-paused or hearing
    // bands, the recording application no recording band, none of those
    // suppressed for it or ignored by its bundle.
    std::int64_t effectiveStatusBarStyleWithStyle(std::int64_t style) const;
    std::int64_t effectiveStatusBarStyle() const { return effectiveStatusBarStyleWithStyle(statusBarStyle()); }
    // Requests: the legacy bar when the application uses it, legibility 0, no colour.
    std::shared_ptr<const TKStatusBarStyleRequest> statusBarStyleRequestWithStyle(std::int64_t style) const;
    std::shared_ptr<const TKStatusBarStyleRequest> statusBarStyleRequest() const {
        return statusBarStyleRequestWithStyle(statusBarStyle());
    }
    std::shared_ptr<const TKStatusBarStyleRequest> statusBarEffectiveStyleRequestWithStyle(std::int64_t style) const {
        return statusBarStyleRequestWithStyle(effectiveStatusBarStyleWithStyle(style));
    }
    // The request the application's status bar is shown with now.
    std::shared_ptr<const TKStatusBarStyleRequest> effectiveStatusBarStyleRequest() const {
        return statusBarStyleRequestWithStyle(effectiveStatusBarStyle());
    }
    // statusBarStyle() under exactly `styleOverrides`.
    std::shared_ptr<const TKStatusBarStyleRequest>
    statusBarEffectiveStyleRequestWithStyleOverrides(std::uint32_t styleOverrides) const;
    // The style of its bar on the car display (state setting 12), else 400.
    std::int64_t corvidStatusBarStyle() const;
    static constexpr std::int64_t kDefaultCorvidStatusBarStyle = 400;
    // Whether the status bar is hidden in `orientation`: without a launch URL
    // scheme as the application last set it (state setting 2), else by default.
    bool statusBarHiddenForOrientation(std::int64_t orientation) const;
    // The orientation the status bar was last laid out in (state setting
    // 10), else the one an activation shows the application in.
    std::int64_t statusBarOrientation() const;
    bool statusBarHiddenForCurrentOrientation() const { return statusBarHiddenForOrientation(statusBarOrientation()); }
    // The main scene shows none of `styleOverrides` (the switcher passes
    // every bit while it shows the application's card); the application's
    // own statusBarStyleOverridesToSuppress() stays as it is.
    void setForceSuppressStatusBarOverrides(std::int32_t styleOverrides);

    // While any holder keeps a reason, the main scene's status bar is drawn
    // without its foreground. The first reason added and the last one taken
    // out change the scene, with the animation settings when given (none: at
    // once); the others change nothing on screen. An empty reason is a
    // programming error.
    bool isStatusBarForceHidden() const { return _forceHiddenReasons.has_value(); }
    void setStatusBarForceHiddenForReasonAnimationSettings(
        bool hidden, const std::string& reason, const std::shared_ptr<const SWAnimationSettings>& animationSettings);
    std::int32_t statusBarStyleOverridesToSuppress() const { return _styleOverridesToSuppress; }
    void setStatusBarStyleOverridesToSuppress(std::int32_t overrides) { _styleOverridesToSuppress = overrides; }

    // The style-override assertions held on the application's behalf, kept
    // until released or until its process exits. The first one held that
    // carries background location (2048) lists the application among the
    // shell's locating applications, and the last such one released takes it
    // off. Taking one already held does nothing.
    void takeStatusBarStyleOverridesAssertion(const std::shared_ptr<KSSStatusBarStyleOverridesAssertion>& assertion);
    void releaseStatusBarStyleOverridesAssertion(const std::shared_ptr<KSSStatusBarStyleOverridesAssertion>& assertion);
    // The held assertions by each override bit they carry; empty when none are held.
    KSStatusBarStyleOverridesAssertionsByStyleOverride statusBarStyleOverridesAssertionsByStyleOverride() const {
        return _assertionsByStyleOverride;
    }
    static constexpr std::uint32_t kBackgroundLocationStatusBarStyleOverride = 2048;
    // At the process's exit: every assertion held is dropped.
    void invalidateStatusBarStyleOverridesAssertions();

private:
    void _updateSceneForcingStatusBarHidden(bool hidden,
                                            const std::shared_ptr<const SWAnimationSettings>& animationSettings);

    KSApplication& _application;
    std::int32_t _styleOverridesToSuppress = 0;
    KSStatusBarStyleOverridesAssertionSet _assertions;
    KSStatusBarStyleOverridesAssertionsByStyleOverride _assertionsByStyleOverride;
    // Present from the first reason until none is left.
    std::optional<std::set<std::string>> _forceHiddenReasons;
};
