#include "banners/KSBulletinBannerController.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "banners/KSBulletinAlertSuppression.h"
#include "banners/KSBulletinAttachmentFactory.h"
#include "banners/KSBulletinBannerItem.h"
#include "banners/KSDefaultBannerView.h"
#include "base/KSDefaults.h"
#include "base/KSFeatureNotifications.h"
#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKImage.h"
#include "kestrinefoundation/KSNotificationDefaults.h"
#include "kestrineui/KSUIBannerContext.h"
#include "kestrineui/KSUIBannerTarget.h"
#include "toolkit/TKContentSizeCategory.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::uint32_t kTracePointWillMake = 730083160;
constexpr std::uint32_t kTracePointMade = kTracePointWillMake + 4;
// The lock screen's feed, and the feed of the test banner.
constexpr std::uint64_t kLockScreenFeed = 8;
constexpr std::uint64_t kTestBannerFeed = 2;
// A banner whose bulletin is withdrawn stays when its application cleared
// its badge less than this long ago.
constexpr double kBadgeClearGrace = 6;
constexpr std::string_view kCalendarBundleIdentifier = "com.orvane.calendar";
constexpr std::string_view kBrowserBundleIdentifier = "com.orvane.Roamer";

std::function<double(const std::string&)>& lastBadgeClearTimeProvider() {
    static std::function<double(const std::string&)> provider;
    return provider;
}

// Without a provider, the application's record answers; 0 without one.
double lastBadgeClearTimeOfApplication(const std::string& bundleIdentifier) {
    if (const auto& provider = lastBadgeClearTimeProvider()) {
        return provider(bundleIdentifier);
    }
    const auto registry = KSShellServices::current().applications().applicationControllerIfExists();
    const auto application = registry ? registry->applicationWithBundleIdentifier(bundleIdentifier) : nullptr;
    return application ? application->lastBadgeClearTime() : 0;
}

std::uint64_t& testBannerCounter() {
    static std::uint64_t counter = 0;
    return counter;
}

// The keys a bulletin pends under: its subsections, or its section.
std::set<std::string> pendingKeysForBulletin(const TDBulletin& bulletin) {
    std::set<std::string> keys;
    for (const auto& subsection : bulletin.subsectionIDs) {
        keys.insert(bulletin.sectionID + "-" + subsection);
    }
    if (keys.empty()) {
        keys.insert(bulletin.sectionID);
    }
    return keys;
}

TDBulletinAction launchAction(std::string_view bundleIdentifier) {
    TDBulletinAction action;
    action.launchBundleID = std::string(bundleIdentifier);
    return action;
}

} // namespace

std::shared_ptr<KSBulletinBannerController> KSBannerServices::bulletinBannerController() {
    KS_ASSERT_MAIN_THREAD();
    return _made(_bulletinBannerController, [] {
        KSTracePoint(kTracePointWillMake);
        auto controller = KSBulletinBannerController::create();
        KSTracePoint(kTracePointMade);
        return controller;
    });
}

std::shared_ptr<KSBulletinBannerController> KSBulletinBannerController::create() {
    auto made = std::make_shared<KSBulletinBannerController>();
    made->_init();
    return made;
}

void KSBulletinBannerController::_setLastBadgeClearTimeProvider(
    std::function<double(const std::string&)> provider) {
    lastBadgeClearTimeProvider() = std::move(provider);
}

void KSBulletinBannerController::_init() {
    const auto self = sharedFromThis<KSBulletinBannerController>();
    _observer = std::make_shared<TDObserver>();
    // No feed: the server delivers nothing to it. The delegate only composes
    // attachment pictures for the items made with this observer.
    _observer->setDelegate(std::weak_ptr<TDObserverDelegate>(self));
    const std::weak_ptr<KSBulletinBannerController> weakSelf = self;
    NotificationCenter::defaultCenter()->addObserver(weakSelf, KSMarkLockedBulletinsAsReadNotification,
                                                     nullptr, [weakSelf](const Notification&) {
                                                         if (const auto strong = weakSelf.lock()) {
                                                             strong->_markLockedBulletinsAsRead();
                                                         }
                                                     });
    const auto manager = KSUIBannerTargetManager::sharedInstance();
    _targetManager = manager;
    manager->addObserver(self);
    const auto targets = manager->targets();
    if (!targets.empty()) {
        _bannerTarget = targets.front();
        targets.front()->registerSource(self);
    }
}

