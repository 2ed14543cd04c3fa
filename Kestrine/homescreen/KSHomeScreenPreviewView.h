#pragma once

#include "homescreen/KSFolderViewDelegate.h"

#include "toolkit/TKView.h"

#include <memory>

class KSFakeStatusBarView;
class KSIconController;
class KSIconViewMap;
class KSRootFolderView;
class KSWallpaperController;
class TKImageView;

// A still picture of the home screen for the wallpaper settings: the home
// wallpaper's thumbnail and, with an icon controller, a root folder view of
// its own over the icon model's first page and dock, with icon views of its
// own, under a status bar with the snapshot look. Main thread only.
class KSHomeScreenPreviewView final : public TKView, public KSFolderViewDelegate {
public:
    // Built and laid out for `frame`.
    static std::shared_ptr<KSHomeScreenPreviewView> withFrame(const Rect& frame, const std::shared_ptr<KSIconController>& iconController,
                            const std::shared_ptr<KSWallpaperController>& wallpaperController);
    // Use withFrame: it builds the preview.
    explicit KSHomeScreenPreviewView(const Rect& frame) : TKView(frame) {}
    // Its icon views go with it.
    ~KSHomeScreenPreviewView() override;

    const std::shared_ptr<TKImageView>& wallpaperView() const { return _wallpaperView; }
    const std::shared_ptr<KSRootFolderView>& folderContent() const { return _folderContent; }
    const std::shared_ptr<KSFakeStatusBarView>& statusBar() const { return _statusBar; }

    void layoutSubviews() override;

    // KSFolderViewDelegate: the pages are the home screen's; nothing else is answered.
    KSIconListViewClass iconListViewClassForFolderView(KSFolderView&) override;

private:
    // Below the status bar.
    Rect _folderContentFrame() const;
    void _build(const Rect& frame, const std::shared_ptr<KSIconController>& iconController,
                            const std::shared_ptr<KSWallpaperController>& wallpaperController);

    std::shared_ptr<TKImageView> _wallpaperView;
    std::shared_ptr<KSIconViewMap> _viewMap;
    std::shared_ptr<KSRootFolderView> _folderContent;
    std::shared_ptr<KSFakeStatusBarView> _statusBar;
};
