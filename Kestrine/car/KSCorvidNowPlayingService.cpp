/*
 * Relays states to the remote screen through its proxy, and the end of the connection to a weakly
 * held delegate; either is dropped when its receiver is gone.
 */
#include "car/KSCorvidNowPlayingService.h"

void KSCorvidNowPlayingService::switchToState(
    const std::shared_ptr<const KSSUICarNowPlayingStateContext>& context) {
    synchronizeAnimationsInActions([this, context] {
        if (const auto service = serviceViewControllerProxy<KSSUICarDisplayNowPlayingInterface>()) {
            service->switchToState(context);
        }
    });
}

void KSCorvidNowPlayingService::viewServiceDidTerminateWithError(
    const std::shared_ptr<const TKViewServiceError>& error) {
    if (const auto delegate = this->delegate()) {
        delegate->nowPlayingServiceDidTerminateWithError(*this, error);
    }
}
