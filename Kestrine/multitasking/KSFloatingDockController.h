#pragma once

#include "controlcenter/KSControlCenterController.h"

#include "foundation/Object.h"
#include "graphics/Geometry.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class KSActiveInterfaceOrientationFollowingWindow;
class KSApplication;
class KSFloatingDockControllerTestApi;
class KSIcon;
class TKImageView;
class TKPanGestureRecognizer;
class TKView;

// The home screen's dock floated over an application, on a display that
// shows two applications side by side. A short swipe up from the bottom
// edge, one that leaves the control centre closed, brings it up from the
// bottom; an icon dragged out of it and let go near the side edge opens
// its application beside the one in front, pinned; let go anywhere else,
// it goes back. A tap outside the dock, or the drop, takes the dock away.
// Main thread only.
class KSFloatingDockController final : public Object, public KSControlCenterObserver {
public:
    static constexpr std::string_view kWindowDebugName = "KSFloatingDockWindow";
    static constexpr double kIconSize = 60;
    static constexpr double kIconSpacing = 24;
    static constexpr double kPlatePadding = 14;
    static constexpr double kPlateCornerRadius = 22;
    // Between the plate and the bottom edge.
    static constexpr double kBottomMargin = 12;
    // An icon let go this close to the side edge opens beside the application.
    static constexpr double kSideDropZoneWidth = 220;
    static constexpr double kAnimationDuration = 0.25;

    struct Hooks {
        // The dock's icons, in order.
        std::function<std::vector<std::shared_ptr<KSIcon>>()> dockIcons;
        // Whether the dock may come now: an application alone in front.
        std::function<bool()> mayShow;
        // Opens the application beside the one in front; false when refused.
        std::function<bool(const std::shared_ptr<KSApplication>&)> openBeside;
    };

    // Every hook is required: a missing one is a programming error. The
    // dock hears the control centre from its first presentation on, and goes
    // when the home screen or another application comes or the device locks.
    static std::shared_ptr<KSFloatingDockController> withHooks(Hooks hooks);
    // Use withHooks.
    explicit KSFloatingDockController(Hooks hooks);
    ~KSFloatingDockController() override;

    bool isShowing() const { return _window != nullptr; }
    // Brings the dock up; false (and nothing shows) when it may not come or
    // has no application icon.
    bool show();
    void hide();

    // --- KSControlCenterObserver
    void controlCenterWillPresent() override;
    void controlCenterWillFinishTransitionOpenWithDuration(bool open, double duration) override;

private:
    friend class KSFloatingDockControllerTestApi;

    struct DockItem {
        std::shared_ptr<KSApplication> application;
        std::shared_ptr<TKImageView> view;
    };

    void _observeNotifications();
    void _handlePan(TKPanGestureRecognizer& recognizer);
    void _handleTapOutside(const Point& location);
    // Ends the drag; an icon let go of at `location` in the side zone opens
    // beside the application in front, a cancelled drag (no location) opens nothing.
    void _drop(std::optional<Point> location);
    const DockItem* _itemAt(const Point& location) const;

    Hooks _hooks;
    std::shared_ptr<KSActiveInterfaceOrientationFollowingWindow> _window;
    std::shared_ptr<TKView> _plate;
    std::vector<DockItem> _items;
    // The icon being dragged, and its copy under the finger.
    const DockItem* _draggedItem = nullptr;
    std::shared_ptr<TKImageView> _draggedView;
    // A swipe from the bottom began the control centre's presentation.
    bool _presentationSwipeUnderway = false;
    bool _observingControlCenter = false;
};
