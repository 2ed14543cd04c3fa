#pragma once

#include "graphics/InterfaceOrientation.h"
#include "toolkit/TKPropertyAnimating.h"
#include "toolkit/TKView.h"

#include <memory>
#include <optional>
#include <string>

class KSDisplayItem;
class KSWorkspaceTransitionRequest;

// The content of a switcher page (a snapshot, a live application, the home
// screen, a suggestion, a remote alert), as the page that frames it sees it.
// Only the first three operations must be given; the rest are told of a
// switcher transition and do nothing unless a content needs them.
class KSAppSwitcherPageContentView : public TKView, public TKPropertyAnimating {
public:
    using TKView::TKView;

    virtual void invalidate() = 0;
    virtual void setCornerRadius(double radius) = 0;
    virtual double cornerRadius() const = 0;

    virtual void prepareToBecomeVisibleIfNecessary() {}
    virtual void respondToBecomingInvisibleIfNecessary() {}
    // The item the switcher opens on or returns to, whether the transition is
    // interactive, where it starts and the request that drives it.
    virtual void viewPresenting(const std::shared_ptr<const KSDisplayItem>&, bool /*interactive*/,
                                double /*initialProgress*/, const std::shared_ptr<KSWorkspaceTransitionRequest>&) {}
    virtual void viewDismissing(const std::shared_ptr<const KSDisplayItem>&, bool /*interactive*/,
                                double /*initialProgress*/, const std::shared_ptr<KSWorkspaceTransitionRequest>&) {}
    virtual void updateTransitionProgress(double /*progress*/) {}
    virtual void interactionDidEnd(bool /*committed*/) {}
    virtual void transitionDidEnd(bool /*finished*/, bool /*presentation*/) {}
    // While its card moves, a content may draw its picture from a copy at
    // that many pixels per point of the card at rest in the deck; none: at
    // rest, its own picture.
    virtual void setDrawsCopiesAtPixelsPerPoint(std::optional<double> /*pixelsPerPoint*/) {}

    // A change of the content's corner radius inside a view animation animates with it.
    bool _shouldAnimatePropertyWithKey(const std::string& key) const override {
        return key == "cornerRadius" || TKViewAnimatesPropertyByDefault(key);
    }
};

// A page content of the main display's switchers, laid out in an interface orientation.
class KSMainAppSwitcherPageContentView : public KSAppSwitcherPageContentView {
public:
    using KSAppSwitcherPageContentView::KSAppSwitcherPageContentView;

    virtual void setOrientation(TKInterfaceOrientation orientation) = 0;
    virtual TKInterfaceOrientation orientation() const = 0;
};
