#include "alerts/KSRemoteAlertHostViewController.h"

#include <fmt/format.h>

std::string KSRemoteAlertHostViewController::description() const {
    return fmt::format("<{}:{} -> {}:{}>", className(), static_cast<const void*>(this),
                       serviceBundleIdentifier(), _serviceClassName);
}

namespace {

// Each call of the service goes to the delegate as it is, when there is one.
template <class Call>
void forwardToDelegate(const std::weak_ptr<KSRemoteAlertHostViewControllerDelegate>& delegate, Call&& call) {
    if (const auto strong = delegate.lock())
        call(*strong);
}

} // namespace

void KSRemoteAlertHostViewController::setAllowsBanners(bool allows) {
    forwardToDelegate(_delegate, [&](auto& delegate) { delegate.remoteAlertWantsToAllowBanners(allows); });
}
void KSRemoteAlertHostViewController::dismiss() {
    forwardToDelegate(_delegate, [&](auto& delegate) { delegate.remoteAlertDidRequestDismissal(); });
}
void KSRemoteAlertHostViewController::dismissAndLockUIIfNecessary() {
    forwardToDelegate(_delegate, [&](auto& delegate) { delegate.remoteAlertWantsToLockUIAndDismiss(); });
}
void KSRemoteAlertHostViewController::setDesiredHardwareButtonEvents(std::int64_t events) {
    forwardToDelegate(_delegate, [&](auto& delegate) {
        delegate.remoteAlertWantsToUpdateAllowedHardwareButtonEvents(events);
    });
}
void KSRemoteAlertHostViewController::setAllowsMenuButtonDismissal(bool allows) {
    forwardToDelegate(_delegate,
                      [&](auto& delegate) { delegate.remoteAlertWantsMenuButtonDismissal(allows); });
}
void KSRemoteAlertHostViewController::setWallpaperTunnelActive(bool active) {
    forwardToDelegate(_delegate,
                      [&](auto& delegate) { delegate.remoteAlertWantsWallpaperTunnelActive(active); });
}
void KSRemoteAlertHostViewController::setBackgroundStyleWithDuration(std::int64_t style,
                                                                      TimeInterval duration) {
    forwardToDelegate(_delegate, [&](auto& delegate) {
        delegate.remoteAlertWantsToSetBackgroundStyleWithDuration(style, duration);
    });
}
void KSRemoteAlertHostViewController::setAllowsAlertStacking(bool allows) {
    forwardToDelegate(_delegate,
                      [&](auto& delegate) { delegate.remoteAlertWantsToAllowAlertStacking(allows); });
}
void KSRemoteAlertHostViewController::setDismissalAnimationStyle(std::int64_t style) {
    forwardToDelegate(_delegate,
                      [&](auto& delegate) { delegate.remoteAlertWantstoSetDismissalAnimationStyle(style); });
}
void KSRemoteAlertHostViewController::setDesiredStatusBarStyleOverrides(std::uint32_t overrides) {
    forwardToDelegate(_delegate, [&](auto& delegate) {
        delegate.remoteAlertWantsToSetDesiredStatusBarStyleOverrides(overrides);
    });
}
void KSRemoteAlertHostViewController::setIdleTimerDisabledForReason(bool disabled,
                                                                     const std::string& reason) {
    forwardToDelegate(_delegate, [&](auto& delegate) {
        delegate.remoteAlertWantsToSetIdleTimerDisabledForReason(disabled, reason);
    });
}
void KSRemoteAlertHostViewController::setDesiredAutoLockDuration(TimeInterval duration) {
    forwardToDelegate(_delegate,
                      [&](auto& delegate) { delegate.remoteAlertWantsToSetAutoLockDuration(duration); });
}
void KSRemoteAlertHostViewController::setStatusBarHiddenWithDuration(bool hidden, TimeInterval duration) {
    forwardToDelegate(_delegate, [&](auto& delegate) {
        delegate.remoteAlertWantsToSetStatusBarHiddenWithDuration(hidden, duration);
    });
}
void KSRemoteAlertHostViewController::setShouldDismissOnUILock(bool dismiss) {
    forwardToDelegate(_delegate,
                      [&](auto& delegate) { delegate.remoteAlertWantsToDismissOnUILock(dismiss); });
}
void KSRemoteAlertHostViewController::setShouldDisableFadeInAnimation(bool disable) {
    forwardToDelegate(_delegate,
                      [&](auto& delegate) { delegate.remoteAlertWantsToDisableFadeInAnimation(disable); });
}
void KSRemoteAlertHostViewController::setWhitePointAdaptivityStyle(std::int64_t style) {
    forwardToDelegate(
        _delegate, [&](auto& delegate) { delegate.remoteAlertWantsToSetWhitePointAdaptivityStyle(style); });
}
void KSRemoteAlertHostViewController::viewServiceDidTerminateWithError(
    const std::shared_ptr<const TKViewServiceError>& error) {
    forwardToDelegate(_delegate, [&](auto& delegate) { delegate.remoteAlertDidTerminateWithError(error); });
}
