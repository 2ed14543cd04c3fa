/*
 * Shows a folder icon as a rounded plate with a small window onto its mini grids, and scrolls that
 * window between pages and rows. Each page has an element that holds its grid and first visible
 * row. At rest the left wrapper view shows the current page. For a page change the two wrappers
 * take the old and the new page, the container's bounds slide from one to the other, and a rebuild
 * then puts the new page on the left. Subviews are made on first use, since their setup needs a
 * shared pointer to the view.
 */
#include "icons/KSFolderIconImageView.h"

#include "icons/KSFolder.h"
#include "icons/KSFolderIcon.h"
#include "icons/KSFolderIconBackgroundView.h"
#include "icons/KSFolderIconView.h"
#include "icons/KSIconGridImage.h"
#include "icons/KSIconImageFormat.h"
#include "icons/KSIconListModel.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "graphics/TKBezierPath.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKImage.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "graphics/TKColor.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKScreen.h"

#include <algorithm>
#include <cmath>

namespace {

// User interaction stays allowed while the window scrolls.
constexpr int kAllowUserInteraction = 2;

double clamp01(double value) {
    return std::clamp(value, 0.0, 1.0);
}

// Snaps a coordinate to whole device pixels, so that edges don't blur: 10.3 at scale 2 becomes
// 20.6, rounds to 21 and gives 10.5. Without a screen it rounds to whole points.
double roundToScreenPixels(double value) {
    const auto screen = TKScreen::mainScreen();
    const double scale = screen ? screen->scale() : 1;
    return std::round(value * scale) / scale;
}

} // namespace

KSFolderPageElementWrapper::KSFolderPageElementWrapper(std::shared_ptr<KSIconGridImage> gridImage, std::size_t pageIndex,
                                           const std::shared_ptr<KSFolderIcon>& folderIcon, std::size_t visibleRow)
    : _gridImage(std::move(gridImage)), _pageIndex(pageIndex), _folderIcon(folderIcon), _visibleRow(visibleRow) {}

std::size_t KSFolderPageElementWrapper::firstVisibleMiniIconIndex() const {
    // With 4 columns, visible row 1 starts at icon 4. A page without a grid starts at 0.
    return _gridImage ? _visibleRow * KSIconGridImage::columns() : 0;
}

// Finds the least scrolling that brings the row of the first free slot into the window, as its
// bottom row. With 3 rows visible, a slot in row 3 gives 3 - 2 = 1, while rows 0 to 2 need no
// scrolling. The slot's page isn't compared with this element's page, so callers must ask only the
// element of the page the slot is on.
std::size_t KSFolderPageElementWrapper::firstVisibleRowForGap() const {
    const auto folderIcon = _folderIcon.lock();
    if (!_gridImage || !folderIcon) {
        return 0;
    }
    const auto slot = folderIcon->folder()->indexPathForFirstFreeSlotAvoidingFirstList(false);
    const std::size_t iconIndex = slot ? KSIconIndexPathIconIndex(*slot) : KSNotFound;
    const std::size_t cell = iconIndex == KSNotFound ? KSNotFound : folderIcon->gridCellIndexForIconIndex(iconIndex);
    const std::size_t rows = _gridImage->numberOfRows();
    // With no slot, or a slot beyond the grid's capacity, the last row is taken.
    const std::size_t row = std::min(cell == KSNotFound ? KSNotFound : cell / KSIconGridImage::columns(), rows - 1);
    const std::size_t visibleRows = KSFolderIconView::visibleMiniIconRows();
    return row < visibleRows ? 0 : row - (visibleRows - 1);
}

void KSIconGridWrapperView::setElement(const std::shared_ptr<KSFolderPageElementWrapper>& element) {
    // An element already set is left alone even if its grid was exchanged, so whoever changes the
    // grid must call reloadGridImage as well.
    if (element == _element) {
        return;
    }
    _element = element;
    reloadGridImage();
}

void KSIconGridWrapperView::reloadGridImage() {
    setImage(_element && _element->gridImage() ? _element->gridImage()->image() : nullptr);
    reposition();
}

