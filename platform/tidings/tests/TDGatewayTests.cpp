/*
 * Checks the path of a new bulletin to a gateway: the server puts the offer on the gateway's
 * queue, the delegate answers through the reply callback, and the server keeps the answer by
 * bulletin and gateway name. The queue here is the main one, so no offer is made until the test
 * runs the loop. That gap lets the tests look at the state, or invalidate the gateway, between
 * publishing and offering.
 */
#include "tidings/TDBulletinServer.h"
#include "tidings/TDObserver.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Gateway final : public TDObserverDelegate {
public:
    // Recorded so that a plain add would show up in `calls`; a gateway is expected to get the
    // offer below in its place.
    void observerAddBulletinForFeed(TDObserver&, const TDBulletinRef& bulletin, std::uint64_t) override {
        calls.push_back("add " + bulletin->bulletinID);
    }
    void observerAddBulletinForFeedPlayLightsAndSirensWithReply(TDObserver&, const TDBulletinRef& bulletin,
                                                                std::uint64_t feed, bool playLightsAndSirens,
                                                                const std::function<void(bool)>& reply) override {
        calls.push_back("offer " + bulletin->bulletinID + " feed " + std::to_string(feed) +
                        (playLightsAndSirens ? " alerting" : " quiet"));
        // Answers at once with the value `presents` has when the offer runs, not the one it had
        // when the bulletin was published.
        reply(presents);
    }
    bool presents = true;
    std::vector<std::string> calls;
};

TDBulletinRef bulletin(const std::string& identifier, bool withSound) {
    auto made = std::make_shared<TDBulletin>();
    made->bulletinID = identifier;
    made->sectionID = "com.example.mail";
    // The sound decides how the offer is described: with one the server asks for lights and sirens
    // ("alerting"), without one it does not ("quiet").
    if (withSound) {
        made->sound = TDSound{1007};
    }
    return made;
}

} // namespace

TEST(TDGatewayTests, AGatewayIsOfferedNewBulletinsOnItsQueueAndItsReplyIsKept) {
    const auto server = TDBulletinServer::sharedInstance();
    const auto delegate = std::make_shared<Gateway>();
    const auto gateway =
        TDObserver::withQueueAsGatewayPriority(DispatchQueue::main(), std::string(TDLocalGatewayName), 2);
    gateway->setDelegate(delegate);
    gateway->setObserverFeed(TDObserverFeedLockScreen | TDObserverFeedNotifications);
    EXPECT_TRUE(gateway->isGateway());
    EXPECT_EQ(gateway->gatewayPriority(), 2);

    server->publishBulletin(bulletin("a", true), TDObserverFeedNotifications);
    EXPECT_TRUE(delegate->calls.empty()) << "offered on the gateway's queue";
    // The loop must run before `presents` changes, or the offer of "a" would be answered with
    // false too.
    RunLoop::runUntilIdle();
    delegate->presents = false;
    server->publishBulletin(bulletin("b", false), TDObserverFeedLockScreen);
    // "a" is already published, so this is a modification and brings no offer. Its kept reply
    // stays true although the delegate would now decline.
    server->publishBulletin(bulletin("a", false), TDObserverFeedNotifications);
    RunLoop::runUntilIdle();

    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"offer a feed 2 alerting", "offer b feed 1 quiet"}))
        << "a change is not offered again";
    const std::string name(TDLocalGatewayName);
    EXPECT_EQ(server->gatewayReplyForBulletinID("a", name), true);
    EXPECT_EQ(server->gatewayReplyForBulletinID("b", name), false);
    // No value means that no reply is known for that pair of bulletin and gateway, unlike false,
    // which is a gateway that declined.
    EXPECT_EQ(server->gatewayReplyForBulletinID("a", "other"), std::nullopt);
    // Withdrawing the bulletin discards its replies as well.
    server->withdrawBulletinWithID("a");
    EXPECT_EQ(server->gatewayReplyForBulletinID("a", name), std::nullopt);
}

TEST(TDGatewayTests, AnInvalidatedGatewayIsNotOffered) {
    const auto server = TDBulletinServer::sharedInstance();
    const auto delegate = std::make_shared<Gateway>();
    const auto gateway =
        TDObserver::withQueueAsGatewayPriority(DispatchQueue::main(), std::string(TDLocalGatewayName), 2);
    gateway->setDelegate(delegate);
    gateway->setObserverFeed(TDObserverFeedNotifications);
    server->publishBulletin(bulletin("a", true), TDObserverFeedNotifications);
    // The offer is already queued at this point, so validity has to be checked again when the
    // queue runs it, not just at publication. Without an offer there is no reply to keep.
    gateway->invalidate();
    RunLoop::runUntilIdle();
    EXPECT_TRUE(delegate->calls.empty());
    EXPECT_EQ(server->gatewayReplyForBulletinID("a", std::string(TDLocalGatewayName)), std::nullopt);
}
