#include "switcher/KSSwitcherAppViewWrapperPageContentView.h"

#include "applications/KSApplication.h"
#include "backlight/KSOrientationTransformWrapperView.h"
#include "scenes/KSAppView.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSSceneLayoutCoordinateSpace.h"
#include "scenes/KSSceneLayoutViewController.h"

#include "foundation/InternalInconsistencyException.h"

std::shared_ptr<KSSwitcherAppViewWrapperPageContentView>
KSSwitcherAppViewWrapperPageContentView::withFrame(const Rect& frame, std::shared_ptr<KSAppView> appView,
                                                   std::shared_ptr<const KSDisplayItem> displayItem,
                                                   std::shared_ptr<KSLayoutState> layoutState) {
    auto view = std::make_shared<KSSwitcherAppViewWrapperPageContentView>(
        frame, std::move(appView), std::move(displayItem), std::move(layoutState));
    view->_install();
    return view;
}

KSSwitcherAppViewWrapperPageContentView::KSSwitcherAppViewWrapperPageContentView(
    const Rect& frame, std::shared_ptr<KSAppView> appView, std::shared_ptr<const KSDisplayItem> displayItem,
    std::shared_ptr<KSLayoutState> layoutState)
    : KSSwitcherWallpaperPageContentView(frame), _appView(std::move(appView)),
      _displayItem(std::move(displayItem)), _layoutState(std::move(layoutState)) {
    KS_PARAMETER_ASSERT(_appView);
    KS_PARAMETER_ASSERT(_displayItem);
    KS_PARAMETER_ASSERT(_layoutState);
}

void KSSwitcherAppViewWrapperPageContentView::_install() {
    setClipsToBounds(true);
    _appTransformView = std::make_shared<KSOrientationTransformWrapperView>(bounds());
    _appTransformView->addContentView(_appView);
    addSubview(_appTransformView);
    setNeedsLayout();
    // A translucent application shows its own wallpaper; a pinned pair stands on the dark one.
    const auto& application = _appView->application();
    if (application && application->isTranslucent()) {
        setWallpaperStyle(application->wallpaperStyle());
    } else if (KSLayoutStateHasPinnedSideApplication(_layoutState)) {
        setWallpaperStyle(KSWallpaperStylePinnedSideApplications);
    }
}

void KSSwitcherAppViewWrapperPageContentView::setOrientation(TKInterfaceOrientation orientation) {
    KSSwitcherWallpaperPageContentView::setOrientation(orientation);
    const auto applicationOrientation =
        _appView->orientation() == TKInterfaceOrientation::Unknown ? orientation : _appView->orientation();
    _appTransformView->setContainerOrientation(orientation);
    _appTransformView->setContentOrientation(applicationOrientation);
    setDesiredWallpaperOrientation(applicationOrientation);
    setNeedsLayout();
}

void KSSwitcherAppViewWrapperPageContentView::invalidate() {
    _appView->invalidate();
}

void KSSwitcherAppViewWrapperPageContentView::layoutSubviews() {
    KSSwitcherWallpaperPageContentView::layoutSubviews();
    const auto layout = KSSceneLayoutViewController::mainDisplayLayoutViewController();
    const auto primary = _layoutState->elementWithRole(KSLayoutRole::Primary);
    if (!layout || !primary || !primary->identifier()) {
        _appTransformView->setFrame(bounds());
        return;
    }
    const Rect reference =
        layout->referenceFrameForIdentifierInLayoutState(*primary->identifier(), _layoutState);
    const auto portrait = layout->coordinateSpaceForInterfaceOrientation(TKInterfaceOrientation::Portrait);
    const auto own = layout->coordinateSpaceForInterfaceOrientation(
        orientation() == TKInterfaceOrientation::Unknown ? TKInterfaceOrientation::Portrait : orientation());
    Rect frame = portrait->convertRectToCoordinateSpace(reference, own.get());
    // The card shows the application's bottom when it is shorter than the application.
    frame.origin.y = bounds().height() - frame.height();
    _appTransformView->setFrame(frame);
}