void KSIconGridWrapperView::positionAtRow(std::size_t row) {
    if (!_element) {
        return;
    }
    // The row is stored in the element and not in this view, so it stays with the page when the
    // wrapper takes another element.
    _element->setVisibleRow(row);
    reposition();
}

// Shows part of the page's image through the layer's contents rectangle, which is given in
// fractions of the image; scrolling by rows thus needs no new image. For an image 40 high, a first
// visible row at 10 and a window 30 high, the rectangle starts at 0.25 and is 0.75 high.
void KSIconGridWrapperView::reposition() {
    if (!_element || !_element->gridImage() || !_element->gridImage()->image()) {
        return;
    }
    const auto& grid = _element->gridImage();
    const double height = grid->image()->size().height;
    // The height is the divisor below, so an image without height leaves the contents rectangle as
    // it was.
    if (height <= 0) {
        return;
    }
    const double top =
        KSIconGridImage::rectAtIndexMaxCount(_element->firstVisibleMiniIconIndex(), grid->numberOfCells()).origin.y;
    const double visible = KSIconGridImage::sizeForNumberOfRows(KSFolderIconView::visibleMiniIconRows()).height;
    layer()->setContentsRect(Rect::make(0, clamp01(top / height), 1, clamp01(visible / height)));
}

KSFolderIconImageView::KSFolderIconImageView() = default;

KSFolderIconImageView::~KSFolderIconImageView() {
    NotificationCenter::defaultCenter()->removeObserver(this);
    if (_backgroundView) {
        // The plate is handed out by backgroundView and may outlive this view, so its link back is
        // cut.
        _backgroundView->setObserver(nullptr);
    }
}

std::shared_ptr<KSFolderIconBackgroundView> KSFolderIconImageView::backgroundView() const {
    return _backgroundView;
}

// Does its work once; an existing plate marks it as done. It can't move into the constructor,
// because the plate's observer and the notification callback need a shared pointer to this view.
void KSFolderIconImageView::_setUpSubviewsIfNeeded() {
    if (_backgroundView) {
        return;
    }
    _backgroundView = KSFolderIconBackgroundView::withDefaultSize();
    _backgroundView->setObserver(std::dynamic_pointer_cast<KSIconBlurryBackgroundViewObserver>(shared_from_this()));
    _backgroundView->setUserInteractionEnabled(false);
    insertSubviewAtIndex(_backgroundView, 0);
    _pageGridContainer = std::make_shared<TKView>();
    // The wrappers lie side by side in the container; clipping hides the one outside the window.
    _pageGridContainer->setClipsToBounds(true);
    _pageGridContainer->setUserInteractionEnabled(false);
    insertSubviewAboveSubview(_pageGridContainer, _backgroundView);
    _leftWrapperView = std::make_shared<KSIconGridWrapperView>();
    _rightWrapperView = std::make_shared<KSIconGridWrapperView>();
    _pageGridContainer->addSubview(_leftWrapperView);
    _pageGridContainer->addSubview(_rightWrapperView);
    // Reads the setting for the first time here, since the notification below reports only later
    // changes.
    _updateAccessibilityBackgroundContrast();
    const std::weak_ptr<KSFolderIconImageView> weakSelf = sharedFromThis<KSFolderIconImageView>();
    NotificationCenter::defaultCenter()->addObserver(
        weakSelf, std::string(TKAccessibilitySettings::kEnhanceBackgroundContrastStatusDidChangeNotification), nullptr,
        [weakSelf](const Notification&) {
            if (const auto self = weakSelf.lock()) {
                self->_updateAccessibilityBackgroundContrast();
            }
        });
}

std::shared_ptr<KSFolderIcon> KSFolderIconImageView::_folderIcon() const {
    return std::dynamic_pointer_cast<KSFolderIcon>(icon());
}

std::shared_ptr<KSFolderPageElementWrapper> KSFolderIconImageView::_elementAt(std::size_t index) const {
    return index < _pageElements.size() ? _pageElements[index] : nullptr;
}

