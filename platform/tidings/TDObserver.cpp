#include "tidings/TDObserver.h"

#include "tidings/TDBulletinServer.h"

TDObserver::TDObserver() = default;

TDObserver::~TDObserver() = default;

std::shared_ptr<TDObserver> TDObserver::withQueueAsGatewayPriority(std::shared_ptr<Executor> queue,
                                                                   std::string gatewayName, std::int64_t priority) {
    auto observer = std::make_shared<TDObserver>();
    observer->_queue = std::move(queue);
    observer->_gatewayName = std::move(gatewayName);
    observer->_gatewayPriority = priority;
    return observer;
}

void TDObserver::setObserverFeed(std::uint64_t feed) {
    if (!_valid) {
        return;
    }
    _feed = feed;
    TDBulletinServer::sharedInstance()->addObserver(sharedFromThis<TDObserver>());
}

void TDObserver::invalidate() {
    _valid = false;
    if (auto server = TDBulletinServer::sharedInstanceIfExists()) {
        server->removeObserver(this);
    }
}

void TDObserver::getAlertBehaviorOverridesWithCompletion(const std::function<void(std::uint64_t)>& completion) const {
    if (completion) {
        completion(TDBulletinServer::sharedInstance()->alertBehaviorOverrides());
    }
}

void TDObserver::getSectionOrderRuleWithCompletion(const std::function<void(std::int64_t)>& completion) const {
    if (completion) {
        completion(TDBulletinServer::sharedInstance()->sectionOrderRule());
    }
}
