#include "core/KSShellStatusBarStyle.h"

#include "base/KSShellServices.h"

#include "base/KSNotifications.h"
#include "statusbar/KSAppStatusBarManager.h"
#include "workspace/KSWorkspaceDoubleHeightStatusBarFunctions.h"
#include "workspace/KSWorkspaceStatusBarStyleOverrideFunctions.h"

#include "base/KSHomeScreenStatusBarStyle.h"
#include "foundation/NotificationCenter.h"
#include "toolkit/TKEvent.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStatusBarServer.h"

#include <cstdint>
#include <memory>

namespace {

constexpr const char* kStatusBarStyleOverridesDidChangeNotification =
    "KSApplicationStatusBarStyleOverridesDidChangeNotification";

} // namespace

long KSShellStatusBarStyle::statusBarStyleForRequestedStyleOverrides(const TKStatusBar& statusBar,
                                                                     long requestedStyle,
                                                                     std::uint32_t overrides) {
    if (overrides != _lastRequestedStatusBarStyleOverrides) {
        _lastRequestedStatusBarStyleOverrides = overrides;
        NotificationCenter::defaultCenter()->post(kStatusBarStyleOverridesDidChangeNotification);
    }
    return styleForRequestedStyleOverrides(statusBar, requestedStyle, overrides);
}

long KSShellStatusBarStyle::styleForRequestedStyleOverrides(const TKStatusBar& statusBar, long requestedStyle,
                                                            std::uint32_t overrides) const {
    (void)statusBar;
    return TKStatusBar::defaultStyleForRequestedStyleStyleOverrides(
        requestedStyle, overrides & ~KSWorkspaceStatusBarStyleOverridesToCancel());
}

std::int64_t KSShellStatusBarStyle::currentHomescreenStatusBarStyle() {
    return statusBarStyleForRequestedStyleOverrides(TKStatusBar::applicationStatusBar(),
                                                    KSHomeScreenStatusBarStyle(),
                                                    TKStatusBarServer::styleOverrides());
}

std::int64_t KSShellStatusBarStyle::currentHomescreenStatusBarStyleWithoutConsideringAlerts() const {
    return TKStatusBar::defaultStyleForRequestedStyleStyleOverrides(
        KSHomeScreenStatusBarStyle(),
        _lastRequestedStatusBarStyleOverrides & ~KSWorkspaceStatusBarStyleOverridesToCancelIgnoringAlerts());
}

bool KSShellStatusBarStyle::isKestrineStatusBarHidden() const {
    return KSShellServices::current().statusBar().appStatusBarManager()->isStatusBarHidden();
}

bool KSShellStatusBarStyle::handleDoubleHeightStatusBarTap(std::int64_t overrideKind) const {
    KSWorkspaceHandleDoubleHeightStatusBarTap(nullptr, overrideKind);
    return true;
}

void KSShellStatusBarStyle::handleStatusBarTapWithEvent(const std::shared_ptr<TKEvent>& event) const {
    NotificationCenter::defaultCenter()->post(KSApplicationStatusBarWasTappedNotification, event);
}
