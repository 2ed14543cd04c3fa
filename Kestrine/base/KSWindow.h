#pragma once

#include "base/KSWindowSubclass.h"

#include "graphics/InterfaceOrientation.h"
#include "toolkit/TKWindow.h"

#include <memory>
#include <string>

class KSRecycledViewsContainer;
class KSWindowLayoutStrategy;
class TKScreen;
class TKViewController;
class WKScene;

// The base of every window the shell makes. It fixes how a shell window is
// sized for its screen and orientation, whether it may autorotate, how it is
// described in logs and orientation diagnostics, and gives it a hidden
// container for recycled views.
//
// Windows are made by the initialisers of KSWindowSubclass (withScreenDebugName,
// ...), which end in the designated one:
//   1. the screen (the main one for nullptr) and the strategy (the class's
//      default for nullptr);
//   2. the orientation: portrait, or, when the class autorotates and the
//      screen is rotatable, the application's active interface orientation
//      (portrait while there is no application object yet);
//   3. back to portrait when a root view controller is given that does not
//      support that orientation;
//   4. the frame: the screen's bounds, width and height exchanged for landscape;
//   5. the strategy is stored, the screen set, clipping set to the strategy's
//      shouldClipForWindow and the frame to its frameForWindow, and the
//      window's interface orientation set;
//   6. a root view controller is installed while the window is shown, so its
//      view loads against a visible window; the hidden flag is then restored.
//
// Class-level hooks (one answer for every window of a class; subclasses
// override): ks_autorotates (false), ks_disableStatusBarHeightChanges (true) and
// _isSecure (false). There is no frame-only initialiser: a window without a
// screen and strategy is not a shell window.
//
// A window that becomes visible or moves to another screen reports it to the
// window hiding manager, so that hiding applies to it at once. Main thread only.
class KSWindow : public KSWindowSubclass<KSWindow, TKWindow> {
public:
    // Used by the initialisers; a window only made is not laid out yet.
    KSWindow();

    static std::shared_ptr<KSWindowLayoutStrategy> defaultLayoutStrategy();

    virtual bool ks_autorotates() const { return false; }
    virtual bool ks_disableStatusBarHeightChanges() const { return true; }
    bool _isSecure() const override { return false; }

    // Never nullptr.
    const std::shared_ptr<KSWindowLayoutStrategy>& layoutStrategy() const { return _layoutStrategy; }
    const std::string& _debugName() const { return _name; }
    // The scene the window was made for; nullptr for most windows.
    const std::shared_ptr<WKScene>& scene() const { return _scene; }

    // The window's interface orientation, as of its initialisation (or the
    // last forced update while it autorotates). Kinds of window that follow
    // something else's orientation override it.
    virtual TKInterfaceOrientation activeInterfaceOrientation() const { return _interfaceOrientation; }
    // true when the window shows and has a root view controller.
    bool isActive() const;
    double orientationSourceLevel() const { return windowLevel(); }
    // "<KSHomeScreenWindow: 0x...; Kestrine; orientation = Portrait; level = -2; active = YES>"
    std::string orientationSourceDescription() const;
    // "<KSWindow: 0x...; Kestrine; <KSWindow: 0x...; frame = ...>>": the
    // debug name, then the view's description.
    std::string description() const override;

    // The hidden place for views kept for reuse: a KSRecycledViewsContainer
    // with a zero frame, hidden, transparent and not taking touches, added to
    // the window on first use.
    std::shared_ptr<KSRecycledViewsContainer> recycledViewsContainer();

    bool autorotates() const { return _autorotates; }
    // The request is not followed: the window autorotates exactly when its
    // class does and its screen is rotatable. With `forceUpdateInterfaceOrientation`
    // an autorotating window takes the application's orientation now.
    void setAutorotatesForceUpdateInterfaceOrientation(bool autorotates,
                                                       bool forceUpdateInterfaceOrientation);
    // Ignored while the class disables status-bar height changes; otherwise
    // the window takes its strategy's frame again for the new height.
    void handleStatusBarChangeFromHeightToHeight(double fromHeight, double toHeight);

    // Sets the alpha. Only the window hiding manager calls it: it owns the
    // alpha of the windows it hides (everyone else goes through
    // KSWindowHidingManager::setAlphaForWindow).
    void setAlphaAndObeyBecauseIAmTheWindowManager(double alpha);

    void setHidden(bool hidden) override;
    // Lays the window over its screen turned to its interface orientation
    // (interfaceOrientation()): as large as the screen held that way, turned
    // about the screen's centre, its views keeping their places in it. For
    // windows whose content is laid out in the interface's own space; over
    // `duration` seconds, or at once for none.
    void _placeOverScreenInInterfaceOrientationWithDuration(double duration);
    // Changes the screen and tells the window hiding manager. Callers move a
    // shell window through this one, not through TKWindow's.
    void setScreen(std::shared_ptr<TKScreen> screen);

private:
    template <class, class> friend class KSWindowSubclass;

    void _initWithScreenLayoutStrategyDebugNameRootViewControllerScene(
        std::shared_ptr<TKScreen> screen, std::shared_ptr<KSWindowLayoutStrategy> strategy,
        std::string debugName, std::shared_ptr<TKViewController> controller, std::shared_ptr<WKScene> scene);
    // The orientation of step 2 of the designated initialiser.
    TKInterfaceOrientation
    _initialInterfaceOrientationOnScreen(const std::shared_ptr<TKScreen>& screen) const;
    bool _followsInterfaceOrientationOnScreen(const std::shared_ptr<TKScreen>& screen) const;
    void _noteWithWindowHost();

    std::shared_ptr<KSWindowLayoutStrategy> _layoutStrategy;
    std::string _name;
    std::shared_ptr<WKScene> _scene;
    TKInterfaceOrientation _interfaceOrientation = TKInterfaceOrientation::Portrait;
    bool _autorotates = false;
    std::shared_ptr<KSRecycledViewsContainer> _recycledViewsContainer;
};
