/*
 * Runs the reduced-motion deck: cards page sideways in a flat row, one icon and title row per
 * shown item cross-fades in place above them, and presenting or dismissing is a crossfade from a
 * screen picture. The base controller does the general deck work, and the overrides here run it
 * first where its results are needed. Title rows are created and dropped as item containers come
 * and go, then placed and faded in each layout pass from the scroll position. The picture taken
 * before appearing is kept until the next animated parameter change consumes it.
 */
#include "switcher/KSReduceMotionDeckSwitcherViewController.h"

#include "animations/KSZoomableCrossfadeView.h"
#include "applications/KSSnapshotImageUtilities.h"
#include "base/KSResourceImage.h"
#include "base/KSShellServices.h"
#include "scenes/KSDisplayItem.h"
#include "scenes/KSOrientationTransformWrapperView.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootAnimationSettings.h"
#include "settings/KSRootSettings.h"
#include "switcher/KSAppSwitcherPageContentView.h"
#include "switcher/KSAppSwitcherScrollView.h"
#include "switcher/KSDeckSwitcherIconImageContainerView.h"
#include "switcher/KSDeckSwitcherPageView.h"
#include "switcher/KSReduceMotionDeckSwitcherLayout.h"

#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "sillwork/SWPlatform.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKScreen.h"

#include <algorithm>
#include <utility>

namespace {

using Item = KSMainAppSwitcherContentViewControlling::Item;

// The width of a card slot, as a fraction of the view's width.
constexpr double kCardSlotFraction = 0.75;
// The text style "callout".
constexpr double kTitleFontSize = 16;
// How far the outer shadow reaches beyond the cards, as a fraction of the page view's shadow outset.
constexpr double kOuterShadowOutsetFraction = 0.75;

// Dereferences the item, so callers that accept nullptr test it first.
const std::string& keyOf(const Item& item) {
    return item->uniqueStringRepresentation();
}

double screenScale() {
    return TKScreen::mainScreen()->scale();
}

} // namespace

// Reads the settings anew on each call, so a changed setting takes effect with the next animation.
std::shared_ptr<SWUIAnimationFactory> KSReduceMotionDeckSwitcherViewController::_reduceMotionAnimationFactory() {
    const auto root = KSShellServices::current().settings().prototypeController()->rootSettings();
    return SWUIAnimationFactory::factoryWithSettings(
        root->rootAnimationSettings()->reducedMotionSettings()->centralAnimationSettings()->SWAnimationSettings());
}

std::shared_ptr<const SWAnimationSettings>
KSReduceMotionDeckSwitcherViewController::_animationSettingsForRevealingSideAppForDismissal() const {
    return _reduceMotionAnimationFactory()->settings();
}

// _opacityForIconTitleViewAtIndex casts the layout to this type without a check; returning another
// type here would break it.
std::unique_ptr<KSDeckSwitcherLayout> KSReduceMotionDeckSwitcherViewController::_newLayout() const {
    return std::make_unique<KSReduceMotionDeckSwitcherLayout>();
}

void KSReduceMotionDeckSwitcherViewController::viewDidLoad() {
    KSDeckSwitcherViewController::viewDidLoad();
    // Index 0 puts the one shared shadow behind the scroll view's other subviews, so it lies under
    // the cards.
    _outerShadowView = std::make_shared<TKImageView>(KSResourceImageNamed("Kestrine", "Multitasking_Shadow"));
    scrollView()->insertSubviewAtIndex(_outerShadowView, 0);
    scrollView()->setPagingEnabled(true);
}

void KSReduceMotionDeckSwitcherViewController::viewWillAppear(bool animated) {
    // Taken before the base class prepares the deck, so that the picture shows the screen as it
    // was before the switcher. _animateParametersTo starts the presentation from it.
    _presentationStartImage = KSCreateScreenSnapshotImage();
    KSDeckSwitcherViewController::viewWillAppear(animated);
}

void KSReduceMotionDeckSwitcherViewController::_updateScrollViewFrameAndContentSize() {
    KSDeckSwitcherViewController::_updateScrollViewFrameAndContentSize();
    if (!scrollView())
        return;
    // The spacing is negative because a page is narrower than the view: at a width of 400 it is
    // 270 - 400 = -130, giving pages of 270, the layout's step. Without it, paging would stop
    // between cards.
    const double w = view()->bounds().width();
    // One page is one step from card to card.
    scrollView()->setInterpageSpacing(Size{KSReduceMotionDeckSwitcherLayout::kStepFraction * w - w, 0});
}

