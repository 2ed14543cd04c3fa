#include "services/KSApplicationAmbrelService.h"

#include "services/KSApplicationServer.h"
#include "statusbar/KSAmbrelController.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "welkin/WKDisplayIdentifiers.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKServiceClientAuthenticator.h"

std::shared_ptr<KSApplicationAmbrelService> KSApplicationAmbrelService::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSApplicationAmbrelService>::get([] {
        auto service = std::make_shared<KSApplicationAmbrelService>();
        KSApplicationServer::sharedInstance()->setAmbrelDelegate(service);
        return service;
    });
}

void KSApplicationAmbrelService::
    applicationServerClientFetchWhitePointAdaptivityStyleForDisplayIdWithCompletion(
        KSApplicationServer&, const std::shared_ptr<WKSystemServiceClient>& client, std::uint32_t displayId,
        std::function<void(std::int64_t style)> completion) {
    if (!completion) {
        return;
    }
    if (!WKServiceClientAuthenticator::sharedUIAppClientAuthenticator()->authenticateClient(client)) {
        completion(0);
        return;
    }
    DispatchQueue::main()->async([displayId, completion] {
        bool isMainDisplay = false;
        if (const auto manager = WKDisplayManager::sharedInstanceIfExists()) {
            for (const auto& display : manager->displays()) {
                if (WKDisplayIdForDisplay(*display) == displayId) {
                    isMainDisplay = display->isMainDisplay();
                }
            }
        }
        const auto controller = KSAmbrelController::sharedInstanceIfExists();
        completion(isMainDisplay && controller ? controller->whitePointAdaptivityStyle() : 0);
    });
}