void KSFolderIconImageView::setIconLocationAnimated(const std::shared_ptr<KSIcon>& icon, KSIconLocation location,
                                                    bool animated) {
    _setUpSubviewsIfNeeded();
    KSIconImageView::setIconLocationAnimated(icon, location, animated);
    // The contrast colour depends on the location, so it is chosen again after the icon or
    // location was set. The weak pointer means that a view destroyed before the queued block runs
    // is simply skipped.
    const std::weak_ptr<KSFolderIconImageView> weakSelf = sharedFromThis<KSFolderIconImageView>();
    DispatchQueue::main()->async([weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->_updateAccessibilityBackgroundContrast();
        }
    });
}

// Rebuilds the page elements from the folder icon's current grids; the animated flag has no
// effect.
void KSFolderIconImageView::updateImageAnimated(bool) {
    _setUpSubviewsIfNeeded();
    std::vector<std::shared_ptr<KSFolderPageElementWrapper>> elements;
    const auto folderIcon = _folderIcon();
    if (folderIcon) {
        const auto& grids = folderIcon->gridImages();
        for (std::size_t page = 0; page < grids.size(); ++page) {
            // The scrolled row is carried over by page number, so a refreshed picture doesn't jump
            // back to its top.
            const auto old = _elementAt(page);
            elements.push_back(
                std::make_shared<KSFolderPageElementWrapper>(grids[page], page, folderIcon, old ? old->visibleRow() : 0));
        }
    }
    // One element without a grid follows the real pages: two pages give three elements. A scroll
    // to the page after the last one thus has a target, and the list isn't empty even without a
    // folder icon.
    elements.push_back(std::make_shared<KSFolderPageElementWrapper>(nullptr, elements.size(), folderIcon, 0));
    _setPageElements(std::move(elements));
}

void KSFolderIconImageView::_setPageElements(std::vector<std::shared_ptr<KSFolderPageElementWrapper>> elements) {
    // Compares pointers, so newly made elements count as different even when they hold the same
    // grids.
    if (elements == _pageElements) {
        return;
    }
    _pageElements = std::move(elements);
    _setupGridViewsInDefaultConfiguration();
    setNeedsLayout();
}

void KSFolderIconImageView::_setupGridViewsInDefaultConfiguration() {
    if (!_leftWrapperView) {
        return;
    }
    if (!_pageElements.empty()) {
        // Pages may have gone since the last build: with 3 elements left, index 5 becomes 2.
        _currentPageIndex = std::min(_currentPageIndex, _pageElements.size() - 1);
    }
    // The current page belongs in the left wrapper at rest; frameForMiniIconAtIndexPath measures
    // from that view.
    _leftWrapperView->setElement(_currentElement());
    _rightWrapperView->setElement(nullptr);
    _showLeftMinigrid();
}

void KSFolderIconImageView::_showLeftMinigrid() {
    const Rect frame = _leftWrapperView->frame();
    // Moving the origin of the bounds scrolls the container's content, so neither wrapper's frame
    // has to change.
    _pageGridContainer->setBounds(Rect::make(frame.origin.x, 0, frame.size.width, frame.size.height));
}

void KSFolderIconImageView::_showRightMinigrid() {
    const Rect frame = _rightWrapperView->frame();
    _pageGridContainer->setBounds(Rect::make(frame.origin.x, 0, frame.size.width, frame.size.height));
}

void KSFolderIconImageView::layoutSubviews() {
    KSIconImageView::layoutSubviews();
    if (!_backgroundView) {
        return;
    }
    const Rect bounds = this->bounds();
    const Point center{bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height / 2};
    _backgroundView->setCenter(center);
    if (_accessibilityBackgroundView) {
        _accessibilityBackgroundView->setCenter(center);
    }
    const Size clip = KSIconGridImage::sizeForNumberOfRows(KSFolderIconView::visibleMiniIconRows());
    const double spacing = 2 * KSIconGridImage::cellSpacing().width;
    _leftWrapperView->setFrame(Rect::make(0, 0, clip.width, clip.height));
    // Two cell spacings separate the wrappers: with a window 30 wide and a spacing of 3, the right
    // one starts at 36.
    _rightWrapperView->setFrame(Rect::make(clip.width + spacing, 0, clip.width, clip.height));
    _pageGridContainer->setFrame(Rect::make(roundToScreenPixels(center.x - clip.width / 2),
                                            roundToScreenPixels(center.y - clip.height / 2), clip.width,
                                            clip.height));
    _leftWrapperView->reposition();
    _rightWrapperView->reposition();
    // During a scroll the bounds belong to the animation; resetting them here would throw the
    // picture back to the left wrapper.
    if (!_animating) {
        _showLeftMinigrid();
    }
}

