/*
 * Drives the icon of a folder: paging, mini icon geometry, alphas and drop glow go to the folder
 * image view, which is looked up afresh on each call. While the image view is absent or of another
 * type, setters do nothing and getters return zero, an empty rect or null. The other half is a
 * crossfade with a folder view, whose scaling view is borrowed and placed inside this icon. The
 * two crossfade pointers are set and cleared together and mark a crossfade in progress. Its calls
 * run in order: prepare, any number of fraction changes, then cleanup, which reuse also triggers.
 */
#include "icons/KSFolderIconView.h"

#include "base/KSDeviceClass.h"
#include "icons/KSFolder.h"
#include "icons/KSFolderIcon.h"
#include "icons/KSFolderIconBackgroundView.h"
#include "icons/KSFolderIconCrossfadeSource.h"
#include "icons/KSFolderIconImageView.h"
#include "icons/KSIconGridImage.h"
#include "icons/KSIconImageView.h"

#include "toolkit/TKLayer.h"

#include <stdexcept>

std::size_t KSFolderIconView::visibleMiniIconRows() {
    return KSDeviceIsTablet() ? 4 : 3;
}

std::size_t KSFolderIconView::visibleMiniIconCount() {
    return visibleMiniIconRows() * KSIconGridImage::columns();
}

// The index counts from the first cell of the window, not of the page, so the result does not
// depend on scrolling. An index at or past the window's cell count gives an empty rect.
Rect KSFolderIconView::visibleImageRelativeFrameForMiniIconAtIndex(std::size_t index) const {
    const std::size_t count = visibleMiniIconCount();
    if (index >= count)
        return {};
    const Size grid = KSIconGridImage::sizeForNumberOfRows(visibleMiniIconRows());
    const Size visible = iconImageVisibleSize();
    Rect cell = KSIconGridImage::rectAtIndexMaxCount(index, count);
    // Centres the grid in the visible image: a grid 50 wide in an image 60 wide shifts each cell
    // right by 5.
    cell.origin.x += (visible.width - grid.width) / 2;
    cell.origin.y += (visible.height - grid.height) / 2;
    return cell;
}

void KSFolderIconView::_updateAdaptiveColors() {
    KSIconView::_updateAdaptiveColors();
    if (const auto image = std::dynamic_pointer_cast<KSFolderIconImageView>(_iconImageView())) {
        image->setWallpaperRelativeCenter(wallpaperRelativeImageCenter());
    }
}

// Borrows the folder's scaling view and starts at fraction 0, with the icon fully shown. A null
// folder view returns before the cleanup, so a crossfade already in progress carries on.
void KSFolderIconView::prepareToCrossfadeWithFloatyFolderView(
    const std::shared_ptr<KSFolderIconCrossfadeSource>& folderView, bool allowFolderInteraction) {
    if (!folderView)
        return;
    // Must come first: it returns a view borrowed earlier, and it turns jitter and interaction
    // back on, which would undo the next two settings.
    cleanupAfterFloatyFolderCrossfade();
    setAllowJitter(false);
    setUserInteractionEnabled(allowFolderInteraction);
    _crossfadeFolderView = folderView;
    _crossfadeScalingView = folderView->borrowScalingView();
    if (const auto& image = _iconImageView()) {
        insertSubviewAboveSubview(_crossfadeScalingView, image);
    } else {
        addSubview(_crossfadeScalingView);
    }
    const Size box = _crossfadeScalingView->bounds().size;
    const Size visible = iconImageVisibleSize();
    // Guards the divisions below. Width and height scale separately: a 300 by 400 box over a 60 by
    // 60 image gets 0.2 and 0.15.
    if (box.width > 0 && box.height > 0) {
        _crossfadeScalingView->setTransform(
            AffineTransform::makeScale(visible.width / box.width, visible.height / box.height));
    }
    // Works only once _crossfadeFolderView is set, as the setter returns early without it.
    setFloatyFolderCrossfadeFraction(0);
    // The borrowed view gets its centre in layoutSubviews, so layout is requested here and not
    // left for later.
    setNeedsLayout();
    layoutIfNeeded();
}

// Fraction 0 shows the icon and 1 the folder's background; at 0.25 the icon image, accessory and
// label have alpha 0.75 and the background 0.25. The value is not clamped, so callers keep it
// between 0 and 1.
void KSFolderIconView::setFloatyFolderCrossfadeFraction(double fraction) {
    if (!_crossfadeFolderView)
        return;
    setIconImageAlpha(1 - fraction);
    _crossfadeFolderView->setBackgroundAlpha(fraction);
    setIconAccessoryAlpha(1 - fraction);
    setIconLabelAlpha(1 - fraction);
}

void KSFolderIconView::cleanupAfterFloatyFolderCrossfade() {
    if (!_crossfadeFolderView)
        return;
    // Restores the icon's alphas but also hides the folder's background, hence the reset to 1 that
    // follows. Both need the pointer that is cleared further down.
    setFloatyFolderCrossfadeFraction(0);
    _crossfadeFolderView->setBackgroundAlpha(1);
    // Undoes the scale before the view goes back, so that the folder does not receive it shrunk to
    // icon size.
    _crossfadeScalingView->setTransform(AffineTransform());
    _crossfadeFolderView->returnScalingView();
    _crossfadeFolderView = nullptr;
    _crossfadeScalingView = nullptr;
    // Interaction and jitter are switched on unconditionally; their values from before the
    // crossfade are not remembered.
    setUserInteractionEnabled(true);
    setAllowJitter(true);
}

// Moves only the centre of the borrowed view, so the scale set when the crossfade was prepared is
// kept.
void KSFolderIconView::layoutSubviews() {
    KSIconView::layoutSubviews();
    if (_crossfadeScalingView)
        _crossfadeScalingView->setCenter(iconImageCenter());
}

