#pragma once

#include "welkin/WKDisplayLayout.h"
#include "welkin/WKSDisplay.h"

#include "graphics/InterfaceOrientation.h"

#include "foundation/Object.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Posted on the in-process notification centre when the last open transition
// of a display ends, after the layout it gathered was published; the object
// is the display's WKSDisplayTypeNumber.
inline constexpr std::string_view WKDisplayLayoutTransitionDidEndNotification =
    "WKDisplayLayoutTransitionDidEndNotification";

// A span over which the changes to one display's layout are gathered and
// published together.
//
// While at least one transition of a display is open, activations, updates
// and deactivations of its elements are gathered; when the last one ends (or
// on flushLayoutForDisplayType) the display's layout is published once, with
// WKDisplayLayoutDidUpdateNotification, and then
// WKDisplayLayoutTransitionDidEndNotification is posted. With none open, a
// change is published at once. A publication happens only when the layout
// differs from the one last published; the did-end notification comes at the
// end of every last transition.
//
// An open transition gives the display its interface orientation and
// backlight level, when it has them, at its beginning and whenever they are
// set while it is open. A transition released while open ends.
//
// Beginning an open transition or ending one that is not open does nothing,
// so a transition may be begun again by the same owner and ended once. A
// transition made for a display type that is not valid is refused with an
// error in the log and never opens. Main thread only.
class WKDisplayLayoutTransition final : public Object {
public:
    WKDisplayLayoutTransition(WKSDisplayType displayType, std::string name);
    ~WKDisplayLayoutTransition() override;
    WKDisplayLayoutTransition(const WKDisplayLayoutTransition&) = delete;
    WKDisplayLayoutTransition& operator=(const WKDisplayLayoutTransition&) = delete;

    WKSDisplayType displayType() const { return _displayType; }
    const std::string& name() const { return _name; }

    // Why the layout changes, published with it; empty for none.
    const std::string& transitionReason() const { return _transitionReason; }
    void setTransitionReason(std::string reason);

    // An orientation that is not valid is refused with a log line.
    std::optional<TKInterfaceOrientation> interfaceOrientation() const { return _interfaceOrientation; }
    void setInterfaceOrientation(TKInterfaceOrientation orientation);

    // In percent, 0 to 100; any other level is refused with a log line.
    std::optional<int> backlightLevel() const { return _backlightLevel; }
    void setBacklightLevel(int level);

    bool isTransitioning() const { return _transitioning; }
    void beginTransition();
    void endTransition();

    // Publishes the changes gathered so far for the display, though
    // transitions are open; they stay open.
    static void flushLayoutForDisplayType(WKSDisplayType displayType);
    // Whether any transition of the display is open.
    static bool isTransitioningForDisplayType(WKSDisplayType displayType);
    // The display's layout as last published (an empty one before the
    // first publication).
    static std::shared_ptr<const WKDisplayLayout> layoutForDisplayType(WKSDisplayType displayType);

    // "<WKDisplayLayoutTransition: 0x...; name = KSWorkspace; displayType = 0; transitioning = YES>"
    std::string description() const override;

private:
    // Tells the publisher of a change while the transition is open.
    void transitionDidChange();

    WKSDisplayType _displayType;
    std::string _name;
    std::string _transitionReason;
    std::optional<TKInterfaceOrientation> _interfaceOrientation;
    std::optional<int> _backlightLevel;
    bool _transitioning = false;
};
