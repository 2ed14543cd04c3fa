/*
 * Builds the page for one suggested application and keeps its still picture turned correctly as
 * the page's orientation changes. The factory constructs the view and then fills it once. The
 * application view, its wrapper and the resulting orientation are set together in that step or not
 * at all, so the later methods check for null or Unknown. Orientation changes go to the wrapper
 * and the wallpaper, while layout only resizes the wrapper.
 */
#include "switcher/KSSwitcherAppSuggestionSlideUpView.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSBestAppSuggestion.h"
#include "backlight/KSOrientationLockManager.h"
#include "base/KSShellServices.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSOrientationTransformWrapperView.h"
#include "scenes/KSSceneLayoutViewController.h"

#include "graphics/InterfaceOrientation.h"

namespace {

// The static content comes up at once, without hosting the live scene.
constexpr std::uint64_t kStaticContentOptions = 32;

} // namespace

std::shared_ptr<KSSwitcherAppSuggestionSlideUpView>
KSSwitcherAppSuggestionSlideUpView::withFrameAppSuggestion(const Rect& frame,
                                                          std::shared_ptr<const KSBestAppSuggestion> appSuggestion) {
    auto view = std::make_shared<KSSwitcherAppSuggestionSlideUpView>(frame, std::move(appSuggestion));
    // The constructor only stores the suggestion and turns clipping on. A view made without this
    // call has no application view and no wallpaper style chosen here.
    view->_configureContentView();
    return view;
}

KSSwitcherAppSuggestionSlideUpView::KSSwitcherAppSuggestionSlideUpView(
    const Rect& frame, std::shared_ptr<const KSBestAppSuggestion> appSuggestion)
    : KSSwitcherWallpaperPageContentView(frame), _appSuggestion(std::move(appSuggestion)) {
    setClipsToBounds(true);
}

void KSSwitcherAppSuggestionSlideUpView::_configureContentView() {
    const auto applications = KSShellServices::current().applications().applicationControllerIfExists();
    const auto application = _appSuggestion && applications
                                 ? applications->applicationWithBundleIdentifier(_appSuggestion->bundleIdentifier())
                                 : nullptr;
    const auto layout = KSSceneLayoutViewController::mainDisplayLayoutViewController();
    // A null suggestion, a missing application controller, an unknown bundle identifier or a
    // missing layout controller all end here, leaving _appView null and _resultingOrientation
    // Unknown.
    if (!application || !layout) {
        setWallpaperStyle(kNotInstalledWallpaperStyle);
        return;
    }
    const auto& state = layout->layoutState();
    const TKInterfaceOrientation layoutOrientation =
        state ? state->interfaceOrientation() : TKInterfaceOrientation::Portrait;
    // The application is drawn in portrait space: the page's size, turned upright.
    Size referenceSize = bounds().size;
    // The swap follows the display's orientation, not the lock's: a landscape page of 1024 by 768
    // gives a reference size of 768 by 1024.
    if (TKInterfaceOrientationIsLandscape(layoutOrientation))
        std::swap(referenceSize.width, referenceSize.height);
    const auto locks = KSShellServices::current().backlight().orientationLockManagerIfExists();
    // A user lock wins over the display. With the display in landscape and the lock on portrait,
    // the application is made in portrait and the wrapper reconciles the two.
    _resultingOrientation = locks && locks->isUserLocked() ? locks->userLockOrientation() : layoutOrientation;
    _appView = KSAppView::make(application, referenceSize, _resultingOrientation, layout->display(), this);
    _appView->setDisplayModeOptionsWithAnimationFactoryCompletion(KSAppViewDisplayMode::StaticContent,
                                                                 kStaticContentOptions, nullptr, nullptr);
    _appViewLayoutWrapper = std::make_shared<KSOrientationTransformWrapperView>(bounds());
    _appViewLayoutWrapper->addContentView(_appView);
    addSubview(_appViewLayoutWrapper);
    setWallpaperStyle(application->wallpaperStyle());
}

void KSSwitcherAppSuggestionSlideUpView::setOrientation(TKInterfaceOrientation orientation) {
    KSSwitcherWallpaperPageContentView::setOrientation(orientation);
    // The content keeps the orientation it was made in, whatever the page turns to. Only a page
    // without an application follows the page's own orientation.
    const TKInterfaceOrientation content =
        _resultingOrientation != TKInterfaceOrientation::Unknown ? _resultingOrientation : orientation;
    if (_appViewLayoutWrapper) {
        _appViewLayoutWrapper->setContainerOrientation(orientation);
        _appViewLayoutWrapper->setContentOrientation(content);
    }
    setDesiredWallpaperOrientation(content);
    setNeedsLayout();
}

void KSSwitcherAppSuggestionSlideUpView::layoutSubviews() {
    if (_appViewLayoutWrapper)
        _appViewLayoutWrapper->setFrame(bounds());
    KSSwitcherWallpaperPageContentView::layoutSubviews();
}

void KSSwitcherAppSuggestionSlideUpView::invalidate() {
    // The application view was handed a plain pointer to this view as its host requester, so it is
    // invalidated first, before the base.
    if (_appView)
        _appView->invalidate();
    KSSwitcherWallpaperPageContentView::invalidate();
}