void KSFolderIconImageView::_setAnimating(bool animating) {
    _animating = animating;
}

// Slides from the current page to the target, or scrolls rows within the page when neither
// direction is set. The caller passes the elements as they lie on screen: the target is newLeft
// when moving left and newRight when moving right. Without animation the change gets a duration of
// 0 and the elements are rebuilt at the end of this call; with animation the rebuild is left to
// the completion block.
void KSFolderIconImageView::_performScrolling(bool movingToLeft, bool movingToRight, std::size_t targetPageIndex,
                                              std::size_t targetPageScrollRow,
                                              const std::shared_ptr<KSFolderPageElementWrapper>& newLeft,
                                              const std::shared_ptr<KSFolderPageElementWrapper>& newRight,
                                              bool animated) {
    _leftWrapperView->setElement(newLeft);
    _rightWrapperView->setElement(newRight);
    const double duration = animated ? kScrollDuration : 0;
    const std::weak_ptr<KSFolderIconImageView> weakSelf = sharedFromThis<KSFolderIconImageView>();
    const auto animate = [&](const std::function<void(KSFolderIconImageView&)>& change) {
        if (animated) {
            _setAnimating(true);
        }
        // Both blocks can run after this call has returned, so the change is captured by value and
        // the view is held weakly.
        TKView::animateWithDurationDelayOptionsAnimationsCompletion(
            duration, 0, kAllowUserInteraction,
            [weakSelf, change] {
                if (const auto self = weakSelf.lock()) {
                    change(*self);
                }
            },
            [weakSelf, animated](bool finished) {
                const auto self = weakSelf.lock();
                if (self && animated && finished) {
                    // Brings the page just reached into the left wrapper and sets the bounds back
                    // to it, so the next scroll starts from the resting arrangement.
                    self->updateImageAnimated(false);
                    self->_setAnimating(false);
                }
            });
    };
    if (movingToRight) {
        // The window starts on the current page, and the incoming page gets its row before the
        // animation begins, so only the sideways slide is animated.
        _showLeftMinigrid();
        _rightWrapperView->positionAtRow(targetPageScrollRow);
        animate([](KSFolderIconImageView& self) { self._showRightMinigrid(); });
    } else if (movingToLeft) {
        // The current page has just moved to the right wrapper, so the window first jumps there,
        // without animation, to keep showing the same page before it slides left.
        _showRightMinigrid();
        _leftWrapperView->positionAtRow(targetPageScrollRow);
        animate([](KSFolderIconImageView& self) { self._showLeftMinigrid(); });
    } else if (newLeft && targetPageScrollRow != newLeft->visibleRow()) {
        animate([targetPageScrollRow](KSFolderIconImageView& self) {
            self._leftWrapperView->positionAtRow(targetPageScrollRow);
        });
    }
    // Set at once and not on completion, so that the rebuild picks the new page and a further
    // scroll request compares itself with it.
    _currentPageIndex = targetPageIndex;
    if (!animated) {
        updateImageAnimated(false);
    }
}

void KSFolderIconImageView::_scrollToPageRow(std::size_t page, std::size_t row, bool animated,
                                             bool followsLayoutDirection) {
    const auto current = _currentElement();
    const auto target = _elementAt(page);
    if (!target) {
        return;
    }
    if (page != _currentPageIndex) {
        // The inequality works as an exclusive or: an earlier page lies to the left, unless the
        // layout is reversed and the caller follows it. From page 2 to page 0 this is true !=
        // false, so left; in a followed reversed layout it is true != true, so right.
        const bool towardsLeft = (page < _currentPageIndex) != (followsLayoutDirection && _shouldReverseLayoutDirection());
        if (towardsLeft) {
            _performScrolling(true, false, page, row, target, current, animated);
        } else {
            _performScrolling(false, true, page, row, current, target, animated);
        }
    } else {
        _performScrolling(false, false, page, row, current, nullptr, animated);
    }
}

