#pragma once

#include "graphics/InterfaceOrientation.h"
#include "toolkit/TKView.h"

#include <memory>

class KSFolderView;
class KSIconLayoutOverrideStrategy;

// The view a folder view is placed in, together with the container of the
// folder open inside it. Main thread only.
class KSFolderContainerView : public TKView {
public:
    // Holding the folder view: use make.
    KSFolderContainerView(std::shared_ptr<KSFolderView> folderView, double statusBarHeight);
    static std::shared_ptr<KSFolderContainerView> make(std::shared_ptr<KSFolderView> folderView,
                                                       double statusBarHeight);

    const std::shared_ptr<KSFolderView>& folderView() const { return _folderView; }
    const std::shared_ptr<KSFolderContainerView>& childFolderContainerView() const { return _childFolderContainerView; }
    void setChildFolderContainerView(std::shared_ptr<KSFolderContainerView> child);
    const std::shared_ptr<TKView>& backgroundView() const { return _backgroundView; }
    // Stored only: the owner puts it into the hierarchy.
    void setBackgroundView(std::shared_ptr<TKView> view) { _backgroundView = std::move(view); }
    double statusBarHeight() const { return _statusBarHeight; }
    void setStatusBarHeight(double height);
    // A changed strategy re-frames the folder view by its insets (the old
    // strategy's undone first) and goes on to the folder view and the child
    // container.
    const std::shared_ptr<const KSIconLayoutOverrideStrategy>& iconLayoutOverrideStrategy() const {
        return _iconLayoutOverrideStrategy;
    }
    void setIconLayoutOverrideStrategy(std::shared_ptr<const KSIconLayoutOverrideStrategy> strategy);

    void layoutSubviews() override;

private:
    double _statusBarHeight;
    std::shared_ptr<KSFolderView> _folderView;
    std::shared_ptr<KSFolderContainerView> _childFolderContainerView;
    std::shared_ptr<TKView> _backgroundView;
    std::shared_ptr<const KSIconLayoutOverrideStrategy> _iconLayoutOverrideStrategy;
};

// The home screen's content view: the root folder's container, in the
// interface orientation the home screen is laid out for.
class KSIconContentView final : public KSFolderContainerView {
public:
    KSIconContentView(TKInterfaceOrientation orientation, double statusBarHeight)
        : KSFolderContainerView(nullptr, statusBarHeight), _orientation(orientation) {}

    TKInterfaceOrientation orientation() const { return _orientation; }
    // A turn between portrait and landscape lays the content out at once.
    void setOrientation(TKInterfaceOrientation orientation);
    // An icon view put here (a dragged icon, one flying between levels) stands in front.
    void didAddSubview(const std::shared_ptr<TKView>& subview) override;

private:
    TKInterfaceOrientation _orientation;
};
