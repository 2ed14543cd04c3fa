/*
 * Lets an observer join the bulletin server, query it and take bulletins off it. Setting a feed
 * registers the observer, and invalidate() removes it for good, since later feeds are then
 * ignored. The queries run their completion before they return. Some calls create the server when
 * there is none, while those that would find nothing to do without one only look for an existing
 * server.
 */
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
    // Set before registering, so the observer is already on its feed when the server first sees
    // it. Later calls only change the feed, as addObserver() ignores an observer it knows. The
    // observer must be owned by a shared_ptr for sharedFromThis() to work.
    _feed = feed;
    TDBulletinServer::sharedInstance()->addObserver(sharedFromThis<TDObserver>());
}

void TDObserver::invalidate() {
    _valid = false;
    // Uses the existing server only, so that ending an observer doesn't create one.
    if (auto server = TDBulletinServer::sharedInstanceIfExists()) {
        server->removeObserver(this);
    }
}

void TDObserver::getAlertBehaviorOverridesWithCompletion(const std::function<void(std::uint64_t)>& completion) const {
    if (completion) {
        // A server created by this call reports its initial value, 0.
        completion(TDBulletinServer::sharedInstance()->alertBehaviorOverrides());
    }
}

void TDObserver::getSectionOrderRuleWithCompletion(const std::function<void(std::int64_t)>& completion) const {
    if (completion) {
        completion(TDBulletinServer::sharedInstance()->sectionOrderRule());
    }
}

void TDObserver::getSectionInfoWithCompletion(
    const std::function<void(const std::vector<TDSectionInfo>&)>& completion) const {
    if (completion) {
        completion(TDBulletinServer::sharedInstance()->allSectionInfos());
    }
}

void TDObserver::getBulletinsForPublisherMatchIDsSectionIDWithCompletion(
    const std::vector<std::string>& matchIDs, const std::string& sectionID,
    const std::function<void(const std::vector<TDBulletinRef>&)>& completion) const {
    if (!completion) {
        return;
    }
    const auto server = TDBulletinServer::sharedInstanceIfExists();
    // The condition covers both tests: an invalidated observer or a missing server gives an empty
    // list, and the completion is still called.
    completion(_valid && server ? server->bulletinsForPublisherMatchIDs(matchIDs, sectionID)
                                : std::vector<TDBulletinRef>{});
}

void TDObserver::removeBulletinsInSectionFromFeed(const std::vector<TDBulletinRef>& bulletins,
                                                  const std::string& sectionID, std::uint64_t feed) {
    (void)sectionID;
    // Without a server nothing is published, so there is nothing to remove.
    if (const auto server = TDBulletinServer::sharedInstanceIfExists()) {
        server->removeBulletinsFromFeed(bulletins, feed);
    }
}

void TDObserver::clearBulletinsInSection(const std::vector<TDBulletinRef>& bulletins, const std::string& sectionID) {
    (void)sectionID;
    const auto server = TDBulletinServer::sharedInstanceIfExists();
    if (!server) {
        return;
    }
    for (const auto& bulletin : bulletins) {
        if (bulletin) {
            // Withdraws the bulletin from all its feeds, whereas
            // removeBulletinsInSectionFromFeed() takes it off the given feed only.
            server->withdrawBulletinWithID(bulletin->bulletinID);
        }
    }
}

std::shared_ptr<Object> TDBulletin::composedAttachmentImageWithObserver(TDObserver& observer) const {
    // Both an attachment type and thumbnail data are needed before the delegate is asked to
    // compose an image; bulletinID goes along as the key.
    if (primaryAttachmentType == 0 || primaryAttachmentThumbnailData.empty()) {
        return nullptr;
    }
    const auto delegate = observer.delegate().lock();
    return delegate ? delegate->observerComposedAttachmentImageForTypeThumbnailDataKey(
                          observer, primaryAttachmentType, primaryAttachmentThumbnailData, bulletinID)
                    : nullptr;
}

void TDObserver::clearBulletinsInSection(const std::vector<std::string>& bulletinIDs,
                                         const std::string& sectionID) const {
    const auto server = TDBulletinServer::sharedInstanceIfExists();
    if (!server || !_valid) return;
    for (const auto& bulletinID : bulletinIDs) {
        const auto bulletin = server->bulletinWithID(bulletinID);
        // Identifiers that are unknown or belong to another section are skipped, so a stale list
        // of identifiers does no harm to other sections.
        if (bulletin && bulletin->sectionID == sectionID) server->withdrawBulletinWithID(bulletinID);
    }
}
