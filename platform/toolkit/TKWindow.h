#pragma once

#include "foundation/Date.h"
#include "graphics/InterfaceOrientation.h"
#include "toolkit/TKView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

class TKScreen;
class TKViewDelegate;

// A window's place in the stack of windows on its screen: higher levels are in
// front; among equal levels, the one brought forward last is in front.
using TKWindowLevel = double;
constexpr TKWindowLevel TKWindowLevelNormal = 0;
constexpr TKWindowLevel TKWindowLevelStatusBar = 1000;
constexpr TKWindowLevel TKWindowLevelAlert = 2000;
// The HUDs and the screen flash: with the alerts, in front of them once shown.
constexpr TKWindowLevel TKWindowLevelHUD = TKWindowLevelAlert;

// Posted with the window as object when a rotation of its interface has ended.
inline constexpr std::string_view TKWindowDidRotateNotification = "TKWindowDidRotateNotification";

// The root of a view tree shown on a screen. A window's superview is the
// screen: its frame and centre are in the screen's fixed (portrait) coordinate
// space, and its transform turns its content there (a landscape window is
// turned a quarter and has its bounds' width and height swapped).
//
// Windows start hidden. Showing one brings it forward among the windows of its
// level; the application's window list (TKWindowList) orders the visible
// windows, keeps the key window and the stack of windows that were key, and
// finds the window a touch goes to. Main-thread only.
class TKWindow : public TKView {
public:
    // On the main screen, filling its bounds.
    TKWindow();
    explicit TKWindow(const Rect& frame);
    ~TKWindow() override;

    TKWindowLevel windowLevel() const { return _windowLevel; }
    // A visible window that changes level is brought forward in its new level.
    void setWindowLevel(TKWindowLevel level);

    // The main screen unless set otherwise.
    std::shared_ptr<TKScreen> screen() const { return _screen; }
    void setScreen(std::shared_ptr<TKScreen> screen);

    // The controller whose view fills the window: setting one removes the old
    // controller's view and adds the new one's in front, sized to the bounds
    // and following them as they change.
    std::shared_ptr<TKViewDelegate> rootViewController() const { return _rootViewController; }
    void setRootViewController(std::shared_ptr<TKViewDelegate> controller);

    // Showing adds the window to the visible list, in front of its level;
    // hiding the key window hands key status back to the window that was key
    // before it.
    void setHidden(bool hidden) override;

    // Makes this window the key window (it need not be visible); refused, with
    // a log line, when canBecomeKeyWindow() answers NO.
    void makeKeyWindow();
    // Shows the window and makes it key.
    void makeKeyAndVisible();
    virtual bool canBecomeKeyWindow() const;
    // Stops being the key window, handing key status back to the window that
    // was key before; nothing when this is not the key window.
    void _resignAsKeyWindow();
    bool isKeyWindow() const;
    // Hooks: called after this window became key, and after it stopped being key.
    virtual void becomeKeyWindow();
    virtual void resignKeyWindow();

    // The identifier of the window's render context: unique in the process, never 0.
    std::uint32_t _contextId() const { return _contextIdentifier; }
    // Whether the window shows secure content (kept out of captures a less
    // trusted client asks for). A class-level answer: subclasses override it.
    virtual bool _isSecure() const;

    // The responder that gets events first; nullptr when there is none.
    std::shared_ptr<TKResponder> firstResponder() const { return _firstResponder.lock(); }

    // The end of the responder chain of a window's views (the application
    // comes later): nullptr.
    std::shared_ptr<TKResponder> nextResponder() const override;

    // For TKResponder: records the first responder (nullptr for none).
    void _setFirstResponder(const std::shared_ptr<TKResponder>& responder);
    // For TKWindowList: the count that orders windows of one level.
    std::uint64_t _orderedFrontSequence() const { return _orderSequence; }
    void _setOrderedFrontSequence(std::uint64_t sequence) { _orderSequence = sequence; }

    std::shared_ptr<TKWindow> _responderWindow() const override;

    // Commits the pending layer changes now (inside a commit they are part of
    // it), so that content changed in one window and shown through another
    // reaches the screen in the same frame as the window that shows it.
    static void synchronizeDrawing();

    // The orientation the window's interface is shown in (portrait until a
    // rotation sets another).
    TKInterfaceOrientation interfaceOrientation() const { return _interfaceOrientation; }
    // Turns the interface to `orientation`; the window's views keep their
    // geometry, so callers that turn content place it themselves. A forced
    // turn applies even where the window would refuse the orientation.
    // The application's rotation handler hears of each turn.
    void _setRotatableViewOrientationDurationForce(TKInterfaceOrientation orientation, TimeInterval duration,
                                                   bool force);
    // How the application hears that a window turned its interface (to turn
    // the status bar with the windows it follows); none unless set.
    using InterfaceRotationHandler =
        std::function<void(TKWindow& window, TKInterfaceOrientation orientation, TimeInterval duration)>;
    static void _setInterfaceRotationHandler(InterfaceRotationHandler handler);

    // A period in which the window's interface does not follow the device:
    // whatever turns the window's content with the active orientation asks
    // isInterfaceAutorotationDisabled() first. Brackets nest; an end without
    // a begin changes nothing. A forced turn still applies meanwhile.
    void beginDisablingInterfaceAutorotation() { ++_autorotationDisablingCount; }
    void endDisablingInterfaceAutorotation() {
        if (_autorotationDisablingCount > 0) --_autorotationDisablingCount;
    }
    bool isInterfaceAutorotationDisabled() const { return _autorotationDisablingCount > 0; }

    // Whether the window is turning its interface to another orientation.
    bool isRotating() const { return _rotating; }
    // For whatever turns the interface: the end of a rotation posts
    // TKWindowDidRotateNotification.
    void _setRotating(bool rotating);

    // Between this window's bounds space and its screen's coordinate space.
    Point convertPointToScreen(const Point& point) const;
    Point convertPointFromScreen(const Point& point) const;

    // Where the space the window's frame is given in starts on its screen:
    // the origin of the scene the window is shown on (set by the scene's
    // client), zero for a window placed on the screen itself. The renderer
    // draws the window that much further, and hit testing and the
    // conversions above follow.
    Point _sceneOrigin() const { return _sceneOriginOnScreen; }
    void _setSceneOrigin(const Point& origin) { _sceneOriginOnScreen = origin; }

private:
    TKWindowLevel _windowLevel = TKWindowLevelNormal;
    std::shared_ptr<TKScreen> _screen;
    std::shared_ptr<TKViewDelegate> _rootViewController;
    std::weak_ptr<TKResponder> _firstResponder;
    std::uint32_t _contextIdentifier;
    std::uint64_t _orderSequence = 0;
    bool _rotating = false;
    int _autorotationDisablingCount = 0;
    TKInterfaceOrientation _interfaceOrientation = TKInterfaceOrientation::Portrait;
    Point _sceneOriginOnScreen;
};
