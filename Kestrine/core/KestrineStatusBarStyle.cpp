#include "base/KSShellServices.h"
#include "core/Kestrine.h"

#include "statusbar/KSAppStatusBarManager.h"
#include "workspace/KSWorkspaceDoubleHeightStatusBarFunctions.h"
#include "workspace/KSWorkspaceStatusBarStyleOverrideFunctions.h"

#include "base/KSHomeScreenStatusBarStyle.h"
#include "foundation/NotificationCenter.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStatusBarServer.h"

#include <cstdint>

namespace {

constexpr const char* kStatusBarStyleOverridesDidChangeNotification =
    "KSApplicationStatusBarStyleOverridesDidChangeNotification";

} // namespace

long Kestrine::statusBarStyleForRequestedStyleOverrides(const TKStatusBar& statusBar, long requestedStyle,
                                                        std::uint32_t overrides) {
    if (overrides != _lastRequestedStatusBarStyleOverrides) {
        _lastRequestedStatusBarStyleOverrides = overrides;
        NotificationCenter::defaultCenter()->post(kStatusBarStyleOverridesDidChangeNotification);
    }
    return _statusBarStyleForRequestedStyleOverrides(statusBar, requestedStyle, overrides);
}

long Kestrine::_statusBarStyleForRequestedStyleOverrides(const TKStatusBar& statusBar, long requestedStyle,
                                                         std::uint32_t overrides) const {
    (void)statusBar;
    return TKStatusBar::defaultStyleForRequestedStyleStyleOverrides(
        requestedStyle, overrides & ~KSWorkspaceStatusBarStyleOverridesToCancel());
}

std::int64_t Kestrine::currentHomescreenStatusBarStyle() {
    return statusBarStyleForRequestedStyleOverrides(TKStatusBar::applicationStatusBar(), KSHomeScreenStatusBarStyle(),
                                                    TKStatusBarServer::styleOverrides());
}

std::int64_t Kestrine::currentHomescreenStatusBarStyleWithoutConsideringAlerts() const {
    return TKStatusBar::defaultStyleForRequestedStyleStyleOverrides(
        KSHomeScreenStatusBarStyle(),
        _lastRequestedStatusBarStyleOverrides & ~KSWorkspaceStatusBarStyleOverridesToCancelIgnoringAlerts());
}

bool Kestrine::isKestrineStatusBarHidden() const {
    return KSShellServices::current().appStatusBarManager()->isStatusBarHidden();
}

bool Kestrine::handleDoubleHeightStatusBarTap(std::int64_t overrideKind) {
    KSWorkspaceHandleDoubleHeightStatusBarTap(nullptr, overrideKind);
    return true;
}
