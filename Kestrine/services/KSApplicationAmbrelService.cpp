/*
 * Answers applications that ask the application server for a display's white-point adaptivity
 * style. create() registers the service as the server's delegate on the main thread; a request is
 * authenticated on the caller's thread and, if it passes, answered later from the main queue.
 */
#include "services/KSApplicationAmbrelService.h"

#include "base/KSShellServices.h"
#include "services/KSApplicationServer.h"
#include "statusbar/KSAmbrelController.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "welkin/WKDisplayIdentifiers.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKServiceClientAuthenticator.h"

std::shared_ptr<KSApplicationAmbrelService> KSApplicationAmbrelService::create() {
    KS_ASSERT_MAIN_THREAD();
    auto service = std::make_shared<KSApplicationAmbrelService>();
    KSShellServices::current().servers().applicationServer()->setAmbrelDelegate(service);
    return service;
}

std::shared_ptr<KSApplicationAmbrelService> KSServerServices::applicationAmbrelService() {
    return _made(_applicationAmbrelService, &KSApplicationAmbrelService::create);
}

void KSApplicationAmbrelService::
    applicationServerClientFetchWhitePointAdaptivityStyleForDisplayIdWithCompletion(
        KSApplicationServer&, const std::shared_ptr<WKSystemServiceClient>& client, std::uint32_t displayId,
        std::function<void(std::int64_t style)> completion) {
    if (!completion) {
        return;
    }
    if (!WKServiceClientAuthenticator::sharedUIAppClientAuthenticator()->authenticateClient(client)) {
        // A refused client gets its answer at once, without a turn through the main queue.
        completion(0);
        return;
    }
    DispatchQueue::main()->async([displayId, completion] {
        // Stays false when there is no display manager or no display has the identifier, so both
        // end in 0 like a secondary display.
        bool isMainDisplay = false;
        if (const auto manager = WKDisplayManager::sharedInstanceIfExists()) {
            for (const auto& display : manager->displays()) {
                if (WKDisplayIdForDisplay(*display) == displayId) {
                    isMainDisplay = display->isMainDisplay();
                }
            }
        }
        // Asking does not create the controller; without one the answer is 0.
        const auto controller = KSShellServices::current().statusBar().ambrelControllerIfExists();
        completion(isMainDisplay && controller ? controller->whitePointAdaptivityStyle() : 0);
    });
}
