/*
 * Stretches whichever of the three layers are set over the container's whole bounds at each
 * layout.
 */
#include "multitasking/KSAppResizingBlurContainerView.h"

#include "wallpaper/KSWallpaperEffectView.h"

#include "toolkit/TKBackdropView.h"

void KSAppResizingBlurContainerView::layoutSubviews() {
    TKView::layoutSubviews();
    const Rect bounds = this->bounds();
    for (const std::shared_ptr<TKView>& view :
         {std::static_pointer_cast<TKView>(_wallpaperEffectView), _appSnapshotView,
          std::static_pointer_cast<TKView>(_blurView)}) {
        // Wallpaper and picture are optional, so an unset layer is skipped.
        if (view) {
            view->setFrame(bounds);
        }
    }
}
