#pragma once

#include "base/KSSecureWindow.h"
#include "foundation/Object.h"

#include <functional>
#include <memory>

class TKImage;
class TKView;

// The off-screen window a view is drawn in for a snapshot: below the
// wallpaper, so it never shows. It reports itself secure.
class KSSnapshotWindow final : public KSWindowSubclass<KSSnapshotWindow, KSSecureWindow> {};

// Renders a view into an image by putting it in a snapshot window of the
// main screen's portrait bounds. Main thread only.
class KSViewSnapshotProvider final : public Object {
public:
    using ImageBlock = std::function<void(std::shared_ptr<TKImage> image)>;

    explicit KSViewSnapshotProvider(std::shared_ptr<TKView> view) : _view(std::move(view)) {}

    const std::shared_ptr<TKView>& view() const { return _view; }
    // Runs after each snapshot, once the image block has had the image.
    const std::function<void()>& completionBlock() const { return _completionBlock; }
    void setCompletionBlock(std::function<void()> block) { _completionBlock = std::move(block); }

    // Draws at once and answers the image.
    std::shared_ptr<TKImage> snapshot();
    // Draws once the current drawing transaction has been committed.
    void snapshotWithImageBlock(const ImageBlock& block);
    // Nothing happens without a block or without a view.
    void snapshotAsynchronouslyWithImageBlock(bool asynchronously, const ImageBlock& block);

private:
    std::shared_ptr<TKView> _view;
    std::function<void()> _completionBlock;
};