void KSFolderIconView::prepareForReuse() {
    // Hands the borrowed view back before the base class resets the icon, so a reused view never
    // carries over another folder's crossfade.
    cleanupAfterFloatyFolderCrossfade();
    KSIconView::prepareForReuse();
}

// Null passes, which lets a view be without an icon; an icon of another kind throws.
void KSFolderIconView::_checkIconKind(const std::shared_ptr<KSIcon>& icon) const {
    if (icon && !icon->isKindOf<KSFolderIcon>()) {
        throw std::invalid_argument("KSFolderIconView's icon must be an KSFolderIcon");
    }
}

std::shared_ptr<KSFolderIcon> KSFolderIconView::folderIcon() const {
    return std::dynamic_pointer_cast<KSFolderIcon>(icon());
}

std::shared_ptr<KSFolder> KSFolderIconView::folder() const {
    const auto folderIcon = this->folderIcon();
    return folderIcon ? folderIcon->folder() : nullptr;
}

std::string KSFolderIconView::description() const {
    const auto folder = this->folder();
    return KSIconView::description() + " Folder: " + (folder ? folder->description() : std::string("(null)"));
}

std::shared_ptr<KSFolderIconImageView> KSFolderIconView::_folderIconImageView() const {
    return std::dynamic_pointer_cast<KSFolderIconImageView>(_iconImageView());
}

std::shared_ptr<TKView> KSFolderIconView::iconBackgroundView() const {
    const auto image = _folderIconImageView();
    return image ? image->backgroundView() : nullptr;
}

// Zero can mean the first page or no folder image view.
std::size_t KSFolderIconView::visibleMiniIconListIndex() const {
    const auto image = _folderIconImageView();
    return image ? image->visibleMiniIconListIndex() : 0;
}

std::size_t KSFolderIconView::firstVisibleMiniIconIndex() const {
    const auto image = _folderIconImageView();
    return image ? image->firstVisibleMiniIconIndex() : 0;
}

std::size_t KSFolderIconView::centerVisibleMiniIconIndex() const {
    const auto image = _folderIconImageView();
    return image ? image->centerVisibleMiniIconIndex() : 0;
}

std::size_t KSFolderIconView::lastVisibleMiniIconIndex() const {
    const auto image = _folderIconImageView();
    return image ? image->lastVisibleMiniIconIndex() : 0;
}

// The image view answers in its own coordinates; the rect is converted to this view's.
Rect KSFolderIconView::frameForMiniIconAtIndex(std::size_t index) const {
    const auto image = _folderIconImageView();
    if (!image) {
        return {};
    }
    return image->convertRectToView(image->frameForMiniIconAtIndex(index), std::const_pointer_cast<TKView>(
                                                                               sharedFromThis<const TKView>()));
}

void KSFolderIconView::scrollToTopOfFirstPageAnimated(bool animated) {
    if (const auto image = _folderIconImageView()) image->scrollToTopOfFirstPageAnimated(animated);
}

void KSFolderIconView::scrollToFirstGapAnimated(bool animated) {
    if (const auto image = _folderIconImageView()) image->scrollToFirstGapAnimated(animated);
}

void KSFolderIconView::scrollToTopOfPageAnimated(std::size_t page, bool animated) {
    if (const auto image = _folderIconImageView()) image->scrollToTopOfPageAnimated(page, animated);
}

void KSFolderIconView::scrollToGapOrTopIfFullOfPageAnimated(std::size_t page, bool animated) {
    if (const auto image = _folderIconImageView()) image->scrollToGapOrTopIfFullOfPageAnimated(page, animated);
}

void KSFolderIconView::setIconGridImageAlpha(double alpha) {
    if (const auto image = _folderIconImageView()) image->setIconGridImageAlpha(alpha);
}

void KSFolderIconView::setBackgroundAndIconGridImageAlpha(double alpha) {
    if (const auto image = _folderIconImageView()) image->setBackgroundAndIconGridImageAlpha(alpha);
}

void KSFolderIconView::setSuppressesBlurryBackgroundChanges(bool suppresses) {
    if (const auto image = _folderIconImageView()) image->setSuppressesBlurryBackgroundChanges(suppresses);
}

void KSFolderIconView::setShouldRasterizeImageView(bool rasterize) {
    if (const auto image = _folderIconImageView()) image->layer()->setShouldRasterize(rasterize);
}

void KSFolderIconView::matchBackgroundWallpaperCenterToFolderIconView(const KSFolderIconView& other) {
    setWallpaperRelativeImageCenter(other.wallpaperRelativeImageCenter());
}

// Sibling order decides what overlaps, so going to the back keeps the plate that showDropGlow
// rescales beneath neighbouring views. Without a superview there is nothing to reorder.
void KSFolderIconView::prepareDropGlow() {
    if (const auto parent = superview()) {
        parent->sendSubviewToBack(sharedFromThis<TKView>());
    }
}

void KSFolderIconView::showDropGlow(bool show) {
    if (const auto image = _folderIconImageView()) image->setBackgroundScale(show ? kDropGlowBackgroundScale : 1);
}

void KSFolderIconView::removeDropGlow() {
    if (const auto image = _folderIconImageView()) image->setBackgroundScale(1);
}

// Editing brings the first free slot into view; leaving it returns to the top of the first page,
// whichever page was showing.
void KSFolderIconView::_applyEditingStateAnimated(bool animated) {
    KSIconView::_applyEditingStateAnimated(animated);
    if (isEditing()) {
        scrollToFirstGapAnimated(animated);
    } else {
        scrollToTopOfFirstPageAnimated(animated);
    }
}
