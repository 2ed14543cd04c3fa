/*
 * Lays out the car launcher's pages, page dots and paging arrows. make runs the base setup and
 * then adds the arrows; each layout pass chooses between an arrow row and a plain dot row, stores
 * the page insets, and sizes the scroll view to the height left over. _updateIconListFrames hands
 * those insets to the pages. Page changes, arrow presses and layout all refresh the arrows through
 * _updateScrollButtonStatesForIndex, which swaps their meaning for right-to-left layouts.
 */
#include "car/KSCorvidFolderView.h"

#include "base/KSGeometryHelpers.h"
#include "base/KSResourceImage.h"
#include "car/KSCarWindowLayoutStrategy.h"
#include "car/KSCorvidIconListPageControl.h"
#include "car/KSCorvidIconView.h"
#include "car/KSCorvidRootIconListView.h"
#include "car/KSCorvidSessionConfiguration.h"
#include "homescreen/KSIconLayoutOverrideStrategy.h"
#include "icons/KSIconViewMap.h"

#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "graphics/TKImageFilling.h"
#include "toolkit/TKButton.h"
#include "toolkit/TKLayoutDirection.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKScrollView.h"

#include <algorithm>
#include <cmath>

namespace {

// The arrows' room around their images.
constexpr double kScrollButtonHorizontalPadding = 46;
constexpr double kScrollButtonVerticalPadding = 28;
// Leaves the dots at least 10 of their 35 points of height, as the control shrinks by as much as
// it is lowered.
constexpr double kMaximumPageControlLowering = 25;
constexpr const char* kLeftArrowImageName = "CarDisplayLeftArrow";
constexpr const char* kRightArrowImageName = "CarDisplayRightArrow";

// A disabled arrow is its picture in faint white.
const std::shared_ptr<const TKColor>& disabledArrowColor() {
    static const std::shared_ptr<const TKColor> color = TKColor::withRedGreenBlueAlpha(1, 1, 1, 0.3);
    return color;
}

bool isRightToLeft() {
    return TKApplicationUserInterfaceLayoutDirection() == TKUserInterfaceLayoutDirection::RightToLeft;
}

} // namespace

std::shared_ptr<KSCorvidFolderView>
KSCorvidFolderView::make(std::shared_ptr<KSFolder> folder, TKInterfaceOrientation orientation,
                         std::shared_ptr<KSIconViewMap> viewMap,
                         std::shared_ptr<KSCorvidSessionConfiguration> configuration) {
    KS_ASSERT(configuration != nullptr, "context must conform to KSCorvidSessionConfiguring");
    auto view = std::make_shared<KSCorvidFolderView>(std::move(folder), orientation, std::move(viewMap),
                                                     std::move(configuration));
    // Both steps need a finished object: _setUpCorvidViews takes a weak pointer to the view, which
    // works only once a shared pointer owns it. The base setup goes first because the second step
    // places the page control and scroll view.
    view->_setUp();
    view->_setUpCorvidViews();
    return view;
}

KSCorvidFolderView::KSCorvidFolderView(std::shared_ptr<KSFolder> folder, TKInterfaceOrientation orientation,
                                       std::shared_ptr<KSIconViewMap> viewMap,
                                       std::shared_ptr<KSCorvidSessionConfiguration> configuration)
    : KSFolderView(std::move(folder), orientation, std::move(viewMap)),
      _configuration(std::move(configuration)) {}

void KSCorvidFolderView::_setUpCorvidViews() {
    scalingView()->addSubview(pageControl());
    // The view owns the arrows, so a strong pointer inside their action would keep the view alive
    // through its own buttons.
    const std::weak_ptr<KSCorvidFolderView> weakSelf = sharedFromThis<KSCorvidFolderView>();
    Size imagesSize;
    auto makeArrow = [&](bool right) {
        auto button = TKButton::buttonWithType(TKButtonType::Custom);
        // A missing picture leaves the arrow without one.
        if (const auto image = KSResourceImageNamed("Kestrine", right ? kRightArrowImageName : kLeftArrowImageName)) {
            button->setImageForState(image, TKControlStateNormal);
            button->setImageForState(TKImageFilledWithColor(*image, *disabledArrowColor()), TKControlStateDisabled);
            imagesSize = Size{std::max(imagesSize.width, image->size().width),
                              std::max(imagesSize.height, image->size().height)};
        }
        button->addTargetActionForControlEvents(
            shared_from_this(),
            [weakSelf, right](TKControl&, TKEvent*) {
                if (const auto self = weakSelf.lock()) {
                    self->_scrollButtonPressed(right);
                }
            },
            TKControlEventTouchUpInside);
        scalingView()->addSubview(button);
        return button;
    };
    _scrollLeftButton = makeArrow(false);
    _scrollRightButton = makeArrow(true);
    // Both arrows share one size, taken from the larger width and the larger height. Images of 20
    // by 30 and 24 by 28 give 24 by 30, so each button is 70 by 58; with no images it is 46 by 28.
    _scrollButtonSize =
        Size{imagesSize.width + kScrollButtonHorizontalPadding, imagesSize.height + kScrollButtonVerticalPadding};
    scalingView()->addSubview(scrollView());
    // Read once at setup; the side margin calculation uses these stored values from then on.
    _statusBarInsets = KSCarWindowLayoutStrategy::statusBarEdgeInsetsForConfiguration(_configuration.get());
}