void KSFolderIconImageView::scrollToTopOfPageAnimated(std::size_t page, bool animated) {
    if (page == KSNotFound || _pageElements.empty()) {
        return;
    }
    const auto current = _currentElement();
    // The page is already shown from its top, so both the animation and the rebuild are spared.
    if (page == _currentPageIndex && current && current->visibleRow() == 0) {
        return;
    }
    _scrollToPageRow(page, 0, animated, true);
}

void KSFolderIconImageView::scrollToFirstGapAnimated(bool animated) {
    const auto folderIcon = _folderIcon();
    if (_pageElements.empty() || !folderIcon) {
        return;
    }
    const auto slot = folderIcon->folder()->indexPathForFirstFreeSlotAvoidingFirstList(false);
    // A folder without a free slot leaves the picture where it is, whereas
    // scrollToGapOrTopIfFullOfPageAnimated goes to the top.
    if (!slot) {
        return;
    }
    const std::size_t page = KSIconIndexPathListIndex(*slot);
    const auto target = _elementAt(page);
    if (!target) {
        return;
    }
    const std::size_t row = target->firstVisibleRowForGap();
    if (page != _currentPageIndex || row != target->visibleRow()) {
        _scrollToPageRow(page, row, animated, true);
    }
}

void KSFolderIconImageView::scrollToGapOrTopIfFullOfPageAnimated(std::size_t page, bool animated) {
    const auto folderIcon = _folderIcon();
    const auto target = _elementAt(page);
    if (_pageElements.empty() || !target) {
        return;
    }
    const auto slot = folderIcon ? folderIcon->folder()->indexPathForFirstFreeSlotAvoidingFirstList(false)
                                 : std::nullopt;
    // The free slot matters only if it is on the page asked for. A page without it, like a folder
    // without a free slot, is shown from row 0.
    const std::size_t row = slot && KSIconIndexPathListIndex(*slot) == page ? target->firstVisibleRowForGap() : 0;
    // Earlier pages to the left in either layout: a closing folder hands its
    // icon the page it showed, as a rule without animation.
    if (page != _currentPageIndex || row != target->visibleRow()) {
        _scrollToPageRow(page, row, animated, false);
    }
}

std::size_t KSFolderIconImageView::firstVisibleMiniIconIndex() const {
    const auto current = _currentElement();
    return current ? current->firstVisibleMiniIconIndex() : 0;
}

std::size_t KSFolderIconImageView::lastVisibleMiniIconIndex() const {
    // With 9 icons in the window and 3 as the first index, the last is 3 + 9 - 1 = 11. It counts
    // cells, so the page may hold fewer icons than that.
    return firstVisibleMiniIconIndex() + KSFolderIconView::visibleMiniIconCount() - 1;
}

Rect KSFolderIconImageView::frameForMiniIconAtIndex(std::size_t iconIndex) {
    return frameForMiniIconAtIndexPath(KSIndexPathWithIconIndexListIndex(iconIndex, _currentPageIndex));
}

