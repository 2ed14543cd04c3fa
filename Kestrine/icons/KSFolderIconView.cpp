#include "icons/KSFolderIconView.h"

#include "base/KSDeviceClass.h"
#include "icons/KSFolderIconCrossfadeSource.h"
#include "icons/KSFolderIconImageView.h"
#include "icons/KSIconGridImage.h"
#include "icons/KSIconImageView.h"

std::size_t KSFolderIconView::visibleMiniIconRows() {
    return KSDeviceIsTablet() ? 4 : 3;
}

std::size_t KSFolderIconView::visibleMiniIconCount() {
    return visibleMiniIconRows() * KSIconGridImage::columns();
}

Rect KSFolderIconView::visibleImageRelativeFrameForMiniIconAtIndex(std::size_t index) const {
    const std::size_t count = visibleMiniIconCount();
    if (index >= count)
        return {};
    const Size grid = KSIconGridImage::sizeForNumberOfRows(visibleMiniIconRows());
    const Size visible = iconImageVisibleSize();
    Rect cell = KSIconGridImage::rectAtIndexMaxCount(index, count);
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

void KSFolderIconView::prepareToCrossfadeWithFloatyFolderView(
    const std::shared_ptr<KSFolderIconCrossfadeSource>& folderView, bool allowFolderInteraction) {
    if (!folderView)
        return;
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
    if (box.width > 0 && box.height > 0) {
        _crossfadeScalingView->setTransform(
            AffineTransform::makeScale(visible.width / box.width, visible.height / box.height));
    }
    setFloatyFolderCrossfadeFraction(0);
    setNeedsLayout();
    layoutIfNeeded();
}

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
    setFloatyFolderCrossfadeFraction(0);
    _crossfadeFolderView->setBackgroundAlpha(1);
    _crossfadeScalingView->setTransform(AffineTransform());
    _crossfadeFolderView->returnScalingView();
    _crossfadeFolderView = nullptr;
    _crossfadeScalingView = nullptr;
    setUserInteractionEnabled(true);
    setAllowJitter(true);
}

void KSFolderIconView::layoutSubviews() {
    KSIconView::layoutSubviews();
    if (_crossfadeScalingView)
        _crossfadeScalingView->setCenter(iconImageCenter());
}

void KSFolderIconView::prepareForReuse() {
    cleanupAfterFloatyFolderCrossfade();
    KSIconView::prepareForReuse();
}
