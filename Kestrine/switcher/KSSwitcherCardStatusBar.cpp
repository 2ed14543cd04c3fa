/*
 * Makes, places and fades the status bar drawn over an application in a card. The caller keeps the
 * result of makeForApplication, which can be null; setAlpha accepts that null, but frameInRect
 * needs a bar whose style request has been set.
 */
#include "switcher/KSSwitcherCardStatusBar.h"

#include "applications/KSApplication.h"
#include "base/KSShellServices.h"
#include "settings/KSAppSwitcherSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "statusbar/KSFakeStatusBarView.h"

#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStatusBarStyleRequest.h"
#include "toolkit/TKView.h"

namespace KSSwitcherCardStatusBar {

std::shared_ptr<KSFakeStatusBarView> makeForApplication(const KSApplication& application, bool allowDoubleHeight,
                                                        bool drawsItems) {
    const auto settings =
        KSShellServices::current().settings().prototypeController()->rootSettings()->appSwitcherSettings();
    if (settings->shouldSimplifyForOptions(KSAppSwitcherSettings::kSimplicityNoStatusBars) ||
        application.statusBar().statusBarHiddenForOrientation(
            application.scenes().currentInterfaceOrientation()))
        return nullptr;
    const auto styleRequest = application.statusBar().effectiveStatusBarStyleRequest();
    if (!styleRequest || (!allowDoubleHeight && styleRequest->isDoubleHeight()))
        return nullptr;
    auto bar = std::make_shared<KSFakeStatusBarView>(Rect{}, drawsItems);
    bar->setStyleRequest(styleRequest);
    return bar;
}

Rect frameInRect(const KSFakeStatusBarView& bar, const KSApplication& application, const Rect& base,
                 TKInterfaceOrientation orientation) {
    const double height = TKStatusBar::heightForStyleOrientation(bar.styleRequest()->style(), orientation);
    // With base starting at 0 and a height of 20, a legacy bar runs from -20 to 0, outside the
    // base, and any other bar from 0 to 20, over its top.
    const double y = application.info()->isStatusBarLegacy() ? base.minY() - height : base.minY();
    return Rect{base.minX(), y, base.width(), height};
}

void setAlpha(const std::shared_ptr<KSFakeStatusBarView>& bar, double alpha, double duration) {
    if (!bar)
        return;
    // A zero duration has to take effect at once even inside a caller's animation block, where a
    // plain setter would be animated along.
    if (duration > 0)
        TKView::animateWithDurationAnimations(duration, [bar, alpha] { bar->setAlpha(alpha); });
    else
        TKView::performWithoutAnimation([bar, alpha] { bar->setAlpha(alpha); });
}

} // namespace KSSwitcherCardStatusBar