// The base pass comes first because the shadow is measured from the item containers' frames. The
// title rows depend on the scroll view's offset and content size, hence the readiness check.
void KSReduceMotionDeckSwitcherViewController::viewWillLayoutSubviews() {
    KSDeckSwitcherViewController::viewWillLayoutSubviews();
    if (!_isReadyForScrollViewLayout())
        return;
    _updateOuterShadow();
    _updateIconTitleViews();
}

void KSReduceMotionDeckSwitcherViewController::_updateOuterShadow() {
    const auto range = _visibleIndexRange();
    Rect frame;
    // The cards form a single row, so the union of the first and last visible frames also spans
    // those between them. The negative inset then enlarges it on all sides. With no visible card,
    // or a missing container at either end, the shadow gets the default frame.
    if (range.length > 0) {
        const auto& items = displayItems();
        const auto first = itemContainerForDisplayItem(items[range.location]);
        const auto last = itemContainerForDisplayItem(items[range.location + range.length - 1]);
        if (first && last) {
            const double outset = kOuterShadowOutsetFraction * KSAppSwitcherPageView::shadowOutset();
            frame = first->frame().unionWith(last->frame()).insetBy(-outset, -outset);
        }
    }
    _outerShadowView->setFrame(frame);
}

void KSReduceMotionDeckSwitcherViewController::_applyStyleToItemContainerForceRealBlur(
    KSDeckSwitcherItemContainer& container, bool forceRealBlur) {
    KSDeckSwitcherViewController::_applyStyleToItemContainerForceRealBlur(container, forceRealBlur);
    const auto& items = displayItems();
    const auto found = std::ranges::find_if(items, [&container](const Item& item) {
        return item && container.displayItem() && item->isEqual(*container.displayItem());
    });
    Rect clipping;
    // The next item in the list lies one step nearer the leading side and overlaps this card a
    // little, so its page area, converted to this container's coordinates, becomes the clipping
    // frame. The last item, or one whose neighbour has no container or page yet, gets the default
    // rectangle, which also replaces any frame left from an earlier pass.
    if (found != items.end() && found + 1 != items.end()) {
        const auto next = itemContainerForDisplayItem(*(found + 1));
        const auto page = next ? next->pageView() : nullptr;
        const auto content = page ? page->view() : nullptr;
        if (content)
            clipping = content->convertRectToView(content->bounds(), container.sharedFromThis<TKView>());
    }
    container.setShouldClipShadow(true);
    container.setShadowClippingFrame(clipping);
}

std::shared_ptr<TKView> KSReduceMotionDeckSwitcherViewController::iconTitleContainerForDisplayItem(
    const Item& item) const {
    // Rows are found by the item's unique string, not by isEqual, so items sharing that string
    // share a row. A null item finds none.
    const auto found = item ? _visibleIconTitleContainers.find(keyOf(item)) : _visibleIconTitleContainers.end();
    return found == _visibleIconTitleContainers.end() ? nullptr : found->second;
}

void KSReduceMotionDeckSwitcherViewController::_didAddVisibleItemContainer(
    const std::shared_ptr<KSDeckSwitcherItemContainer>& container, const Item& item) {
    // A repeated call for an item that already has a row keeps that row, so no second one is left
    // in the view without an entry in the map.
    if (!shouldShowIconAndLabelOfContainer(*container) || iconTitleContainerForDisplayItem(item))
        return;
    auto row = _iconTitleContainerForDisplayItem(item);
    // The row goes into the controller's view and not the scroll view, so it stays put while the
    // cards scroll. Its position and alpha come from _updateIconTitleViews.
    view()->insertSubviewBelowSubview(row, scrollView());
    _visibleIconTitleContainers[keyOf(item)] = std::move(row);
}

// Does nothing for a null item or one that never got a row, such as a container that shows no icon
// and label.
void KSReduceMotionDeckSwitcherViewController::_didRemoveVisibleItemContainerForDisplayItem(const Item& item) {
    const auto found = item ? _visibleIconTitleContainers.find(keyOf(item)) : _visibleIconTitleContainers.end();
    if (found == _visibleIconTitleContainers.end())
        return;
    found->second->removeFromSuperview();
    _visibleIconTitleContainers.erase(found);
}

