/*
 * Assembles a static home screen from three stacked subviews: the wallpaper thumbnail at the back,
 * a root folder view when the icon model has a root folder, and a fake status bar in front. The
 * factory makes the object and then runs the build step, which adds the layers in that order and
 * gives the icons and the bar the same legibility settings. Later layout passes work the frames
 * out again from the current bounds, with the folder area starting where the status bar ends.
 */
#include "homescreen/KSHomeScreenPreviewView.h"
#include "homescreen/KSHomeScreenIconViewMapDelegate.h"

#include "homescreen/KSIconController.h"
#include "homescreen/KSIconListView.h"
#include "homescreen/KSIconPageIndicatorImageSetCache.h"
#include "homescreen/KSRootIconListView.h"
#include "homescreen/KSRootFolderController.h"
#include "homescreen/KSRootFolderView.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconViewMap.h"
#include "statusbar/KSFakeStatusBarView.h"
#include "wallpaper/KSWallpaperController.h"

#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStatusBarStyleRequest.h"

#include <algorithm>

namespace {

// Without the home screen's own legibility settings: those of a light background.
constexpr std::int64_t kFallbackLegibilityStyle = 2;
constexpr std::int64_t kPreviewStatusBarStyle = 0;
constexpr std::int64_t kFirstIconPage = 0;

// The height follows the application's current status bar style, not the preview's own style
// request, and is asked for again on each call, so two layout passes can differ.
double statusBarHeight() {
    return TKStatusBar::heightForStyleOrientation(TKStatusBar::applicationStatusBar().style(),
                                                  TKInterfaceOrientation::Portrait);
}

} // namespace

std::shared_ptr<KSHomeScreenPreviewView>
KSHomeScreenPreviewView::withFrame(const Rect& frame, const std::shared_ptr<KSIconController>& iconController,
                                   const std::shared_ptr<KSWallpaperController>& wallpaperController) {
    // Two steps are needed because _build calls sharedFromThis, which works only once a shared_ptr
    // owns the object; the constructor could not do this work.
    auto view = std::make_shared<KSHomeScreenPreviewView>(frame);
    view->_build(frame, iconController, wallpaperController);
    return view;
}

void KSHomeScreenPreviewView::_build(const Rect& frame, const std::shared_ptr<KSIconController>& iconController,
                                     const std::shared_ptr<KSWallpaperController>& wallpaperController) {
    // The conditional yields a temporary, and binding it to a const reference keeps it alive until
    // the function ends.
    const auto& root = iconController ? iconController->_rootFolderController() : nullptr;
    std::shared_ptr<const TKLegibilitySettings> legibility = root ? root->legibilitySettings() : nullptr;
    // From here on legibility is never null, so the status bar code below uses it without a check.
    if (!legibility) legibility = std::make_shared<const TKLegibilitySettings>(kFallbackLegibilityStyle, nullptr);

    // Unlike iconController, wallpaperController is required: it is dereferenced unchecked. Only
    // the configuration and its thumbnail may be absent, and then the image view is still made,
    // without an image.
    const auto configuration =
        wallpaperController->wallpaperConfigurationManager()->wallpaperConfigurationForVariant(KSWallpaperVariantHomeScreen);
    const auto thumbnail = configuration ? configuration->wallpaperThumbnailImage() : nullptr;
    _wallpaperView = std::make_shared<TKImageView>(thumbnail ? thumbnail->resizableImageWithCapInsets({}) : nullptr);
    _wallpaperView->setContentMode(TKViewContentMode::ScaleAspectFill);
    addSubview(_wallpaperView);

    const auto model = iconController ? iconController->model() : nullptr;
    if (model && model->rootFolder()) {
        _viewMap = KSIconViewMap::withIconModelScreenDelegateViewDelegate(
            model, TKScreen::mainScreen(), iconController->sharedPart(iconController->iconViewMapDelegate()), nullptr);
        _viewMap->setLegibilitySettings(legibility);
        _folderContent = std::make_shared<KSRootFolderView>(model->rootFolder(), TKInterfaceOrientation::Portrait, _viewMap);
        // The delegate is set before _setUpRootFolderView, so iconListViewClassForFolderView can
        // already answer if the set-up asks for the list view class.
        _folderContent->setDelegate(std::static_pointer_cast<KSFolderViewDelegate>(sharedFromThis<KSHomeScreenPreviewView>()));
        _folderContent->_setUpRootFolderView(true);
        _folderContent->setIconPageIndicatorImageSetCache(KSIconPageIndicatorImageSetCache::homescreenPageIndicatorImageSetCache());
        _folderContent->setLegibilitySettings(legibility);
        addSubview(_folderContent);
        // The frame comes before the page choice and the forced layout, so that layoutIfNeeded
        // works with the final size and not an empty one.
        _folderContent->setFrame(_folderContentFrame());
        _folderContent->setCurrentPageIndexAnimated(kFirstIconPage, false);
        _folderContent->resetIconListViews();
        _folderContent->layoutIfNeeded();
        // A still picture: the first page's icons are all shown at once.
        if (const auto page = _folderContent->currentIconListView()) {
            page->setPurged(false);
            page->showAllIcons();
            page->layoutIconsNow();
        }
    }

    // Made even when there is no icon content, and added last so that it lies over the wallpaper
    // and the folder view.
    _statusBar = std::make_shared<KSFakeStatusBarView>(Rect::make(0, 0, frame.size.width, statusBarHeight()), true);
    _statusBar->setOrientation(TKInterfaceOrientation::Portrait);
    _statusBar->setStyleRequest(std::make_shared<const TKStatusBarStyleRequest>(
        kPreviewStatusBarStyle, false, legibility->style(), legibility->primaryColor()));
    // The bar takes its style from the request, not its colour.
    _statusBar->setForegroundColor(legibility->primaryColor());
    _statusBar->setLegibilityStyle(legibility->style());
    _statusBar->setSnapshotOverridesWithTimeEnabled(true);
    addSubview(_statusBar);
}

KSHomeScreenPreviewView::~KSHomeScreenPreviewView() {
    // The folder view is shared through folderContent() and may outlive this object, so it is left
    // without a delegate; both members are tested because they exist only when there was a root
    // folder.
    if (_viewMap) _viewMap->invalidate();
    if (_folderContent) _folderContent->setDelegate(nullptr);
}

KSIconListViewClass KSHomeScreenPreviewView::iconListViewClassForFolderView(KSFolderView&) {
    return KSIconListViewClass::of<KSRootIconListView>();
}

// With a status bar height of 20 and bounds of 320 by 480, the result is (0, 20, 320, 460). If the
// bounds are only 10 high, the height is clamped to 0 instead of becoming -10.
Rect KSHomeScreenPreviewView::_folderContentFrame() const {
    const Rect area = bounds();
    const double top = statusBarHeight();
    return Rect::make(0, top, area.size.width, std::max(0.0, area.size.height - top));
}

// Relies on _build having made _wallpaperView. The other two are tested because the folder view is
// optional and the status bar is made last.
void KSHomeScreenPreviewView::layoutSubviews() {
    TKView::layoutSubviews();
    const Rect area = bounds();
    _wallpaperView->setFrame(area);
    if (_folderContent) _folderContent->setFrame(_folderContentFrame());
    if (_statusBar) _statusBar->setFrame(Rect::make(0, 0, area.size.width, statusBarHeight()));
}