Rect KSFolderIconImageView::frameForMiniIconAtIndexPath(const KSIndexPath& path) {
    // The conversion at the end depends on the wrapper's frame, so a pending layout has to be done
    // first.
    layoutIfNeeded();
    const auto folderIcon = _folderIcon();
    const auto element = _elementAt(KSIconIndexPathListIndex(path));
    if (!element || !folderIcon || !_leftWrapperView) {
        return {};
    }
    // The element behind the last page has no grid, so the window's own cell count is used for it.
    const std::size_t cells = element->gridImage() ? element->gridImage()->numberOfCells()
                                                   : KSFolderIconView::visibleMiniIconCount();
    const std::size_t cell = folderIcon->gridCellIndexForIconIndex(KSIconIndexPathIconIndex(path));
    // An icon beyond the grid's capacity has no place in the picture and gets an empty rectangle,
    // as an unknown page does above.
    if (cell == KSNotFound) {
        return {};
    }
    Rect rect = KSIconGridImage::rectAtIndexMaxCount(cell, cells);
    const auto current = _currentElement();
    const std::size_t currentCells = current && current->gridImage() ? current->gridImage()->numberOfCells() : cells;
    // Turns a position in the whole grid into one in the window by subtracting what is scrolled
    // off. With rows 10 apart and row 1 on top, an icon in row 2 goes from 20 to 10. The offset is
    // the current page's, even when the path names another page.
    rect.origin.y -= KSIconGridImage::rectAtIndexMaxCount(firstVisibleMiniIconIndex(), currentCells).origin.y;
    return _leftWrapperView->convertRectToView(rect, sharedFromThis<TKView>());
}

Rect KSFolderIconImageView::visibleImageRelativeFrameForMiniIconAtIndex(std::size_t iconIndex) {
    Rect frame = frameForMiniIconAtIndex(iconIndex);
    const Rect visible = visibleBounds();
    // Makes the origin relative to the visible image: x 12 with the visible bounds starting at 2
    // becomes 10.
    frame.origin.x -= visible.origin.x;
    frame.origin.y -= visible.origin.y;
    return frame;
}

void KSFolderIconImageView::setIconGridImageAlpha(double alpha) {
    _setUpSubviewsIfNeeded();
    _leftWrapperView->setAlpha(alpha);
    _rightWrapperView->setAlpha(alpha);
}

void KSFolderIconImageView::setBackgroundAndIconGridImageAlpha(double alpha) {
    // Has to come first, as it makes the subviews; before that _backgroundView may still be null.
    setIconGridImageAlpha(alpha);
    _backgroundView->setAlpha(alpha);
}

void KSFolderIconImageView::setBackgroundScale(double scale) {
    _setUpSubviewsIfNeeded();
    const AffineTransform transform = AffineTransform::makeScale(scale, scale);
    _backgroundView->setTransform(transform);
    // The contrast view covers the plate's place while it exists, so it must take the same scale.
    if (_accessibilityBackgroundView) {
        _accessibilityBackgroundView->setTransform(transform);
    }
}

void KSFolderIconImageView::setWallpaperRelativeCenter(const Point& center) {
    _setUpSubviewsIfNeeded();
    _backgroundView->setWallpaperRelativeCenter(center);
}

void KSFolderIconImageView::setSuppressesBlurryBackgroundChanges(bool suppresses) {
    _setUpSubviewsIfNeeded();
    _backgroundView->setSuppressesExternalUpdates(suppresses);
}

// Exchanges the grid of one page without rebuilding the elements, so the scrolled rows and the
// other pages stay as they are. KSFolderIcon passes no grid when it had no cached one to patch;
// the grid held by the element is then patched here.
void KSFolderIconImageView::folderIconDidUpdateGridImageForListIndexForContainedIconImageUpdate(
    const std::shared_ptr<KSFolderIcon>& folderIcon, const std::shared_ptr<KSIconGridImage>& gridImage,
    std::size_t listIndex, const std::shared_ptr<KSIcon>& containedIcon) {
    const auto element = _elementAt(listIndex);
    if (!element || !folderIcon) {
        return;
    }
    std::shared_ptr<KSIconGridImage> grid = gridImage;
    if (!grid && element->gridImage() && containedIcon) {
        // Patch the one cell of the icon whose image changed.
        const auto list = folderIcon->folder()->listAtIndex(listIndex);
        const std::size_t iconIndex = list ? list->indexForIcon(containedIcon.get()) : KSNotFound;
        const std::size_t cell = iconIndex == KSNotFound ? KSNotFound : folderIcon->gridCellIndexForIconIndex(iconIndex);
        // Stays the result when the icon has no cell, so the page keeps its present picture.
        grid = element->gridImage();
        if (cell != KSNotFound && cell < grid->numberOfCells()) {
            grid = grid->gridImageByPatchingWithCellImageProviderBlock(
                [&](std::size_t index) { return index == cell ? containedIcon->gridCellImage() : nullptr; });
        }
    }
    // Stored for pages outside the window too, so that a later scroll to them shows the change.
    element->setGridImage(grid);
    if (listIndex == _currentPageIndex && _leftWrapperView) {
        _leftWrapperView->setElement(element);
        // setElement returns early if the wrapper already has this element, and here only the
        // element's grid has changed, so the redraw must be asked for separately.
        _leftWrapperView->reloadGridImage();
    }
}

