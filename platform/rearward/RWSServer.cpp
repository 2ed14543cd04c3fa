/*
 * Ties the event server to the process it runs in. The first start() makes the singleton and
 * connects it; from then on actions arrive through the registered receiver and power source
 * changes through a notification observer.
 */
#include "rearward/RWSServer.h"

#include "rearward/RWLogCategories.h"
#include "rearward/RWSRecordRequest.h"
#include "rearward/RWSRestartAction.h"

#include "welkin/WKSAction.h"
#include "welkin/WKSystemApp.h"

#include "power/PowerSource.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Logger.h"
#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<RWSServer> RWSServer::start() {
    KS_ASSERT_MAIN_THREAD();
    if (std::shared_ptr<RWSServer> running = sharedInstanceIfExists()) {
        return running;
    }
    std::shared_ptr<RWSServer> server =
        SharedInstance<RWSServer>::get([] { return std::make_shared<RWSServer>(); });
    // Reached only when no server was running, so the receiver and the observer are not registered
    // again by a later start().
    server->_connect();
    return server;
}

std::shared_ptr<RWSServer> RWSServer::sharedInstanceIfExists() {
    return SharedInstance<RWSServer>::ifExists();
}

void RWSServer::_connect() {
    // Held weakly so that the registered receiver does not keep the server alive. Once the server
    // is gone, the receiver does nothing.
    const std::weak_ptr<RWSServer> weakSelf = sharedFromThis<RWSServer>();
    WKSystemApp::_setRearwardActionReceiver([weakSelf](const std::shared_ptr<WKSAction>& action) {
        if (std::shared_ptr<RWSServer> self = weakSelf.lock()) {
            self->receiveAction(action);
        }
    });
    NotificationCenter::defaultCenter()->addObserver(
        weakSelf, std::string(PowerSource::kDidChangeNotification), nullptr,
        [](const Notification& notification) { RWSRecordRequest("powerSource", notification.userInfo()); });
    RWLogDisplay().info("The event server runs in the shell's process");
}

void RWSServer::receiveAction(const std::shared_ptr<WKSAction>& action) {
    KS_ASSERT_MAIN_THREAD();
    if (const auto restart = std::dynamic_pointer_cast<RWSRestartAction>(action)) {
        restart->_handleOnServer();
    } else {
        RWLogDisplay().error("Ignoring %@: the event server takes no such action", action);
    }
    // Both branches come here, so an ignored action is ended too. The exit that a restart queues
    // runs in a later block, after this.
    action->invalidate();
}
