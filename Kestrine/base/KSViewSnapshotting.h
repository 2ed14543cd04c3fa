#pragma once

#include <functional>
#include <memory>
#include <vector>

class DispatchQueue;
class TKImage;
class TKView;
class TKWindow;

// Renders `view`'s layer at the main screen's scale and hands `completion`,
// on the main queue, a new plain view of the view's bounds whose layer shows
// that picture (scaled to fill). The layer tree is drawn on the main thread,
// as it stands at the call; the image is made on `queue`. A view outside a
// window gives a view with no picture. Main thread only.
void ks_generateSnapshotViewAsynchronouslyOnQueueCompletionHandler(
    const std::shared_ptr<TKView>& view, const std::shared_ptr<DispatchQueue>& queue,
    std::function<void(std::shared_ptr<TKView>)> completion);

// The view's layer drawn now, as it stands, at the main screen's scale; none
// for a view outside a window. Main thread only.
std::shared_ptr<TKImage> ks_snapshotImage(const std::shared_ptr<TKView>& view);

// A new plain view of the main screen's bounds showing what the screen shows
// now, without the windows in `excluded`, drawn at once (pending changes are
// not waited for). Main thread only.
std::shared_ptr<TKView> ks_mainScreenSnapshotView(const std::vector<std::shared_ptr<TKWindow>>& excluded = {});

// ks_mainScreenSnapshotView of the whole screen taken while the shell reports
// portrait, so that it is framed for portrait whatever the orientation.
std::shared_ptr<TKView> ks_snapshotViewImmediatelyFramedForPortrait();
