#include "switcher/KSDeckSwitcherItemContainer.h"

#include "scenes/KSDisplayItem.h"
#include "switcher/KSDeckSwitcherLayout.h"
#include "switcher/KSDeckSwitcherPageView.h"

#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWFloat.h"
#include "toolkit/TKScrollView.h"
#include "toolkit/TKTapGestureRecognizer.h"

#include <algorithm>

namespace {

// The movement a tap may make before it is a drag.
constexpr double kTapAllowableMovement = 10;

} // namespace

double KSDeckSwitcherItemContainer::preferredRestingVisibleMarginForBounds(const Rect& bounds) {
    const bool tablet = KSDeckSwitcherLayout::isTabletDevice();
    const double edgeSpacing = tablet ? 16 : 14;
    const double iconSize = tablet ? 40 : 29;
    const double width = bounds.width();
    const double title = bounds.width() > bounds.height() ? 0.1212 * width + 20 : 0.1723 * width - 25;
    return SWFloatRoundForScale(edgeSpacing + iconSize + title, 0);
}

std::shared_ptr<KSDeckSwitcherItemContainer>
KSDeckSwitcherItemContainer::withFrame(const Rect& frame, std::shared_ptr<const KSDisplayItem> displayItem,
                                       const std::shared_ptr<KSDeckSwitcherItemContainerDelegate>& delegate) {
    auto container = std::make_shared<KSDeckSwitcherItemContainer>(frame, std::move(displayItem), delegate);
    container->_install();
    return container;
}

KSDeckSwitcherItemContainer::KSDeckSwitcherItemContainer(
    const Rect& frame, std::shared_ptr<const KSDisplayItem> displayItem,
    const std::shared_ptr<KSDeckSwitcherItemContainerDelegate>& delegate)
    : TKView(frame), _displayItem(std::move(displayItem)), _delegate(delegate) {
    KS_PARAMETER_ASSERT(_displayItem);
    KS_PARAMETER_ASSERT(delegate);
}

void KSDeckSwitcherItemContainer::_install() {
    _verticalScrollView = std::make_shared<TKScrollView>(bounds());
    _verticalScrollView->setBounces(true);
    _verticalScrollView->setPagingEnabled(true);
    _verticalScrollView->setClipsToBounds(false);
    _verticalScrollView->setDelegate(
        std::static_pointer_cast<TKScrollViewDelegate>(sharedFromThis<KSDeckSwitcherItemContainer>()));
    addSubview(_verticalScrollView);
    std::weak_ptr<KSDeckSwitcherItemContainer> weakSelf = sharedFromThis<KSDeckSwitcherItemContainer>();
    _tapRecognizer =
        std::make_shared<TKTapGestureRecognizer>(shared_from_this(), [weakSelf](TKGestureRecognizer&) {
            if (const auto self = weakSelf.lock())
                self->_handleTapWithNumberOfTaps(1);
        });
    _tapRecognizer->setAllowableMovement(kTapAllowableMovement);
    addGestureRecognizer(_tapRecognizer);
}

void KSDeckSwitcherItemContainer::setPageView(std::shared_ptr<KSDeckSwitcherPageView> pageView) {
    if (pageView == _pageView)
        return;
    if (_pageView)
        _pageView->removeFromSuperview();
    _pageView = std::move(pageView);
    if (_pageView)
        _verticalScrollView->addSubview(_pageView);
    setNeedsLayout();
}

double KSDeckSwitcherItemContainer::darkeningAlpha() const {
    return _pageView ? _pageView->darkeningAlpha() : 0;
}

void KSDeckSwitcherItemContainer::setDarkeningAlpha(double alpha) {
    if (_pageView)
        _pageView->setDarkeningAlpha(alpha);
}

double KSDeckSwitcherItemContainer::killingProgress() const {
    const auto delegate = _delegate.lock();
    if (!delegate)
        return 0;
    const double distance = delegate->minimumVerticalTranslationForKillingOfContainer(*this) +
                            delegate->frameForPageViewOfContainerFullyPresented(*this, false).height();
    return distance > 0 ? _verticalScrollView->contentOffset().y / distance : 0;
}

void KSDeckSwitcherItemContainer::layoutSubviews() {
    TKView::layoutSubviews();
    const auto delegate = _delegate.lock();
    _verticalScrollView->setFrame(bounds());
    // A removable card has a second page above it: the one the page is flicked into.
    const bool removable = delegate && delegate->isDisplayItemOfContainerRemovable(*this);
    _verticalScrollView->setContentSize(Size{bounds().width(), bounds().height() * (removable ? 2 : 1)});
    if (_pageView && delegate) {
        const Rect current = delegate->frameForPageViewOfContainerFullyPresented(*this, false);
        const Rect presented = delegate->frameForPageViewOfContainerFullyPresented(*this, true);
        const double offset = _verticalScrollView->contentOffset().y;
        _pageView->setFrame(Rect{Point{current.origin.x, presented.origin.y + offset}, current.size});
    }
}

void KSDeckSwitcherItemContainer::scrollViewDidScroll(const std::shared_ptr<TKScrollView>&) {
    setNeedsLayout();
    if (_killed || killingProgress() < 1)
        return;
    const auto delegate = _delegate.lock();
    if (delegate && delegate->isDisplayItemOfContainerRemovable(*this)) {
        _killed = true;
        delegate->killDisplayItemOfContainerWithVelocity(*this, 0);
    }
}

void KSDeckSwitcherItemContainer::_handleTapWithNumberOfTaps(unsigned long taps) {
    const auto delegate = _delegate.lock();
    if (delegate && delegate->canSelectDisplayItemOfContainerNumberOfTaps(*this, taps)) {
        delegate->selectedDisplayItemOfContainer(*this);
    }
}

// --- The page's life

void KSDeckSwitcherItemContainer::prepareToBecomeVisibleIfNecessary() {
    if (_pageView)
        _pageView->prepareToBecomeVisibleIfNecessary();
}

void KSDeckSwitcherItemContainer::respondToBecomingInvisibleIfNecessary() {
    if (_pageView)
        _pageView->respondToBecomingInvisibleIfNecessary();
}

void KSDeckSwitcherItemContainer::viewPresenting(
    const std::shared_ptr<const KSDisplayItem>& item, bool interactive, double initialProgress,
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    KS_ASSERT(!_dismissing, "Can't re-present item container after dismissal.");
    if (_pageView)
        _pageView->viewPresenting(item, interactive, initialProgress, request);
}

void KSDeckSwitcherItemContainer::viewDismissing(
    const std::shared_ptr<const KSDisplayItem>& item, bool interactive, double initialProgress,
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    _dismissing = true;
    _verticalScrollView->setScrollEnabled(false);
    if (_pageView)
        _pageView->viewDismissing(item, interactive, initialProgress, request);
}

void KSDeckSwitcherItemContainer::updateTransitionProgress(double progress) {
    if (_pageView)
        _pageView->updateTransitionProgress(progress);
}

void KSDeckSwitcherItemContainer::interactionDidEnd(bool committed) {
    if (_pageView)
        _pageView->interactionDidEnd(committed);
}

void KSDeckSwitcherItemContainer::transitionDidEnd(bool finished, bool presentation) {
    if (_pageView)
        _pageView->transitionDidEnd(finished, presentation);
}