void KSFolderIconImageView::blurryBackgroundViewDidChangeWhetherBlurring(KSIconBlurryBackgroundView&) {
    // Nothing is rasterized: the plate and the grids draw as they are.
}

// Puts a plain opaque view in place of the blurred plate while the contrast setting is on, and
// brings the plate back when it is off. Missing settings count as off. Repeated calls with the
// setting on make the view once and afterwards only recolour it.
void KSFolderIconImageView::_updateAccessibilityBackgroundContrast() {
    if (!_backgroundView) {
        return;
    }
    const auto settings = TKAccessibilitySettings::sharedInstance();
    if (settings && settings->isEnhanceBackgroundContrastEnabled()) {
        if (!_accessibilityBackgroundView) {
            _accessibilityBackgroundView = std::make_shared<TKView>(_backgroundView->frame());
            _accessibilityBackgroundView->layer()->setCornerRadius(KSIconImageView::cornerRadius());
            _accessibilityBackgroundView->setClipsToBounds(true);
            _accessibilityBackgroundView->setUserInteractionEnabled(false);
            // Placed directly above the plate and so below the grid container, which has to stay
            // visible.
            insertSubviewAboveSubview(_accessibilityBackgroundView, _backgroundView);
        }
        _backgroundView->setHidden(true);
        const double white = location() == KSIconLocation::Dock ? 0.9 : 0.8;
        _accessibilityBackgroundView->setBackgroundColor(TKColor::withWhiteAlpha(white, 1));
    } else if (_accessibilityBackgroundView) {
        _accessibilityBackgroundView->removeFromSuperview();
        // The null pointer marks the contrast view as absent for the layout and scaling code and
        // lets the next switch-on make a new one.
        _accessibilityBackgroundView = nullptr;
        _backgroundView->setHidden(false);
    }
}

std::shared_ptr<TKImage> KSFolderIconImageView::darkeningOverlayImage() {
    // The home screen's format, whichever location the folder is in.
    constexpr int kFormat = 2;
    // Drawn on the first call; later calls return the same image, shared by all folder icon views.
    static const std::shared_ptr<TKImage> overlay = [] {
        const auto context = TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(
            KSIconImageSizeForFormat(kFormat), TKScreen::mainScreen()->scale(), TKBitmapColorModel::RGB, false);
        if (!context) {
            return std::shared_ptr<TKImage>();
        }
        const auto plate =
            TKBezierPath::bezierPathWithRoundedRectCornerRadius(KSIconImageVisibleBoundsForFormat(kFormat), cornerRadius());
        context->setFillColor(TKColor(0, 1));
        context->setBlendMode(TKBlendMode::Copy);
        context->setAlpha(1);
        context->addPath(*plate);
        context->fillPath();
        context->setBlendMode(TKBlendMode::Normal);
        context->setAlpha(0.75);
        context->addPath(*plate);
        context->fillPath();
        return context->makeImage();
    }();
    return overlay;
}

void KSFolderIconImageView::prepareForReuse() {
    // A view whose subviews were never made has nothing to reset, and the setters below would make
    // them just for that.
    if (_backgroundView) {
        scrollToTopOfFirstPageAnimated(false);
        setBackgroundAndIconGridImageAlpha(1);
        setBackgroundScale(1);
    }
    // Dropped so that the next icon doesn't inherit the scrolled rows, which updateImageAnimated
    // takes over by page number.
    _pageElements.clear();
    _currentPageIndex = 0;
    _setupGridViewsInDefaultConfiguration();
    KSIconImageView::prepareForReuse();
}
