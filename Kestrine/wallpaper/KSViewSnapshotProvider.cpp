/*
 * Hosts the view in a temporary window, renders it, hands over the image and takes the window down
 * again. The synchronous path flushes pending layer changes and renders inside the call; the other
 * one renders from a commit handler.
 */
#include "wallpaper/KSViewSnapshotProvider.h"

#include "base/KSMainScreenMetrics.h"
#include "base/KSViewSnapshotting.h"

#include "graphics/TKImage.h"
#include "toolkit/TKLayerTransaction.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"

std::shared_ptr<TKImage> KSViewSnapshotProvider::snapshot() {
    std::shared_ptr<TKImage> image;
    // Capturing the local by reference works because false makes the block run before this call
    // returns. Without a view the image stays null.
    snapshotAsynchronouslyWithImageBlock(false, [&image](std::shared_ptr<TKImage> drawn) { image = std::move(drawn); });
    return image;
}

void KSViewSnapshotProvider::snapshotWithImageBlock(const ImageBlock& block) {
    snapshotAsynchronouslyWithImageBlock(true, block);
}

void KSViewSnapshotProvider::snapshotAsynchronouslyWithImageBlock(bool asynchronously, const ImageBlock& block) {
    if (!block || !_view) return;
    auto window = KSSnapshotWindow::withScreenDebugName(TKScreen::mainScreen(), "Snapshot");
    window->setFrame(KSMainScreenBoundsForOrientation(TKInterfaceOrientation::Portrait));
    window->setWindowLevel(TKWindowLevelNormal - 4);
    window->setHidden(false);
    window->addSubview(_view);
    // The window lives, shown, until the render step has run; then it and the
    // view are let go.
    const auto render = [view = _view, window, block, completion = _completionBlock] {
        // Rendering comes first, while the view is still in the shown window.
        block(ks_snapshotImage(view));
        if (completion) completion();
        view->removeFromSuperview();
        window->setHidden(true);
    };
    if (asynchronously) {
        TKLayerTransaction::addCommitHandler(render);
        return;
    }
    TKLayerTransaction::flush();
    render();
}
