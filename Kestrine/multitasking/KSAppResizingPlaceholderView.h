#pragma once

#include "toolkit/TKView.h"

#include <functional>
#include <memory>

class KSAppResizingBlurContainerView;
class KSAppView;
class KSSceneViewAppIconView;

// What stands in for an application's live content while the divider is
// dragged: a blurred picture of the application with its icon and name
// centred on it. The blur is live only until the first rendering, which
// replaces it with a flat picture of itself. Made with make(); main thread only.
class KSAppResizingPlaceholderView final : public TKView {
public:
    // `appView` nullptr: an empty placeholder of zero size.
    static std::shared_ptr<KSAppResizingPlaceholderView> make(const std::shared_ptr<KSAppView>& appView);
    // Use make.
    explicit KSAppResizingPlaceholderView(const Rect& frame) : TKView(frame) {}
    ~KSAppResizingPlaceholderView() override;

    const std::shared_ptr<KSSceneViewAppIconView>& appIconView() const { return _appIconView; }
    // The view moves here from wherever it was, fully opaque, on top.
    void setAppIconView(const std::shared_ptr<KSSceneViewAppIconView>& view);

    // Dropped once the blurred picture exists.
    const std::shared_ptr<KSAppResizingBlurContainerView>& blurContainerView() const { return _blurContainerView; }
    void setBlurContainerView(std::shared_ptr<KSAppResizingBlurContainerView> view) {
        _blurContainerView = std::move(view);
    }
    const std::shared_ptr<TKView>& blurredAppSnapshotView() const { return _blurredAppSnapshotView; }
    void setBlurredAppSnapshotView(std::shared_ptr<TKView> view) { _blurredAppSnapshotView = std::move(view); }
    bool isCreatingBlur() const { return _creatingBlur; }
    void setCreatingBlur(bool creating) { _creatingBlur = creating; }

    // Renders the blurred picture once, after the current layer transaction
    // commits, off the main thread. `completion` runs on the main queue; at
    // once when the picture exists, a rendering is already under way (the
    // caller does not wait for it) or there is nothing left to render.
    void generateBlurredAppSnapshotWithCompletionHandler(std::function<void()> completion);

    void layoutSubviews() override;

private:
    void _buildFromAppView(const std::shared_ptr<KSAppView>& appView);
    void _renderBlurWithCompletion(std::function<void()> completion);

    std::shared_ptr<KSSceneViewAppIconView> _appIconView;
    std::shared_ptr<KSAppResizingBlurContainerView> _blurContainerView;
    std::shared_ptr<TKView> _blurredAppSnapshotView;
    bool _creatingBlur = false;
};