std::shared_ptr<TKView>
KSReduceMotionDeckSwitcherViewController::_iconTitleContainerForDisplayItem(const Item& item) const {
    const double iconSize = KSDeckSwitcherItemContainer::iconSize();
    const double edge = KSDeckSwitcherItemContainer::spacingBetweenEdgeAndIcon();
    const double gap = KSDeckSwitcherItemContainer::spacingBetweenIconAndLabel();
    const auto icon = KSDeckSwitcherIconImageContainerView::withDisplayItem(item);
    icon->updateIcon();
    auto label = std::make_shared<TKLabel>();
    label->setFont(TKFont::systemFontOfSize(kTitleFontSize));
    label->setTextColor(TKColor::whiteColor());
    label->setText(icon->displayName().value_or(std::string()));
    // Must come after font and text are set and before the measuring below, since the row's width
    // is built from the label's fitted size.
    label->sizeToFit();
    const double labelWidth = label->bounds().width();
    const double labelHeight = label->bounds().height();
    const double width = edge + iconSize + gap + labelWidth;
    auto row = std::make_shared<TKView>(Rect::make(0, 0, width, iconSize));
    const bool rightToLeft = _layout()->rightToLeft;
    const double labelY = RoundToScale((iconSize - labelHeight) / 2, screenScale());
    // Right to left mirrors the row. With edge 10, icon 30, gap 8 and label 100 the width is 148:
    // the icon starts at 108 and the label ends at 100, which keeps the gap of 8 and the edge of
    // 10.
    if (rightToLeft) {
        icon->setFrame(Rect::make(width - edge - iconSize, 0, iconSize, iconSize));
        label->setFrame(Rect::make(0, labelY, labelWidth, labelHeight));
    } else {
        icon->setFrame(Rect::make(edge, 0, iconSize, iconSize));
        label->setFrame(Rect::make(edge + iconSize + gap, labelY, labelWidth, labelHeight));
    }
    // They stay at the leading side when the row is widened to the card's width.
    const auto margin = rightToLeft ? TKViewAutoresizingFlexibleLeftMargin : TKViewAutoresizingFlexibleRightMargin;
    icon->setAutoresizingMask(margin);
    label->setAutoresizingMask(margin);
    row->addSubview(icon);
    row->addSubview(label);
    return row;
}

// Fades a title linearly from 1, when its card is centred, to 0, when the neighbour on the other
// side of the current position is centred. With three cards at scroll progress 0.6, the centres
// are 0, 0.5 and 1: card 1 gets 1 - 0.1 / 0.5 = 0.8, card 2 gets 1 - 0.4 / 0.5 = 0.2 and card 0
// gets 0.
double KSReduceMotionDeckSwitcherViewController::_opacityForIconTitleViewAtIndex(std::size_t index) const {
    const auto layout = _layout();
    const auto& flat = static_cast<const KSReduceMotionDeckSwitcherLayout&>(*layout);
    const std::size_t count = displayItems().size();
    const double range = scrollView()->contentSize().width - scrollView()->bounds().width();
    // Without a scroll range there is nothing to fade between, and the reciprocal of the range
    // below would be unusable.
    if (count < 2 || range <= 0 || index >= count)
        return 1;
    const double c = _normalizedScrollProgress();
    const double origin = flat.rightToLeft ? flat.bounds.width() : 0;
    const auto centred = [&](std::size_t i) {
        // Effective indices are used so that the fades follow the same adjusted positions as the
        // cards' offsets.
        return flat.scrollProgressForEffectiveIndex(flat.effectiveIndexForIndex(static_cast<double>(i)), count, 1,
                                                    origin);
    };
    const double f = centred(index);
    // One point of scrolling, expressed as progress; a card within it counts as centred.
    const double epsilon = 1 / range;
    if (f < c - epsilon && index + 1 < count) {
        const double h = centred(index + 1);
        // The test also keeps the divisor above zero: if both cards share a centre, h equals f,
        // lies below c, and the result is 0. The branch below mirrors this.
        return c + epsilon < h ? 1 - (c - f) / (h - f) : 0;
    }
    if (f > c + epsilon && index > 0) {
        const double h = centred(index - 1);
        return c - epsilon > h ? 1 - (f - c) / (f - h) : 0;
    }
    // Reached when the card is centred, and also for the first or last card when the deck is
    // pulled past it, so its title stays visible during the pull.
    return 1;
}

