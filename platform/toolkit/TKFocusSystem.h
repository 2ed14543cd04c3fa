#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <vector>

class TKScreen;
class TKView;
class TKWindow;

// A view that a knob or a touch pad can focus. Views adopt it beside their
// view class; the focus system finds them in the focus window.
class TKFocusItem {
public:
    virtual ~TKFocusItem() = default;
    // Whether the view takes focus now; hidden views and views out of the
    // focus window never do.
    virtual bool canBecomeFocused() const = 0;
    // The view gained (YES) or lost (NO) the focus.
    virtual void didUpdateFocus(bool focused) = 0;
    // The knob's select button while the view has the focus: YES when the
    // view acted on it.
    virtual bool selectFocusedItem() { return false; }
};

// The root view controller of a focus window can adopt this to say where the
// focus goes in its window and to hear where it went.
class TKFocusEnvironment {
public:
    virtual ~TKFocusEnvironment() = default;
    // The view the focus goes to when it must move or when an update to the
    // preferred view is asked for; none leaves it to the reading order.
    virtual std::shared_ptr<TKView> preferredFocusedView() const = 0;
    // The focus moved to the view (none: nothing in the window has it).
    virtual void didUpdateFocusToView(const std::shared_ptr<TKView>&) {}
};

// Where a focus movement goes: the knob's nudges (up, down, left, right) and
// its rotation (next, previous in reading order).
enum class TKFocusHeading : std::uint64_t { Up = 1, Down = 2, Left = 4, Right = 8, Next = 16, Previous = 32 };

// A view that owns a focus container guide (TKFocusContainerGuide) can adopt
// this to keep the focus in the container by some headings; a container whose
// view does not adopt it lets the focus leave every way.
class TKFocusContainerOwner {
public:
    virtual ~TKFocusContainerOwner() = default;
    virtual bool _allowsFocusToLeaveViaHeading(TKFocusHeading heading) const = 0;
};

// The focus of one screen: the view that the knob's movements and its select
// button reach, always a focus item of the screen's focus window. A scroll
// view the focus moves into scrolls to show the focused item. Nothing
// has the focus without a focus window or while no item there can take it.
// One per screen while anyone holds it (its owner, the screen's focus
// controller, keeps it); main thread only.
class TKFocusSystem final : public Object {
public:
    static std::shared_ptr<TKFocusSystem> focusSystemForScreen(const std::shared_ptr<TKScreen>& screen);

    explicit TKFocusSystem(std::shared_ptr<TKScreen> screen) : _screen(std::move(screen)) {}

    std::shared_ptr<TKWindow> focusWindow() const { return _focusWindow.lock(); }
    // A new window asks for a focus update (at once unless deferred).
    void setFocusWindow(const std::shared_ptr<TKWindow>& window);
    std::shared_ptr<TKView> focusedView() const { return _focusedView.lock(); }

    // The focus is checked on the next update, which comes on the main
    // queue's next turn unless asked for earlier: kept when its view may
    // still take it, else given to the focus window's preferred view or,
    // when that cannot take it, to the first item of the window.
    void setNeedsFocusUpdate();
    // The next update gives the focus to the preferred view even when the
    // focused view could keep it (the environment asked for the update).
    void setNeedsFocusUpdateToPreferredView();
    void updateFocusIfNeeded();
    // Both at once: a non-deferred update.
    void requestFocusUpdate() {
        setNeedsFocusUpdate();
        updateFocusIfNeeded();
    }

    // Moves the focus one step; NO when there is nowhere to go (the knob
    // stops at either end of the items). The steps are the items on screen
    // and the enabled focus guides (TKFocusGuide) of the views on screen,
    // placed by their frames; a step onto a guide focuses the first of its
    // environments that can take the focus, wherever that is. From an item in
    // a focus container whose owner does not let the focus leave that way,
    // only the container's items and its owner's guides are steps.
    bool moveFocusInHeading(TKFocusHeading heading);
    // The select button: the focused item's answer; NO without one.
    bool selectFocusedItem();

    // The items of the focus window that can take focus and show on screen
    // (in the window's bounds and those of every ancestor that clips), in
    // reading order (rows from the top, each from the leading edge).
    std::vector<std::shared_ptr<TKView>> focusableViews() const;

private:
    struct Stop;
    // The places a movement from `current` can land, in reading order:
    // `current` itself, the items on screen and the guides that hand the
    // focus elsewhere.
    std::vector<Stop> _stops(const std::shared_ptr<TKView>& current) const;
    // Leaves only the stops a movement from `current` by the heading may take
    // when the nearest focus container it lies in keeps the focus in.
    void _keepInContainer(std::vector<Stop>& stops, const std::shared_ptr<TKView>& current,
                          TKFocusHeading heading) const;
    // Each scroll view the focused view lies in moves to show it.
    static void _scrollToShow(const std::shared_ptr<TKView>& view);
    void _focusView(const std::shared_ptr<TKView>& view);
    bool _canFocus(const std::shared_ptr<TKView>& view) const;
    TKFocusEnvironment* _environment() const;
    // The environment's preferred view when it can take the focus.
    std::shared_ptr<TKView> _preferredView() const;

    std::shared_ptr<TKScreen> _screen;
    std::weak_ptr<TKWindow> _focusWindow;
    std::weak_ptr<TKView> _focusedView;
    bool _needsUpdate = false;
    bool _updateToPreferredView = false;
};
