#pragma once

#include "icons/KSIconView.h"

#include <cstddef>
#include <memory>

class KSFolderIconCrossfadeSource;

// The icon view of a folder icon. While its folder opens or closes it holds
// the open folder's scaling view over its image, scaled down to the image,
// and cross-fades between the two; it also knows where each miniature icon
// of the folder's first page sits in its image. Main thread only.
class KSFolderIconView : public KSIconView {
public:
    using KSIconView::KSIconView;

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

private:
    std::shared_ptr<KSFolderIconCrossfadeSource> _crossfadeFolderView;
    std::shared_ptr<TKView> _crossfadeScalingView;
};