void KSReduceMotionDeckSwitcherViewController::_updateIconTitleViews() {
    const Rect bounds = view()->bounds();
    const double w = bounds.width();
    const double h = bounds.height();
    const double iconSize = KSDeckSwitcherItemContainer::iconSize();
    Rect frame = Rect::make((1 - kCardSlotFraction) / 2 * w,
                            (1 - kCardSlotFraction) / 2 * h -
                                (iconSize + KSDeckSwitcherItemContainer::spacingBetweenSnapshotAndIcon()),
                            kCardSlotFraction * w, iconSize);
    const double scale = screenScale();
    frame = Rect::make(RoundToScale(frame.minX(), scale), RoundToScale(frame.minY(), scale),
                       RoundToScale(frame.width(), scale), RoundToScale(frame.height(), scale));
    // The row moves only while the deck is pulled beyond its ends.
    const double offset = scrollView()->contentOffset().x;
    // The largest regular offset. With an end of 540, an offset of 560 moves the row 20 to the
    // left, and an offset of -30 moves it 30 to the right, as the cards move.
    const double end = scrollView()->contentSize().width - scrollView()->bounds().width();
    if (offset < 0) {
        frame.origin.x -= offset;
    } else if (offset > end) {
        frame.origin.x -= offset - end;
    }
    const auto& items = displayItems();
    const double progress = transitionParameters().progress;
    for (const auto& [key, row] : _visibleIconTitleContainers) {
        row->setFrame(frame);
        const auto found = std::ranges::find_if(
            items, [&key](const Item& item) { return item && item->uniqueStringRepresentation() == key; });
        // A row whose item has left the list keeps its look until it goes.
        if (found == items.end())
            continue;
        const auto index = static_cast<std::size_t>(found - items.begin());
        const double insertion = _insertionRemovalStatusForDisplayItem(*found).progress;
        // The three factors multiply: a title at 0.8 whose card is a quarter removed, in a fully
        // presented switcher, gets 0.8 * 0.75 * 1 = 0.6.
        row->setAlpha(_opacityForIconTitleViewAtIndex(index) * (1 - insertion) * progress);
    }
}

void KSReduceMotionDeckSwitcherViewController::_animateParametersTo(const KSSwitcherTransitionParameters& parameters,
                                                                    std::function<void()> completion) {
    const auto deck = view();
    const auto superview = deck->superview();
    // Without a superview there is no place for the crossfade, so the parameters apply at once and
    // the completion runs before this method returns.
    if (!superview) {
        setTransitionParameters(parameters);
        if (completion)
            completion();
        return;
    }
    // The screen as it was when the switcher was asked for (a presentation), or as it is now,
    // turned upright for the interface.
    const bool presenting = parameters.progress > 0;
    // Taking the picture out of the member lets it serve one transition only; a dismissal discards
    // it and captures the current screen instead.
    auto image = std::exchange(_presentationStartImage, nullptr);
    if (!presenting || !image) {
        // Pending layout is finished first so that the capture shows the deck's current state.
        // This has to happen before the new parameters are set below.
        deck->setNeedsLayout();
        deck->layoutIfNeeded();
        image = KSCreateScreenSnapshotImage();
    }
    auto wrapper = std::make_shared<KSOrientationTransformWrapperView>(deck->bounds());
    wrapper->setContainerOrientation(orientationForPageViewFromProvider());
    wrapper->setContentOrientation(TKInterfaceOrientation::Portrait);
    auto picture = std::make_shared<TKImageView>(std::move(image));
    picture->setFrame(wrapper->bounds());
    wrapper->addContentView(picture);

    // Read before the crossfade view receives the deck, because the completion restores this
    // frame.
    const Rect frame = deck->frame();
    const auto crossfade = KSZoomableCrossfadeView::crossfadeViewWithStartView(wrapper, deck, false);
    crossfade->setFrame(frame);
    crossfade->setAnimationFactory(_reduceMotionAnimationFactory());
    superview->addSubview(crossfade);
    // The deck lies as it will at the end, under the picture.
    setTransitionParameters(parameters);
    deck->setNeedsLayout();
    deck->layoutIfNeeded();
    std::weak_ptr<TKView> weakSuperview = superview;
    // Puts the deck back into its superview before the crossfade is removed, and calls the
    // caller's completion last, when the hierarchy is settled. The superview is held weakly: if it
    // is gone, the deck is not reattached, but the crossfade is still removed and the completion
    // still runs.
    crossfade->crossfadeWithCompletion([deck, frame, weakSuperview, crossfade, completion = std::move(completion)] {
        if (const auto home = weakSuperview.lock()) {
            home->addSubview(deck);
            deck->setFrame(frame);
        }
        crossfade->removeFromSuperview();
        if (completion)
            completion();
    });
}
