#pragma once

#include "icons/KSIconView.h"

#include <cstddef>
#include <memory>
#include <string>

class KSFolder;
class KSFolderIcon;
class KSFolderIconCrossfadeSource;
class KSFolderIconImageView;

// The icon view of a folder icon: its image is the folder's grid of mini
// icons on the blurred plate, which scrolls to the first gap while editing
// and back to the top of the first page after. It takes taps while editing,
// is grabbed after 0.15 s wherever the finger is, and glows for a drop by
// growing its own plate. While its folder opens or closes it holds the open
// folder's scaling view over its image, scaled down to the image, and
// cross-fades between the two; it also knows where each miniature icon of
// the folder's first page sits in its image. Only folder icons are shown
// (another icon raises std::invalid_argument). Main thread only.
class KSFolderIconView : public KSIconView {
public:
    using KSIconView::KSIconView;

    static constexpr double kGrabDuration = 0.15;
    static constexpr double kDropGlowBackgroundScale = 1.2;

    // Folder icons show no label accessory (beta or recently updated dot).
    static bool canShowLabelAccessoryView() { return false; }
    bool _canShowLabelAccessoryViewOfClass() const override { return canShowLabelAccessoryView(); }

    std::shared_ptr<KSFolderIcon> folderIcon() const;
    std::shared_ptr<KSFolder> folder() const;
    // "<icon view's description> Folder: <folder's description>".
    std::string description() const override;
    // The plate under the mini icons, which is also the drop glow.
    std::shared_ptr<TKView> iconBackgroundView() const;

    // The image view's page of mini icons and the indices on it.
    std::size_t visibleMiniIconListIndex() const;
    std::size_t firstVisibleMiniIconIndex() const;
    std::size_t centerVisibleMiniIconIndex() const;
    std::size_t lastVisibleMiniIconIndex() const;
    // That mini icon's frame, in this view.
    Rect frameForMiniIconAtIndex(std::size_t index) const;
    void scrollToTopOfFirstPageAnimated(bool animated);
    void scrollToFirstGapAnimated(bool animated);
    void scrollToTopOfPageAnimated(std::size_t page, bool animated);
    void scrollToGapOrTopIfFullOfPageAnimated(std::size_t page, bool animated);
    void setIconGridImageAlpha(double alpha);
    void setBackgroundAndIconGridImageAlpha(double alpha);
    void setSuppressesBlurryBackgroundChanges(bool suppresses);
    void setShouldRasterizeImageView(bool rasterize);
    // Samples the wallpaper where the other folder icon view does.
    void matchBackgroundWallpaperCenterToFolderIconView(const KSFolderIconView& other);

    bool allowsTapWhileEditing() const override { return true; }
    double grabDurationForEvent(const std::shared_ptr<TKEvent>&) const override { return kGrabDuration; }
    // No glow view: the view goes to the back and its plate grows.
    void prepareDropGlow() override;
    void showDropGlow(bool show) override;
    void removeDropGlow() override;
    std::shared_ptr<TKView> dropGlow() const override { return iconBackgroundView(); }
    void _applyEditingStateAnimated(bool animated) override;

    // The visible rows of the miniature grid: 3, 4 on a tablet.
    static std::size_t visibleMiniIconRows();
    static std::size_t visibleMiniIconCount();
    // The miniature icon at that index of the page, relative to the origin
    // of the visible image; the zero rect beyond the visible grid.
    Rect visibleImageRelativeFrameForMiniIconAtIndex(std::size_t index) const;

    // Borrows the folder view's scaling view into the icon (jitter stops;
    // interaction only when allowed) at crossfade fraction 0.
    void prepareToCrossfadeWithFloatyFolderView(const std::shared_ptr<KSFolderIconCrossfadeSource>& folderView,
                                                bool allowFolderInteraction);
    // 0 the icon, 1 the folder's box: the icon's image, badge and label fade
    // out as the folder's background fades in.
    void setFloatyFolderCrossfadeFraction(double fraction);
    // Gives the scaling view back and shows the icon as before.
    void cleanupAfterFloatyFolderCrossfade();
    const std::shared_ptr<KSFolderIconCrossfadeSource>& crossfadeFolderView() const { return _crossfadeFolderView; }

    void layoutSubviews() override;
    void prepareForReuse() override;
    void _updateAdaptiveColors() override;

protected:
    void _checkIconKind(const std::shared_ptr<KSIcon>& icon) const override;

private:
    std::shared_ptr<KSFolderIconCrossfadeSource> _crossfadeFolderView;
    std::shared_ptr<TKView> _crossfadeScalingView;

    // The image view, always a folder icon image view.
    std::shared_ptr<KSFolderIconImageView> _folderIconImageView() const;
};
