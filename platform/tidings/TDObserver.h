#pragma once

#include "foundation/Object.h"
#include "tidings/TDBulletin.h"
#include "tidings/TDSectionInfo.h"
#include "tidings/TDThumbnailSizeConstraints.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class Executor;
class TDObserver;

// The gateway of the device's own screen.
inline constexpr std::string_view TDLocalGatewayName = "TDLocalGateway";

// Feeds an observer may ask for (a bit set). Settings (alert-behaviour
// overrides, section order and section info) come on the settings feed.
inline constexpr std::uint64_t TDObserverFeedNone = 0;
inline constexpr std::uint64_t TDObserverFeedLockScreen = 1 << 0;
// Every bulletin that becomes a notification request.
inline constexpr std::uint64_t TDObserverFeedNotifications = 1 << 1;
inline constexpr std::uint64_t TDObserverFeedSettings = 1 << 8;

// What a bulletin observer's delegate hears; every call is optional. Main thread.
class TDObserverDelegate {
public:
    virtual ~TDObserverDelegate() = default;
    virtual void observerNoteAlertBehaviorOverridesChanged(TDObserver&, std::uint64_t) {}
    virtual void observerNoteAlertBehaviorOverrideStateChanged(TDObserver&, std::uint64_t) {}
    virtual void observerNoteServerConnectionStateChanged(TDObserver&, bool) {}
    virtual void observerUpdateSectionOrderRule(TDObserver&, std::int64_t) {}
    virtual void observerUpdateSectionOrder(TDObserver&, const std::vector<std::string>&) {}
    virtual void observerUpdateSectionInfo(TDObserver&, const std::string&) {}
    virtual void observerAddBulletinForFeed(TDObserver&, const TDBulletinRef&, std::uint64_t) {}
    virtual void observerModifyBulletin(TDObserver&, const TDBulletinRef&) {}
    virtual void observerRemoveBulletin(TDObserver&, const TDBulletinRef&) {}
    // Bulletins the server no longer knows, by identifier.
    virtual void observerNoteInvalidatedBulletinIDs(TDObserver&, const std::vector<std::string>&) {}
    // Gateways only: a new bulletin, in place of observerAddBulletinForFeed.
    // The reply says whether the gateway presents it; a delegate that does not
    // answer declines.
    virtual void observerAddBulletinForFeedPlayLightsAndSirensWithReply(TDObserver&, const TDBulletinRef&,
                                                                        std::uint64_t, bool,
                                                                        const std::function<void(bool)>& reply) {
        reply(false);
    }
    // Attachments: whether the server fetches the thumbnail before it
    // delivers the bulletin, the constraints it renders a thumbnail to, and
    // the image shown from a rendered thumbnail (PNG data). None by default.
    virtual bool observerShouldFetchAttachmentImageBeforeBulletinDelivery(TDObserver&) { return false; }
    virtual std::optional<TDThumbnailSizeConstraints>
    observerThumbnailSizeConstraintsForAttachmentType(TDObserver&, std::int64_t) {
        return std::nullopt;
    }
    virtual std::shared_ptr<Object> observerComposedAttachmentImageForTypeThumbnailDataKey(TDObserver&, std::int64_t,
                                                                                           const Value::Bytes&,
                                                                                           const std::string&) {
        return nullptr;
    }
};

// A client of the bulletin server. It delivers nothing until it is given a
// feed, and nothing after `invalidate`. Made with std::make_shared; main thread.
class TDObserver final : public Object {
public:
    TDObserver();
    ~TDObserver() override;
    // An observer that is a gateway: the server offers it each new bulletin
    // on `queue` and keeps its reply.
    static std::shared_ptr<TDObserver> withQueueAsGatewayPriority(std::shared_ptr<Executor> queue,
                                                                  std::string gatewayName, std::int64_t priority);

    bool isGateway() const { return _gatewayName.has_value(); }
    const std::optional<std::string>& gatewayName() const { return _gatewayName; }
    std::int64_t gatewayPriority() const { return _gatewayPriority; }
    const std::shared_ptr<Executor>& queue() const { return _queue; }

    std::weak_ptr<TDObserverDelegate> delegate() const { return _delegate; }
    void setDelegate(std::weak_ptr<TDObserverDelegate> delegate) { _delegate = std::move(delegate); }
    std::uint64_t observerFeed() const { return _feed; }
    void setObserverFeed(std::uint64_t feed);
    void invalidate();
    bool isValid() const { return _valid; }

    // The completions run at once, with the server's current value.
    void getAlertBehaviorOverridesWithCompletion(const std::function<void(std::uint64_t)>& completion) const;
    void getSectionOrderRuleWithCompletion(const std::function<void(std::int64_t)>& completion) const;
    // Every section's settings, in section order of identifiers.
    void getSectionInfoWithCompletion(const std::function<void(const std::vector<TDSectionInfo>&)>& completion) const;

    // The published bulletins of `sectionID` whose publisher match identifier
    // is one of `matchIDs` (none from an invalidated observer).
    void getBulletinsForPublisherMatchIDsSectionIDWithCompletion(
        const std::vector<std::string>& matchIDs, const std::string& sectionID,
        const std::function<void(const std::vector<TDBulletinRef>&)>& completion) const;

    // Takes the bulletins off `feed` only: observers of that feed hear them
    // removed, the other feeds keep them.
    void removeBulletinsInSectionFromFeed(const std::vector<TDBulletinRef>& bulletins, const std::string& sectionID,
                                          std::uint64_t feed);
    // The user is done with the bulletins: the server withdraws them.
    void clearBulletinsInSection(const std::vector<TDBulletinRef>& bulletins, const std::string& sectionID);

    // Withdraws the bulletins of `bulletinIDs` that belong to `sectionID`
    // (the user cleared them); others are left alone.
    void clearBulletinsInSection(const std::vector<std::string>& bulletinIDs, const std::string& sectionID) const;

    // Called by the server.
    bool wantsFeed(std::uint64_t feed) const { return _valid && (_feed & feed) != 0; }

private:
    std::weak_ptr<TDObserverDelegate> _delegate;
    std::uint64_t _feed = TDObserverFeedNone;
    bool _valid = true;
    std::optional<std::string> _gatewayName;
    std::int64_t _gatewayPriority = 0;
    std::shared_ptr<Executor> _queue;
};
