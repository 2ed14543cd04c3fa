#pragma once

#include "foundation/Object.h"
#include "tidings/TDObserver.h"

#include <functional>
#include <memory>

// The device's own screen as the bulletin server's local gateway: it takes a
// bulletin while the screen is on and unlocked, or while a car screen is
// active. Made once at start-up; main thread.
class KSBulletinLocalObserverGateway final : public Object, public TDObserverDelegate {
public:
    static constexpr std::int64_t kGatewayPriority = 2;
    // Lock screen, notifications and the feeds up to bit 4, and bit 7.
    static constexpr std::uint64_t kObserverFeed = 159;

    static std::shared_ptr<KSBulletinLocalObserverGateway> create();

    const std::shared_ptr<TDObserver>& tdObserver() const { return _tdObserver; }

    void observerAddBulletinForFeedPlayLightsAndSirensWithReply(TDObserver& observer, const TDBulletinRef& bulletin,
                                                                std::uint64_t feed, bool playLightsAndSirens,
                                                                const std::function<void(bool)>& reply) override;

private:
    std::shared_ptr<TDObserver> _tdObserver;
};
