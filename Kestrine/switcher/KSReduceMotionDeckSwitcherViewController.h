#pragma once

#include "switcher/KSDeckSwitcherViewController.h"

#include <map>
#include <memory>
#include <string>

class SWUIAnimationFactory;
class TKImage;
class TKImageView;

// The switcher's deck when motion is reduced: the cards lie flat in one row
// and the deck pages card by card; one shadow lies behind the whole row; the
// centred card's icon and name stand in one row above it, crossfading to the
// next card's as the deck scrolls; presenting and dismissing are each a single
// crossfade between a picture of the screen and the deck's final layout.
// Everything else is the deck's. Main thread only.
class KSReduceMotionDeckSwitcherViewController final : public KSDeckSwitcherViewController {
public:
    KSReduceMotionDeckSwitcherViewController() = default;

    void viewDidLoad() override;
    // Takes the picture of the screen the presentation fades from, while the screen still shows
    // where the switcher is entered from.
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

    const std::shared_ptr<TKImageView>& outerShadowView() const { return _outerShadowView; }
    // The row of the item's icon and name, while its card is in the deck.
    std::shared_ptr<TKView> iconTitleContainerForDisplayItem(const Item& item) const;

    void _applyStyleToItemContainerForceRealBlur(KSDeckSwitcherItemContainer& container, bool forceRealBlur) override;
    // Paging alone decides where scrolling stops.
    void scrollViewWillEndDraggingWithVelocityTargetContentOffset(const std::shared_ptr<TKScrollView>&,
                                                                 const Point&, Point*) override {}
    // The deck follows the finger as it is; no card is held under it.
    Point appSwitcherScrollViewAdjustedOffsetForOffsetTranslationStartPointLocationInView(
        KSAppSwitcherScrollView&, const Point& offset, const Point&, const Point&, const Point&) override {
        return offset;
    }

    // A side application goes at once as the deck comes, and fades back in
    // on the crossfade's timing; the wallpaper shows and goes at once.
    std::shared_ptr<const SWAnimationSettings> _animationSettingsForHidingSideAppForPresentation() const override {
        return nullptr;
    }
    std::shared_ptr<const SWAnimationSettings> _animationSettingsForRevealingSideAppForDismissal() const override;
    bool _shouldFadeInToRevealSideAppForDismissal() const override { return true; }
    std::shared_ptr<SWUIAnimationFactory> _animationFactoryForWallpaper() const override { return nullptr; }

protected:
    std::unique_ptr<KSDeckSwitcherLayout> _newLayout() const override;
    void _updateScrollViewFrameAndContentSize() override;
    bool _shouldShowIconAndTitleInItemContainers() const override { return false; }
    void _didAddVisibleItemContainer(const std::shared_ptr<KSDeckSwitcherItemContainer>& container,
                                     const Item& item) override;
    void _didRemoveVisibleItemContainerForDisplayItem(const Item& item) override;
    bool _shouldScrollForDismissalToItem(const Item&) const override { return false; }
    void _animateParametersTo(const KSSwitcherTransitionParameters& parameters,
                              std::function<void()> completion) override;

private:
    std::shared_ptr<TKView> _iconTitleContainerForDisplayItem(const Item& item) const;
    void _updateOuterShadow();
    void _updateIconTitleViews();

    std::map<std::string, std::shared_ptr<TKView>> _visibleIconTitleContainers;
    std::shared_ptr<TKImageView> _outerShadowView;
    std::shared_ptr<TKImage> _presentationStartImage;

    // How visible the title row of the card at `index` is at the present scroll position.
    double _opacityForIconTitleViewAtIndex(std::size_t index) const;
    // The factory of every crossfade of this deck.
    static std::shared_ptr<SWUIAnimationFactory> _reduceMotionAnimationFactory();
};
