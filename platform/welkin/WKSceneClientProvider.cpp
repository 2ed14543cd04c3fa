/*
 * Looks up the system application's process in the shared process manager at each call.
 */
#include "welkin/WKSceneClientProvider.h"

#include "welkin/WKApplicationProcess.h"
#include "welkin/WKProcessManager.h"

std::shared_ptr<WKProcess> WKSystemApplicationSceneClientProvider::clientProcess() const {
    return WKProcessManager::sharedInstance()->systemApplicationProcess();
}
