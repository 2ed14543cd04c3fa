/*
 * Publishes and withdraws bulletins on the shared server and compares what observers' delegates
 * hear, written as strings in order of arrival. The strings carry identifier, title and feed, so
 * one vector comparison checks the kind, content, order and number of the calls. Observers hold
 * their delegates weakly, so each test keeps its recorder in a local shared pointer.
 */
#include "tidings/TDBulletinServer.h"
#include "tidings/TDObserver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class BulletinRecorder final : public TDObserverDelegate {
public:
    void observerAddBulletinForFeed(TDObserver&, const TDBulletinRef& bulletin, std::uint64_t feed) override {
        calls.push_back("add " + bulletin->bulletinID + " " + bulletin->title + " feed " +
                        std::to_string(feed));
    }
    void observerModifyBulletin(TDObserver&, const TDBulletinRef& bulletin) override {
        calls.push_back("modify " + bulletin->bulletinID + " " + bulletin->title);
    }
    void observerRemoveBulletin(TDObserver&, const TDBulletinRef& bulletin) override {
        calls.push_back("remove " + bulletin->bulletinID);
    }
    std::vector<std::string> calls;
};

// Makes a new object on each call, so two bulletins with the same identifier are still distinct
// objects. The server therefore has to match them by identifier, not by pointer.
TDBulletinRef bulletin(const std::string& identifier, const std::string& title) {
    auto made = std::make_shared<TDBulletin>();
    made->bulletinID = identifier;
    made->sectionID = "com.example.mail";
    made->title = title;
    return made;
}

} // namespace

TEST(TDBulletinPublishingTests, BulletinsAreAddedModifiedAndRemovedOnTheirFeeds) {
    auto server = TDBulletinServer::sharedInstance();
    auto everything = std::make_shared<BulletinRecorder>();
    auto settingsOnly = std::make_shared<BulletinRecorder>();
    auto both = std::make_shared<TDObserver>();
    auto settings = std::make_shared<TDObserver>();
    both->setDelegate(everything);
    settings->setDelegate(settingsOnly);
    // The two bits combine to 1 | 2 = 3, the same set the first bulletin is published on. One call
    // arrives all the same, and it names feed 1.
    both->setObserverFeed(TDObserverFeedLockScreen | TDObserverFeedNotifications);
    settings->setObserverFeed(TDObserverFeedSettings);

    server->publishBulletin(bulletin("a", "Hello"), TDObserverFeedNotifications | TDObserverFeedLockScreen);
    // The identifier is already published, so this replaces the stored bulletin and is heard as a
    // modification, not as a second add.
    server->publishBulletin(bulletin("a", "Hello again"), TDObserverFeedNotifications);
    EXPECT_EQ(server->bulletinWithID("a")->title, "Hello again");
    server->withdrawBulletinWithID("a");
    // Withdrawing an identifier that is already gone is harmless and silent: the list below holds
    // a single "remove a".
    server->withdrawBulletinWithID("a");
    EXPECT_EQ(server->bulletinWithID("a"), nullptr);

    // An observer of two of the bulletin's feeds hears of it once.
    EXPECT_EQ(everything->calls,
              (std::vector<std::string>{"add a Hello feed 1", "modify a Hello again", "remove a"}));
    EXPECT_TRUE(settingsOnly->calls.empty());
}

TEST(TDBulletinPublishingTests, RefusesBulletinsWithoutIdentifierOrFeed) {
    auto server = TDBulletinServer::sharedInstance();
    auto recorder = std::make_shared<BulletinRecorder>();
    auto observer = std::make_shared<TDObserver>();
    observer->setDelegate(recorder);
    observer->setObserverFeed(TDObserverFeedNotifications);

    server->publishBulletin(nullptr, TDObserverFeedNotifications);
    server->publishBulletin(bulletin("", "Nameless"), TDObserverFeedNotifications);
    // Feed 0 has no bit set, so the bulletin has nowhere to go. It is not stored either, which the
    // lookup of "b" below confirms.
    server->publishBulletin(bulletin("b", "Nowhere"), TDObserverFeedNone);
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_EQ(server->bulletinWithID("b"), nullptr);
}
