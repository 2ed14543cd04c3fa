#include "homescreen/KSHomeScreenPreviewView.h"

#include "homescreen/KSIconController.h"
#include "homescreen/KSIconListView.h"
#include "homescreen/KSRootFolderController.h"
#include "homescreen/KSRootFolderView.h"
#include "icons/KSIconModel.h"
#include "statusbar/KSFakeStatusBarView.h"
#include "wallpaper/KSWallpaperController.h"

#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStatusBarStyleRequest.h"

namespace {

constexpr std::int64_t kDarkBackgroundStyle = 1;
constexpr std::int64_t kFirstIconPage = 0;

double statusBarHeight() {
    return TKStatusBar::heightForStyleOrientation(TKStatusBar::applicationStatusBar().style(),
                                                  TKInterfaceOrientation::Portrait);
}

} // namespace

std::shared_ptr<KSHomeScreenPreviewView>
KSHomeScreenPreviewView::withFrame(const Rect& frame, const std::shared_ptr<KSIconController>& iconController,
                                   const std::shared_ptr<KSWallpaperController>& wallpaperController) {
    auto view = std::make_shared<KSHomeScreenPreviewView>(frame);
    view->_build(frame, iconController, wallpaperController);
    return view;
}

void KSHomeScreenPreviewView::_build(const Rect& frame, const std::shared_ptr<KSIconController>& iconController,
                                     const std::shared_ptr<KSWallpaperController>& wallpaperController) {
    const auto configuration =
        wallpaperController->wallpaperConfigurationManager()->wallpaperConfigurationForVariant(KSWallpaperVariantHomeScreen);
    const auto thumbnail = configuration ? configuration->wallpaperThumbnailImage() : nullptr;
    _wallpaperView = std::make_shared<TKImageView>(thumbnail);
    _wallpaperView->setContentMode(TKViewContentMode::ScaleAspectFill);
    addSubview(_wallpaperView);

    auto legibility = wallpaperController->legibilitySettingsForVariant(KSWallpaperVariantHomeScreen);
    if (!legibility) legibility = std::make_shared<const TKLegibilitySettings>(kDarkBackgroundStyle, nullptr);
    const auto model = iconController ? iconController->model() : nullptr;
    if (model && model->rootFolder()) {
        _viewMap = iconController->homescreenIconViewMap();
        _folderContent = std::make_shared<KSRootFolderView>(model->rootFolder(), TKInterfaceOrientation::Portrait, _viewMap);
        _folderContent->_setUpRootFolderView();
        _folderContent->setLegibilitySettings(legibility);
        addSubview(_folderContent);
        _folderContent->setFrame(bounds());
        _folderContent->resetIconListViews();
        _folderContent->layoutIfNeeded();
        _folderContent->setCurrentPageIndexAnimated(kFirstIconPage, false);
        // A still picture: the first page's icons are all shown at once.
        if (const auto page = _folderContent->currentIconListView()) {
            page->setPurged(false);
            page->showAllIcons();
            page->layoutIconsNow();
        }
    }

    _statusBar = std::make_shared<KSFakeStatusBarView>(Rect::make(0, 0, frame.size.width, statusBarHeight()));
    _statusBar->setOrientation(TKInterfaceOrientation::Portrait);
    _statusBar->setStyleRequest(std::make_shared<const TKStatusBarStyleRequest>(
        TKStatusBar::applicationStatusBar().style(), false, legibility->style(), legibility->primaryColor()));
    addSubview(_statusBar);
}

void KSHomeScreenPreviewView::layoutSubviews() {
    TKView::layoutSubviews();
    const Rect area = bounds();
    _wallpaperView->setFrame(area);
    if (_folderContent) _folderContent->setFrame(area);
    if (_statusBar) _statusBar->setFrame(Rect::make(0, 0, area.size.width, statusBarHeight()));
}