std::shared_ptr<KSIconListPageControl> KSCorvidFolderView::_newPageControl() const {
    auto control = std::make_shared<KSCorvidIconListPageControl>(Rect{});
    const auto& screen = viewMap() ? viewMap()->screen() : nullptr;
    // Falls back to a scale of 1 when there is no view map or it has no screen.
    control->setScale(screen ? screen->scale() : 1);
    return control;
}

void KSCorvidFolderView::setInteractionAffordances(std::uint64_t affordances) {
    // Just the touch level 1 bit counts: a value of 3 turns the arrows on, 1 leaves them off. A
    // change in other bits causes no new layout.
    const bool enabled = (affordances & kInteractionAffordanceTouchLevel1) != 0;
    if (enabled == _buttonUXEnabled) {
        return;
    }
    _buttonUXEnabled = enabled;
    setNeedsLayout();
}

double KSCorvidFolderView::_listViewSideInsetForBounds(const Rect& bounds) const {
    // Grows with the width and is held at 0 for narrow bounds: 800 gives floor(113.336 - 39.433) =
    // 73.
    double margin = std::max(0.0, std::floor(bounds.width() * 0.14167 - 39.43333053588867));
    const double width = bounds.width() + _statusBarInsets.left + _statusBarInsets.right;
    const std::size_t columns = KSCorvidRootIconListView::iconColumnsForScreenWidth(width);
    const double iconsWidth =
        std::ceil(static_cast<double>(columns) * KSCorvidIconView::defaultIconSize().width);
    // A single column has no gap between icons, so 1 stands in to avoid dividing by zero.
    const double gaps = columns > 1 ? static_cast<double>(columns - 1) : 1.0;
    const double gap = std::max(0.0, std::round((width - 2 * margin - iconsWidth) / gaps));
    // A margin wider than the gaps between icons is replaced by an even split. With no status bar
    // insets, a width of 800 and 8 columns of 60, the gap is round((800 - 146 - 480) / 7) = 25,
    // less than 73, so the margin becomes floor(320 / 9) = 35. With 4 such columns the gap is 138
    // and 73 stays.
    if (margin > gap) {
        margin =
            std::max(0.0, std::floor(std::max(0.0, width - iconsWidth) / static_cast<double>(columns + 1)));
    }
    return margin;
}

