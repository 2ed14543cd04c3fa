#pragma once

#include "toolkit/TKScrollViewDelegate.h"
#include "toolkit/TKView.h"

#include <memory>

class KSDeckSwitcherItemContainer;
class KSDeckSwitcherPageView;
class KSDisplayItem;
class KSWorkspaceTransitionRequest;
class TKScrollView;
class TKTapGestureRecognizer;

// The deck, as its cards see it: it decides everything about them.
class KSDeckSwitcherItemContainerDelegate {
public:
    virtual ~KSDeckSwitcherItemContainerDelegate() = default;
    virtual bool isDisplayItemOfContainerRemovable(const KSDeckSwitcherItemContainer& container) = 0;
    virtual void killDisplayItemOfContainerWithVelocity(KSDeckSwitcherItemContainer& container,
                                                        double velocity) = 0;
    virtual bool canSelectDisplayItemOfContainerNumberOfTaps(const KSDeckSwitcherItemContainer& container,
                                                             unsigned long taps) = 0;
    virtual void selectedDisplayItemOfContainer(KSDeckSwitcherItemContainer& container) = 0;
    // The page's frame in the card, at the current transition or fully presented.
    virtual Rect frameForPageViewOfContainerFullyPresented(const KSDeckSwitcherItemContainer& container,
                                                           bool fullyPresented) = 0;
    virtual double
    minimumVerticalTranslationForKillingOfContainer(const KSDeckSwitcherItemContainer& container) = 0;
};

// One card of the deck: the item's page inside a vertical paging scroller
// through which the user flicks the page up to close the item. A tap on the
// page selects the item; a flick past the kill threshold kills it when the
// deck lets it be removed. Main thread only.
class KSDeckSwitcherItemContainer final : public TKView, public TKScrollViewDelegate {
public:
    // The item and the delegate are required.
    static std::shared_ptr<KSDeckSwitcherItemContainer>
    withFrame(const Rect& frame, std::shared_ptr<const KSDisplayItem> displayItem,
              const std::shared_ptr<KSDeckSwitcherItemContainerDelegate>& delegate);
    KSDeckSwitcherItemContainer(const Rect& frame, std::shared_ptr<const KSDisplayItem> displayItem,
                                const std::shared_ptr<KSDeckSwitcherItemContainerDelegate>& delegate);

    // How much of a resting card stays visible behind the one above it.
    static double preferredRestingVisibleMarginForBounds(const Rect& bounds);

    const std::shared_ptr<const KSDisplayItem>& displayItem() const { return _displayItem; }
    std::shared_ptr<KSDeckSwitcherItemContainerDelegate> delegate() const { return _delegate.lock(); }
    const std::shared_ptr<KSDeckSwitcherPageView>& pageView() const { return _pageView; }
    void setPageView(std::shared_ptr<KSDeckSwitcherPageView> pageView);
    const std::shared_ptr<TKScrollView>& verticalScrollView() const { return _verticalScrollView; }

    double darkeningAlpha() const;
    void setDarkeningAlpha(double alpha);
    // 0 at rest, 1 at the kill threshold.
    double killingProgress() const;

    // The page's content life, passed on to the page.
    void prepareToBecomeVisibleIfNecessary();
    void respondToBecomingInvisibleIfNecessary();
    // Once dismissing, a card cannot be presented again.
    void viewPresenting(const std::shared_ptr<const KSDisplayItem>& item, bool interactive,
                        double initialProgress, const std::shared_ptr<KSWorkspaceTransitionRequest>& request);
    void viewDismissing(const std::shared_ptr<const KSDisplayItem>& item, bool interactive,
                        double initialProgress, const std::shared_ptr<KSWorkspaceTransitionRequest>& request);
    void updateTransitionProgress(double progress);
    void interactionDidEnd(bool committed);
    void transitionDidEnd(bool finished, bool presentation);

    // A tap recognized on the card.
    void _handleTapWithNumberOfTaps(unsigned long taps);

    void layoutSubviews() override;
    void scrollViewDidScroll(const std::shared_ptr<TKScrollView>& scrollView) override;

private:
    void _install();

    std::shared_ptr<KSDeckSwitcherPageView> _pageView;
    const std::shared_ptr<const KSDisplayItem> _displayItem;
    std::weak_ptr<KSDeckSwitcherItemContainerDelegate> _delegate;
    std::shared_ptr<TKScrollView> _verticalScrollView;
    std::shared_ptr<TKTapGestureRecognizer> _tapRecognizer;
    bool _dismissing = false;
    bool _killed = false;
};
