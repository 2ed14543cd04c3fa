/*
 * Keeps an optional copy of the home-screen wallpaper behind a switcher page's content and holds
 * it in step with the page's corner radius, orientation and size. The copy consists of an effect
 * view inside an orientation wrapper; setWallpaperStyle creates both on demand and drops both for
 * the Hidden style. The other setters store their value first and touch the views only if these
 * exist, so values set while the wallpaper is hidden are picked up when it is created. A dismissal
 * into a layout with a pinned side application turns the existing copy black.
 */
#include "switcher/KSSwitcherWallpaperPageContentView.h"

#include "base/KSDeviceClass.h"
#include "homescreen/KSIconListView.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSMainDisplayLayoutState.h"
#include "scenes/KSOrientationTransformWrapperView.h"
#include "scenes/KSSideAppState.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKScreen.h"
#include "vistage/VGInterfaceOrientation.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperEffectView.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

// A null state, or one that is not a main display layout state, fails the cast and gives false.
bool KSLayoutStateHasPinnedSideApplication(const std::shared_ptr<KSLayoutState>& layoutState) {
    const auto mainLayout = std::dynamic_pointer_cast<KSMainDisplayLayoutState>(layoutState);
    return mainLayout && mainLayout->layoutContainsRole(KSLayoutRole::Side) &&
           mainLayout->sideAppPresentationStyle() == KSSideAppPresentationStyle::Pinned;
}

void KSSwitcherWallpaperPageContentView::setCornerRadius(double radius) {
    if (radius == _cornerRadius) {
        return;
    }
    // Stored even with no wallpaper: setWallpaperStyle hands it to the effect view it creates
    // later.
    _cornerRadius = radius;
    if (_wallpaperEffectView) {
        _wallpaperEffectView->layer()->setCornerRadius(radius);
    }
}

void KSSwitcherWallpaperPageContentView::setOrientation(TKInterfaceOrientation orientation) {
    if (orientation == _orientation) {
        return;
    }
    _orientation = orientation;
    _updateWallpaperOrientation();
}

void KSSwitcherWallpaperPageContentView::setDesiredWallpaperOrientation(TKInterfaceOrientation orientation) {
    if (orientation == _desiredWallpaperOrientation) {
        return;
    }
    _desiredWallpaperOrientation = orientation;
    _updateWallpaperOrientation();
}

void KSSwitcherWallpaperPageContentView::setWallpaperStyle(KSWallpaperStyle style) {
    if (style == _wallpaperStyle) {
        return;
    }
    _wallpaperStyle = style;
    if (style == KSWallpaperStyleHidden) {
        // Both views must go together: orientation and layout code test only the wrapper, while
        // viewDismissing tests only the effect view.
        _wallpaperEffectView.reset();
        if (_wallpaperWrapperView) {
            _wallpaperWrapperView->removeFromSuperview();
            _wallpaperWrapperView.reset();
        }
        return;
    }
    if (!_wallpaperEffectView) {
        _wallpaperEffectView = KSWallpaperEffectView::withWallpaperVariant(KSWallpaperVariantHomeScreen);
        _wallpaperEffectView->setFrame(TKScreen::mainScreen()->bounds());
        _wallpaperEffectView->setForcesOpaque(true);
        _wallpaperEffectView->setClipsToBounds(true);
        _wallpaperEffectView->layer()->setCornerRadius(_cornerRadius);
    }
    if (!_wallpaperWrapperView) {
        _wallpaperWrapperView = std::make_shared<KSOrientationTransformWrapperView>(bounds());
        _wallpaperWrapperView->addContentView(_wallpaperEffectView);
        insertSubviewAtIndex(_wallpaperWrapperView, 0);
    }
    // Orientations set while the wallpaper was hidden were only stored, so a new wrapper has to be
    // given them here.
    _updateWallpaperOrientation();
    _wallpaperEffectView->setStyle(style);
}

void KSSwitcherWallpaperPageContentView::_updateWallpaperOrientation() {
    if (!_wallpaperWrapperView) {
        return;
    }
    TKInterfaceOrientation container = _desiredWallpaperOrientation == TKInterfaceOrientation::Unknown
                                           ? _orientation
                                           : _desiredWallpaperOrientation;
    // If both orientations are landscape, or neither is, the container is used as it stands. With
    // Unknown desired the container equals _orientation, so this branch cannot be entered.
    if (TKInterfaceOrientationIsLandscape(container) != TKInterfaceOrientationIsLandscape(_orientation)) {
        container = static_cast<TKInterfaceOrientation>(
            VGOppositeInterfaceOrientation(static_cast<std::int64_t>(container)));
    }
    // A home screen that rotates itself keeps its wallpaper upright.
    _wallpaperWrapperView->setContentOrientation(
        KSHomeScreenRotationStyle() != 0 ? TKInterfaceOrientation::Portrait : _orientation);
    _wallpaperWrapperView->setContainerOrientation(container);
}

void KSSwitcherWallpaperPageContentView::viewDismissing(const std::shared_ptr<const KSDisplayItem>&, bool, double,
                                                        const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    if (!request || !request->applicationContext() || !_wallpaperEffectView) {
        return;
    }
    if (!KSLayoutStateHasPinnedSideApplication(request->applicationContext()->layoutState())) {
        return;
    }
    // The effect view is asked, not _wallpaperStyle, because the change to black below bypasses
    // that field: wallpaperStyle() goes on reporting the style last set.
    const KSWallpaperStyle current = _wallpaperEffectView->wallpaperStyle();
    if (current == KSWallpaperStyleBlack) {
        return;
    }
    KSWallpaperStyleTransitionState state = KSWallpaperStyleTransitionStateMake(current, KSWallpaperStyleBlack, 1);
    _wallpaperEffectView->prepareToAnimateToTransitionState(state);
    _wallpaperEffectView->setTransitionState(state);
}

void KSSwitcherWallpaperPageContentView::layoutSubviews() {
    KSMainAppSwitcherPageContentView::layoutSubviews();
    if (_wallpaperWrapperView) {
        _wallpaperWrapperView->setFrame(bounds());
        // Index 0 held only at the moment of insertion; repeating the order at each layout keeps
        // the wallpaper under subviews added since.
        sendSubviewToBack(_wallpaperWrapperView);
    }
}