void KSCorvidFolderView::_layoutSubviews() {
    Rect bounds = scalingView()->bounds();
    // While an override enlarges this view and keeps the list's origin, the
    // pages are laid out on the area they had before, so the icons stay put.
    if (const auto& strategy = iconLayoutOverrideStrategy(); strategy && strategy->preservesCurrentListOrigin()) {
        bounds = KSEdgeInsetsNegate(strategy->layoutInsets()).insetRect(bounds);
    }
    const double side = _listViewSideInsetForBounds(bounds);
    double height = bounds.height();
    const auto& control = pageControl();
    // A single page has nowhere to go, so it gets the plain dot row even when touch is enabled.
    if (_buttonUXEnabled && iconListViewCount() >= 2) {
        const double arrowY = bounds.maxY() - _scrollButtonSize.height;
        _scrollLeftButton->setFrame(Rect{{bounds.minX(), arrowY}, _scrollButtonSize});
        _scrollRightButton->setFrame(
            Rect{{bounds.maxX() - _scrollButtonSize.width, arrowY}, _scrollButtonSize});
        height -= _scrollButtonSize.height;
        // No current page is treated as the first one; passing kNoPage on would leave the arrows'
        // states unchanged.
        _updateScrollButtonStatesForIndex(currentPageIndex() == kNoPage ? 0 : currentPageIndex());
        // Uses the height left after the arrow row. A height of 400 with 58 point arrows leaves
        // 342, for a top inset of 59 and a bottom inset of 49.
        _listViewInsets = EdgeInsets{std::floor(height * 0.39584 - 75.67707824707031), side,
                                     std::floor(height * 0.375 - 79.0625), side};
        _scrollLeftButton->setHidden(false);
        _scrollRightButton->setHidden(false);
        if (control) {
            control->setFrame(Rect::make(bounds.minX(), arrowY, bounds.width(), _scrollButtonSize.height));
        }
    } else {
        height -= kPageControlHeight;
        _listViewInsets = EdgeInsets{std::floor(height * 0.26667 - 36.666664123535156), side,
                                     std::floor(height * 0.3625 - 87.8125), side};
        // On low screens the bottom inset turns negative, and past -7 the dots move down to make
        // room. A height of 235 leaves 200, the bottom inset is floor(72.5 - 87.8125) = -16, and
        // the dots are lowered by 9. Their height drops to 26, so their lower edge stays at the
        // bottom of the bounds.
        const double lowering =
            std::min(kMaximumPageControlLowering, std::max(0.0, -7 - _listViewInsets.bottom));
        _scrollLeftButton->setHidden(true);
        _scrollRightButton->setHidden(true);
        if (control) {
            control->setFrame(Rect::make(bounds.minX(), bounds.maxY() - kPageControlHeight + lowering,
                                         bounds.width(), kPageControlHeight - lowering));
        }
    }
    scrollView()->setFrame(Rect::make(bounds.minX(), bounds.minY(), bounds.width(), height));
}

void KSCorvidFolderView::_updateIconListFrames() {
    for (const auto& listView : iconListViews()) {
        if (const auto page = std::dynamic_pointer_cast<KSCorvidRootIconListView>(listView)) {
            // Set before the base class computes the frames, so that it works with the insets of
            // the latest layout pass.
            page->setInsets(_listViewInsets);
        }
    }
    KSFolderView::_updateIconListFrames();
}

void KSCorvidFolderView::resetIconListViews() {
    KSFolderView::resetIconListViews();
    // The page count is read after the base class has rebuilt the list views, here and in
    // updateIconListViews.
    _updateScrollingForPageCount();
}

void KSCorvidFolderView::updateIconListViews() {
    KSFolderView::updateIconListViews();
    _updateScrollingForPageCount();
}

void KSCorvidFolderView::_updateScrollingForPageCount() {
    // The same reason is passed both ways: zero or one page disables scrolling, and a second page
    // lifts it again.
    _setScrollingDisabledForReason(iconListViewCount() < 2, kSingleIconListScrollingReason);
}

void KSCorvidFolderView::_updatePageControlToIndex(std::int64_t index) {
    KSFolderView::_updatePageControlToIndex(index);
    _updateScrollButtonStatesForIndex(index);
}

void KSCorvidFolderView::_updateScrollButtonStatesForIndex(std::int64_t index) {
    // The arrows are null until _setUpCorvidViews has made them, so an earlier page control update
    // passes through harmlessly.
    if (!_scrollLeftButton || !_scrollRightButton || index == kNoPage) {
        return;
    }
    const auto pages = static_cast<std::int64_t>(iconListViewCount());
    const bool earlier = index > 0;
    const bool later = index + 1 < pages;
    const bool rightToLeft = isRightToLeft();
    // On the first of three pages there is just a later page: the right arrow is enabled in a
    // left-to-right layout, the left one in a right-to-left layout.
    _scrollLeftButton->setEnabled(rightToLeft ? later : earlier);
    _scrollRightButton->setEnabled(rightToLeft ? earlier : later);
}

void KSCorvidFolderView::_scrollButtonPressed(bool right) {
    const std::int64_t index = currentPageIndex() == kNoPage ? 0 : currentPageIndex();
    // Right means forward unless the layout runs right to left. From page 1, the right arrow leads
    // to page 2, or to page 0 in a right-to-left layout.
    const bool forward = right != isRightToLeft();
    const std::int64_t target = forward ? index + 1 : index - 1;
    if (!_isValidPageIndex(target)) {
        return;
    }
    setCurrentPageIndexAnimated(target, true);
    // Uses the target, so the arrows do not depend on when the animated scroll updates the current
    // page.
    _updateScrollButtonStatesForIndex(target);
}