KSBulletinBannerController::~KSBulletinBannerController() {
    if (const auto manager = _targetManager.lock()) {
        manager->removeObserver(this);
    }
    if (_observer) {
        _observer->invalidate();
    }
    NotificationCenter::defaultCenter()->removeObserver(this);
}

// --- Queue primitives

std::size_t KSBulletinBannerController::_indexOfQueuedBulletinID(const std::string& bulletinID) const {
    for (std::size_t index = 0; index < _bulletinQueue.size(); ++index) {
        if (_bulletinQueue[index]->bulletinID == bulletinID) {
            return index;
        }
    }
    return kNotFound;
}

void KSBulletinBannerController::_removeBulletin(const TDBulletinRef& bulletin) {
    const std::size_t index = _indexOfQueuedBulletinID(bulletin->bulletinID);
    if (index != kNotFound) {
        _bulletinQueue.erase(_bulletinQueue.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

bool KSBulletinBannerController::_replaceBulletin(const TDBulletinRef& bulletin) {
    const std::size_t index = _indexOfQueuedBulletinID(bulletin->bulletinID);
    if (index == kNotFound) {
        return false;
    }
    _bulletinQueue[index] = bulletin;
    return true;
}

void KSBulletinBannerController::_queueBulletin(const TDBulletinRef& bulletin) {
    if (KSBulletinShouldSuppressAlertForBulletin(*bulletin) ||
        (_quietModeEnabled && !bulletin->bulletinAlertShouldOverrideQuietMode)) {
        return;
    }
    _setReceivedTime(*bulletin, Date::now());
    _bulletinQueue.push_back(bulletin);
    _signalTarget();
}

void KSBulletinBannerController::_signalTarget() {
    if (const auto target = bannerTarget()) {
        target->signalSource(sharedFromThis<KSBulletinBannerController>());
    }
}

void KSBulletinBannerController::_removeNextBulletinIfNecessary() {
    while (!_bulletinQueue.empty() && KSBulletinShouldSuppressAlertForBulletin(*_bulletinQueue.front())) {
        _bulletinQueue.erase(_bulletinQueue.begin());
    }
}

// --- Bulletins coming and going

void KSBulletinBannerController::observerAddBulletinForFeedPlayLightsAndSirensWithReply(
    TDObserver&, const TDBulletinRef& bulletin, std::uint64_t, bool playLightsAndSirens,
    const std::function<void(bool)>& reply) {
    if (bulletin && playLightsAndSirens && !_replaceBulletin(bulletin)) {
        _queueBulletin(bulletin);
    }
    if (reply) {
        reply(playLightsAndSirens);
    }
}

void KSBulletinBannerController::observerAddBulletinForFeed(TDObserver& observer,
                                                            const TDBulletinRef& bulletin,
                                                            std::uint64_t feed) {
    observerAddBulletinForFeedPlayLightsAndSirensWithReply(observer, bulletin, feed, true, nullptr);
}

void KSBulletinBannerController::observerModifyBulletin(TDObserver&, const TDBulletinRef& bulletin) {
    if (bulletin) {
        _replaceBulletin(bulletin);
    }
}

void KSBulletinBannerController::observerRemoveBulletin(TDObserver&, const TDBulletinRef& bulletin) {
    if (!bulletin) {
        return;
    }
    _removeBulletin(bulletin);
    _dismissWithdrawnBannerIfNecessaryFromBulletinIDs({bulletin->bulletinID});
}

void KSBulletinBannerController::observerNoteServerReceivedResponseForBulletin(
    TDObserver& observer, const TDBulletinRef& bulletin) {
    observerRemoveBulletin(observer, bulletin);
}

void KSBulletinBannerController::observerNoteInvalidatedBulletinIDs(
    TDObserver&, const std::vector<std::string>& bulletinIDs) {
    const std::set<std::string> identifiers(bulletinIDs.begin(), bulletinIDs.end());
    _dismissWithdrawnBannerIfNecessaryFromBulletinIDs(identifiers);
    std::erase_if(_bulletinQueue,
                  [&](const TDBulletinRef& bulletin) { return identifiers.contains(bulletin->bulletinID); });
}

// --- Peeking and dequeuing

std::shared_ptr<KSUIBannerItem>
KSBulletinBannerController::peekNextBannerItemForTarget(const KSUIBannerTargetBase&) {
    _removeNextBulletinIfNecessary();
    if (_bulletinQueue.empty()) {
        return nullptr;
    }
    return KSBulletinBannerItem::itemWithBulletinAndObserver(_bulletinQueue.front(), _observer);
}

std::shared_ptr<KSUIBannerItem>
KSBulletinBannerController::dequeueNextBannerItemForTarget(const KSUIBannerTargetBase&) {
    _removeNextBulletinIfNecessary();
    if (_bulletinQueue.empty()) {
        return nullptr;
    }
    const TDBulletinRef seed = _bulletinQueue.front();
    std::vector<std::size_t> matching;
    for (std::size_t index = 1; index < _bulletinQueue.size(); ++index) {
        const TDBulletin& other = *_bulletinQueue[index];
        if (other.sectionID == seed->sectionID && other.sectionSubtype == seed->sectionSubtype) {
            matching.push_back(index);
        }
    }
    std::vector<TDBulletinRef> additional;
    if (matching.size() >= 3) {
        for (const std::size_t index : matching) {
            additional.push_back(_bulletinQueue[index]);
        }
        for (auto index = matching.rbegin(); index != matching.rend(); ++index) {
            _bulletinQueue.erase(_bulletinQueue.begin() + static_cast<std::ptrdiff_t>(*index));
        }
    }
    if (!seed->allowsAddingToLockScreenWhenUnlocked) {
        _syncLockScreenDismissalsForSeedBulletinAdditionalBulletins(seed, additional);
    }
    auto item =
        KSBulletinBannerItem::itemWithSeedBulletinAdditionalBulletinsAndObserver(seed, additional, _observer);
    _bulletinQueue.erase(_bulletinQueue.begin());
    return item;
}

void KSBulletinBannerController::_syncLockScreenDismissalsForSeedBulletinAdditionalBulletins(
    const TDBulletinRef& seed, const std::vector<TDBulletinRef>& additional) {
    std::vector<TDBulletinRef> bulletins{seed};
    bulletins.insert(bulletins.end(), additional.begin(), additional.end());
    _observer->removeBulletinsInSectionFromFeed(bulletins, seed->sectionID, kLockScreenFeed);
}

std::shared_ptr<KSUIBannerView>
KSBulletinBannerController::newBannerViewForContext(const std::shared_ptr<KSUIBannerContext>& context) {
    if (!context || context->source().get() != static_cast<KSUIBannerSource*>(this)) {
        char reason[256];
        std::snprintf(reason, sizeof reason, "%s sent to incorrect source(%p) -> %s", __func__,
                      static_cast<const void*>(this), context ? context->description().c_str() : "(null)");
        throw InternalInconsistencyException(reason, "-[KSBulletinBannerController newBannerViewForContext:]",
                                             "KSBulletinBannerController", 377);
    }
    return KSDefaultBannerView::withContext(context);
}

// --- Withdrawn banners

void KSBulletinBannerController::_dismissWithdrawnBannerIfNecessaryFromBulletinIDs(
    const std::set<std::string>& bulletinIDs) {
    const auto target = bannerTarget();
    if (!target) {
        return;
    }
    const auto context = target->currentBannerContextForSource(*this);
    const auto item = context ? std::dynamic_pointer_cast<KSBulletinBannerItem>(context->item()) : nullptr;
    const TDBulletinRef seed = item ? item->seedBulletin() : nullptr;
    if (!seed || !bulletinIDs.contains(seed->bulletinID) || target->isShowingModalBanner()) {
        return;
    }
    bool dismiss = item->isSticky();
    if (!dismiss) {
        const double lastClear = lastBadgeClearTimeOfApplication(seed->sectionID);
        dismiss = Date::now().timeIntervalSinceReferenceDate() - lastClear >= kBadgeClearGrace;
    }
    if (dismiss) {
        target->dismissCurrentBannerContextForSource(*this);
    }
}

// --- Pending sections

void KSBulletinBannerController::observerUpdateSectionInfo(TDObserver& observer,
                                                           const std::string& sectionID) {
    if (const auto info = TDBulletinServer::sharedInstance()->sectionInfoForSectionID(sectionID)) {
        observerUpdateSectionInfo(observer, *info);
    }
}

void KSBulletinBannerController::observerUpdateSectionInfo(TDObserver&, const TDSectionInfo& sectionInfo) {
    auto mark = [this](const std::string& key, bool showsInLockScreen) {
        if (showsInLockScreen) {
            _sectionIDsToPend.erase(key);
        } else {
            _sectionIDsToPend.insert(key);
        }
    };
    mark(sectionInfo.sectionID, sectionInfo.showsInLockScreen);
    for (const auto& subsection : sectionInfo.subsections) {
        mark(sectionInfo.sectionID + "-" + subsection.subsectionID, subsection.showsInLockScreen);
    }
}

void KSBulletinBannerController::_markLockedBulletinsAsRead() {
    std::erase_if(_bulletinQueue, [this](const TDBulletinRef& bulletin) {
        const auto keys = pendingKeysForBulletin(*bulletin);
        return !std::includes(_sectionIDsToPend.begin(), _sectionIDsToPend.end(), keys.begin(), keys.end());
    });
}

void KSBulletinBannerController::observerNoteServerConnectionStateChanged(TDObserver& observer,
                                                                          bool connected) {
    if (!connected) {
        return;
    }
    observer.getSectionInfoWithCompletion([this, &observer](const std::vector<TDSectionInfo>& infos) {
        for (const auto& info : infos) {
            observerUpdateSectionInfo(observer, info);
        }
    });
    observer.getAlertBehaviorOverridesWithCompletion([this, &observer](std::uint64_t overrides) {
        observerNoteAlertBehaviorOverridesChanged(observer, overrides);
    });
}

void KSBulletinBannerController::observerNoteAlertBehaviorOverridesChanged(TDObserver&,
                                                                           std::uint64_t overrides) {
    _quietModeEnabled = overrides == 1;
}

// --- Attachments

bool KSBulletinBannerController::observerShouldFetchAttachmentImageBeforeBulletinDelivery(TDObserver&) {
    return true;
}

std::optional<TDThumbnailSizeConstraints>
KSBulletinBannerController::observerThumbnailSizeConstraintsForAttachmentType(TDObserver&,
                                                                              std::int64_t type) {
    return KSBulletinAttachmentFactory::bannerThumbnailConstraintsForAttachmentType(type);
}

std::shared_ptr<Object> KSBulletinBannerController::observerComposedAttachmentImageForTypeThumbnailDataKey(
    TDObserver&, std::int64_t type, const Value::Bytes& data, const std::string&) {
    return KSBulletinAttachmentFactory::bannerImageForAttachmentTypeThumbnailData(type, data);
}

// --- Prepared banners

std::shared_ptr<KSUIBannerContext>
KSBulletinBannerController::_bannerContextForBulletin(const TDBulletinRef& bulletin) {
    auto context = std::make_shared<KSUIBannerContext>(
        sharedFromThis<KSBulletinBannerController>(),
        KSBulletinBannerItem::itemWithBulletinAndObserver(bulletin, _observer));
    context->setTarget(bannerTarget());
    return context;
}

void KSBulletinBannerController::cacheBannerForBulletinCompletion(const TDBulletinRef& bulletin,
                                                                  std::function<void()> completion) {
    const auto target = bannerTarget();
    if (!bulletin || !target) {
        return;
    }
    const auto context = _bannerContextForBulletin(bulletin);
    const std::weak_ptr<KSBulletinBannerController> weakSelf = sharedFromThis<KSBulletinBannerController>();
    target->cacheBannerForContextWithCompletion(
        context, [weakSelf, context, bulletinID = bulletin->bulletinID, completion = std::move(completion)] {
            if (const auto self = weakSelf.lock()) {
                self->_bulletinIdentifierToBannerContextCache[bulletinID] = context;
            }
            if (completion) {
                completion();
            }
        });
}

void KSBulletinBannerController::removeCachedBannerForBulletinID(const std::string& bulletinID) {
    std::shared_ptr<KSUIBannerContext> context;
    if (const auto found = _bulletinIdentifierToBannerContextCache.find(bulletinID);
        found != _bulletinIdentifierToBannerContextCache.end()) {
        context = found->second;
        _bulletinIdentifierToBannerContextCache.erase(found);
    }
    if (const auto target = bannerTarget()) {
        target->removeCachedBannerForContext(context);
    }
}

void KSBulletinBannerController::removeAllCachedBanners() {
    std::vector<std::string> identifiers;
    for (const auto& [identifier, context] : _bulletinIdentifierToBannerContextCache) {
        identifiers.push_back(identifier);
    }
    for (const auto& identifier : identifiers) {
        removeCachedBannerForBulletinID(identifier);
    }
}

void KSBulletinBannerController::modallyPresentBannerForBulletinAction(const TDBulletinRef& bulletin,
                                                                       const TDBulletinAction& action) {
    if (!bulletin) {
        return;
    }
    std::shared_ptr<KSUIBannerContext> context;
    if (const auto found = _bulletinIdentifierToBannerContextCache.find(bulletin->bulletinID);
        found != _bulletinIdentifierToBannerContextCache.end()) {
        context = found->second;
        _bulletinIdentifierToBannerContextCache.erase(found);
    } else {
        context = _bannerContextForBulletin(bulletin);
    }
    context->setPresentingActionIdentifier(action.identifier);
    context->setRequestsModalPresentation(true);
    if (const auto target = bannerTarget()) {
        target->modallyPresentBannerWithContext(context);
    }
}

// --- Targets

void KSBulletinBannerController::bannerTargetManagerDidAddTarget(
    KSUIBannerTargetManager&, const std::shared_ptr<KSUIBannerTargetBase>& target) {
    if (bannerTarget() || !target || target->bannerTargetIdiom() != 0) {
        return;
    }
    _bannerTarget = target;
    target->registerSource(sharedFromThis<KSBulletinBannerController>());
    if (!_bulletinQueue.empty()) {
        _signalTarget();
    }
}

void KSBulletinBannerController::bannerTargetManagerDidRemoveTarget(
    KSUIBannerTargetManager&, const std::shared_ptr<KSUIBannerTargetBase>& target) {
    if (!target || target != bannerTarget()) {
        return;
    }
    target->unregisterSource(sharedFromThis<KSBulletinBannerController>());
    _bannerTarget.reset();
}

// --- Test banners

void KSBulletinBannerController::showTestBanner(bool withActions) {
    const std::uint64_t counter = testBannerCounter()++;
    auto bulletin = std::make_shared<TDBulletin>();
    bulletin->bulletinID = "ID";
    bulletin->title = "Meeting #" + std::to_string(counter);
    bulletin->message = counter % 2 == 1 ? "Design review in the small room,\nat 3 PM today"
                                         : "Design review in the small room, at 3 PM today";
    bulletin->sectionID = std::string(kCalendarBundleIdentifier);
    bulletin->defaultAction = launchAction(kBrowserBundleIdentifier);
    if (counter % 2 == 0) {
        TDAccessoryIcon accessory;
        TDImageDescriptor descriptor;
        descriptor.imageName = "BannerVIPAccessory";
        accessory.imagesByContentSizeCategory[std::string(TKContentSizeCategoryLarge)] = descriptor;
        bulletin->accessoryIcon = accessory;
    }
    if (KSShellServices::current().base().localDefaults()->notificationDefaults()->shouldTestBannerPlayTextTone()) {
        bulletin->sound = TDSound::withToneAlert(2);
    }
    if (withActions && counter % 2 == 0) {
        TDBulletinAction accept = launchAction(kCalendarBundleIdentifier);
        accept.identifier = "view";
        accept.appearance = TDBulletinAction::Appearance{"Accept", std::nullopt, {}, 0};
        TDBulletinAction decline = launchAction(kCalendarBundleIdentifier);
        decline.identifier = "accept";
        decline.appearance = TDBulletinAction::Appearance{"Decline", std::nullopt, {}, 0};
        bulletin->supplementaryActions = {accept, decline};
    }
    observerAddBulletinForFeedPlayLightsAndSirensWithReply(*_observer, bulletin, kTestBannerFeed, true,
                                                           nullptr);
}
