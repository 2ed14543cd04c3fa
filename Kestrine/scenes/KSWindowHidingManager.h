#pragma once

#include "scenes/KSWindowLevelRange.h"

#include "foundation/Object.h"
#include "welkin/WKSceneMonitorDelegate.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class KSWindow;
class KSWindowHideRequest;
class KSWindowHideState;
class TKScreen;
class TKWindow;
class WKSceneHostView;
class WKSceneMonitor;

// Lets a presentation show a lower layer through everything between it and
// itself: clients (contexts) ask it to hide the shell windows in a range of
// window levels. All requests merge into one active range, the smallest one
// covering every request (so the levels between two disjoint requests are
// hidden too). Every tracked window whose level lies strictly inside it is
// held at alpha 0 while the alpha it should have is remembered, and gets that
// alpha back once the range no longer covers it. The keyboard's scene is
// hidden the same way when its level lies inside.
//
// Because it owns the alpha of the windows it hides, other code changes a
// shell window's alpha through setAlphaForWindow.
//
// It tracks the KSWindows on the main screen: those visible when it starts,
// and each one that becomes visible or moves to the main screen later (the
// windows report it); a window that moves to another screen is released,
// its alpha given back. A window is hidden at once when it shows up inside
// the active range. A context is held, and its request in force, until it
// stops. Every line it logs goes to the common category at info level.
// Main thread only.
class KSWindowHidingManager final : public Object, public WKSceneMonitorDelegate {
public:
    // The requester under which the keyboard's scene is hosted away while hidden.
    static constexpr std::string_view kHostRequester = "KSWindowHidingManager";
    static constexpr long kHostPriority = 3;

    static std::shared_ptr<KSWindowHidingManager> create();
    // Makes sure the shared instance exists.
    static void start();

    ~KSWindowHidingManager() override;

    // Records or replaces the context's request and applies the new active
    // range. A range with from > to (or a bound that is not a number) is
    // logged and ignored: an earlier request of the context stays in force.
    void startHidingWindowsExclusivelyFromLevelToLevelForContextReason(double fromLevel, double toLevel,
                                                                       const std::shared_ptr<Object>& context,
                                                                       const std::string& reason);
    // Removes the context's request and applies the new active range; an
    // unknown context is logged and changes nothing.
    void stopHidingWindowsForContext(const std::shared_ptr<Object>& context);

    // Gives the window this alpha: a hidden window only remembers it for when
    // it shows again.
    void setAlphaForWindow(double alpha, const std::shared_ptr<TKWindow>& window);

    KSWindowLevelRange activeHideRange() const { return _hideRange; }

    // The active range and the requests, one line each.
    std::string dumpHidingState() const;
    // The tracked windows with their states, then the visible windows of the
    // application that are not tracked.
    std::string dumpKnownWindows() const;

    // The keyboard's scene: a change of its level, or its appearance, while
    // something is hidden applies the range to it; its end takes its hidden
    // host view away.
    void sceneMonitorSceneWasCreated(const std::shared_ptr<WKSceneMonitor>& monitor,
                                     const std::shared_ptr<WKScene>& scene) override;
    void sceneMonitorSceneWasDestroyed(const std::shared_ptr<WKSceneMonitor>& monitor,
                                       const std::shared_ptr<WKScene>& scene) override;
    void sceneMonitorSceneSettingsDidChangeWithDiffPreviousSettings(
        const std::shared_ptr<WKSceneMonitor>& monitor,
        const std::shared_ptr<const WKSSceneSettingsDiff>& diff,
        const std::shared_ptr<const WKSSceneSettings>& previousSettings) override;

    // For KSWindow: `window` became visible or moved to `screen` (nullptr: to none).
    void takeNoteOfWindowOnScreen(const std::shared_ptr<TKWindow>& window,
                                  const std::shared_ptr<TKScreen>& screen);

private:
    struct TrackedWindow {
        std::weak_ptr<KSWindow> window;
        std::shared_ptr<KSWindowHideState> state;
    };
    using HidingContext = std::pair<std::shared_ptr<Object>, std::shared_ptr<KSWindowHideRequest>>;

    KSWindowHidingManager() = default;
    // Watches the keyboard and takes note of the windows already visible.
    void _start();

    void _captureWindow(const std::shared_ptr<KSWindow>& window);
    void _releaseWindow(const TKWindow& window);
    void _recomputeHideRangeAndAdjustWindows();
    void _adjustWindowsForActiveHideRange();
    void _adjustWindowForActiveHideRange(KSWindow& window, KSWindowHideState& state) const;
    void _adjustKeyboardForActiveHideRange();
    void _removeKeyboardHostView();
    bool _isHidingWindowLevel(double level) const;

    // The entry of a live tracked window, after dropping those of windows that went away; nullptr when none.
    TrackedWindow* _trackedWindow(const TKWindow& window);
    std::vector<HidingContext>::iterator _hidingContext(const Object& context);

    std::vector<TrackedWindow> _windowStates;
    // In the order the contexts first asked.
    std::vector<HidingContext> _hidingContexts;
    std::shared_ptr<WKSceneMonitor> _keyboardMonitor;
    // The hidden view the keyboard is hosted into while its level is hidden.
    std::shared_ptr<WKSceneHostView> _keyboardHostView;
    KSWindowLevelRange _hideRange;
};
