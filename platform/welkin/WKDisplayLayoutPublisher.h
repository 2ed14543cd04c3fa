#pragma once

#include "welkin/WKDisplayLayout.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSDisplayLayoutElement.h"

#include "graphics/InterfaceOrientation.h"

#include "foundation/Object.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class WKDisplayLayoutElement;
class WKDisplayLayoutTransition;

// The display layouts of the host: for each display, its open transitions,
// its active elements and its layout as last published. Elements and
// transitions report to it; it decides when to publish (see
// WKDisplayLayoutTransition) and posts the notifications, after its own
// state is settled, so observers may change the layout again from them.
//
// Every display type given must be valid; the callers check. Main thread only.
class WKDisplayLayoutPublisher final : public Object {
public:
    static std::shared_ptr<WKDisplayLayoutPublisher> sharedInstance();
    static std::shared_ptr<WKDisplayLayoutPublisher> sharedInstanceIfExists();

    // `transition` opened, changed its reason, orientation or backlight level
    // while open, or ended (or is going away open).
    void transitionDidBegin(const WKDisplayLayoutTransition& transition);
    void transitionDidChange(const WKDisplayLayoutTransition& transition);
    void transitionDidEnd(const WKDisplayLayoutTransition& transition);

    bool isTransitioningForDisplayType(WKSDisplayType displayType) const;
    void flushLayoutForDisplayType(WKSDisplayType displayType);

    // `element` was activated or, active, got new values (its element()); or
    // it was deactivated (or is going away active).
    void elementDidChange(const WKDisplayLayoutElement& element);
    void elementDidDeactivate(const WKDisplayLayoutElement& element);

    std::shared_ptr<const WKDisplayLayout> layoutForDisplayType(WKSDisplayType displayType);

private:
    struct ActiveElement {
        const WKDisplayLayoutElement* owner;
        std::shared_ptr<const WKSDisplayLayoutElement> element;
    };
    struct DisplayState {
        // In the order they began.
        std::vector<const WKDisplayLayoutTransition*> openTransitions;
        // In the order they were activated, which settles the order of equal levels.
        std::vector<ActiveElement> activeElements;
        TKInterfaceOrientation interfaceOrientation = TKInterfaceOrientation::Portrait;
        std::optional<int> backlightLevel;
        // Of the transitions open since the last publication.
        std::vector<std::string> transitionReasons;
        std::shared_ptr<const WKDisplayLayout> published;
    };

    DisplayState& stateForDisplayType(WKSDisplayType displayType);
    static void takeValuesOfTransition(DisplayState& state, const WKDisplayLayoutTransition& transition);
    // Publishes at once unless a transition of the display is open.
    void displayDidChange(WKSDisplayType displayType);
    // Publishes the display's layout when it differs from the last one, and
    // starts gathering reasons afresh from the transitions still open.
    void publish(WKSDisplayType displayType);

    std::map<WKSDisplayType, DisplayState> _displays;
};
