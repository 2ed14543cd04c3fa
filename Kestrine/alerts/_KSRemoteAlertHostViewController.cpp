/*
 * Passes the requests of an alert's service on to the host controller's delegate, one delegate
 * call for each request, with the arguments unchanged. The delegate is held weakly, so a request
 * that comes when it is gone has no effect and is not kept for a later delegate. The controller
 * records nothing of these requests itself; what comes of them is up to the delegate.
 */
#include "alerts/_KSRemoteAlertHostViewController.h"

#include <fmt/format.h>

// An empty service class name is printed as it is, so the text then ends in a colon and the
// closing bracket right after the bundle identifier.
std::string _KSRemoteAlertHostViewController::description() const {
    return fmt::format("<{}:{} -> {}:{}>", className(), static_cast<const void*>(this),
                       serviceBundleIdentifier(), _serviceClassName);
}

namespace {

// Each call of the service goes to the delegate as it is, when there is one.
template <class Call>
void forwardToDelegate(const std::weak_ptr<_KSRemoteAlertHostViewControllerDelegate>& delegate, Call&& call) {
    // The strong pointer keeps the delegate alive until the call returns, even if the call makes
    // its owner let go of it. The call runs before this function returns, which is why the lambdas
    // below may capture their arguments by reference.
    if (const auto strong = delegate.lock())
        call(*strong);
}

} // namespace

void _KSRemoteAlertHostViewController::setAllowsBanners(bool allows) {
    forwardToDelegate(_delegate, [&](auto& delegate) { delegate.remoteAlertWantsToAllowBanners(allows); });
}
void _KSRemoteAlertHostViewController::dismiss() {
    // Only passes the wish on: the controller does not take itself down here.
    forwardToDelegate(_delegate, [&](auto& delegate) { delegate.remoteAlertDidRequestDismissal(); });
}
void _KSRemoteAlertHostViewController::dismissAndLockUIIfNecessary() {
    // Locking and dismissal go out as one delegate call, so the delegate decides on their order.
    forwardToDelegate(_delegate, [&](auto& delegate) { delegate.remoteAlertWantsToLockUIAndDismiss(); });
}
void _KSRemoteAlertHostViewController::setDesiredHardwareButtonEvents(std::int64_t events) {
    forwardToDelegate(_delegate, [&](auto& delegate) {
        delegate.remoteAlertWantsToUpdateAllowedHardwareButtonEvents(events);
    });
}
void _KSRemoteAlertHostViewController::setAllowsMenuButtonDismissal(bool allows) {
    forwardToDelegate(_delegate,
                      [&](auto& delegate) { delegate.remoteAlertWantsMenuButtonDismissal(allows); });
}
void _KSRemoteAlertHostViewController::setWallpaperTunnelActive(bool active) {
    forwardToDelegate(_delegate,
                      [&](auto& delegate) { delegate.remoteAlertWantsWallpaperTunnelActive(active); });
}
void _KSRemoteAlertHostViewController::setBackgroundStyleWithDuration(std::int64_t style,
                                                                      TimeInterval duration) {
    // Style and duration travel together in one call, so the delegate gets the new style along
    // with the time the change may take.
    forwardToDelegate(_delegate, [&](auto& delegate) {
        delegate.remoteAlertWantsToSetBackgroundStyleWithDuration(style, duration);
    });
}
void _KSRemoteAlertHostViewController::setAllowsAlertStacking(bool allows) {
    forwardToDelegate(_delegate,
                      [&](auto& delegate) { delegate.remoteAlertWantsToAllowAlertStacking(allows); });
}
void _KSRemoteAlertHostViewController::setDismissalAnimationStyle(std::int64_t style) {
    forwardToDelegate(_delegate,
                      [&](auto& delegate) { delegate.remoteAlertWantstoSetDismissalAnimationStyle(style); });
}
void _KSRemoteAlertHostViewController::setDesiredStatusBarStyleOverrides(std::uint32_t overrides) {
    // The value is handed over whole, without merging it with that of an earlier call.
    forwardToDelegate(_delegate, [&](auto& delegate) {
        delegate.remoteAlertWantsToSetDesiredStatusBarStyleOverrides(overrides);
    });
}
void _KSRemoteAlertHostViewController::setIdleTimerDisabledForReason(bool disabled,
                                                                     const std::string& reason) {
    forwardToDelegate(_delegate, [&](auto& delegate) {
        // The reason is the caller's own string, passed by reference; a delegate that needs it
        // after the call has to copy it.
        delegate.remoteAlertWantsToSetIdleTimerDisabledForReason(disabled, reason);
    });
}
void _KSRemoteAlertHostViewController::setDesiredAutoLockDuration(TimeInterval duration) {
    forwardToDelegate(_delegate,
                      [&](auto& delegate) { delegate.remoteAlertWantsToSetAutoLockDuration(duration); });
}
void _KSRemoteAlertHostViewController::setStatusBarHiddenWithDuration(bool hidden, TimeInterval duration) {
    forwardToDelegate(_delegate, [&](auto& delegate) {
        delegate.remoteAlertWantsToSetStatusBarHiddenWithDuration(hidden, duration);
    });
}
void _KSRemoteAlertHostViewController::setShouldDismissOnUILock(bool dismiss) {
    forwardToDelegate(_delegate,
                      [&](auto& delegate) { delegate.remoteAlertWantsToDismissOnUILock(dismiss); });
}
void _KSRemoteAlertHostViewController::setShouldDisableFadeInAnimation(bool disable) {
    forwardToDelegate(_delegate,
                      [&](auto& delegate) { delegate.remoteAlertWantsToDisableFadeInAnimation(disable); });
}
void _KSRemoteAlertHostViewController::setWhitePointAdaptivityStyle(std::int64_t style) {
    forwardToDelegate(
        _delegate, [&](auto& delegate) { delegate.remoteAlertWantsToSetWhitePointAdaptivityStyle(style); });
}
void _KSRemoteAlertHostViewController::viewServiceDidTerminateWithError(
    const std::shared_ptr<const TKViewServiceError>& error) {
    // The error goes on without a check for null, so the delegate has to be ready for a
    // termination that carries none.
    forwardToDelegate(_delegate, [&](auto& delegate) { delegate.remoteAlertDidTerminateWithError(error); });
}
