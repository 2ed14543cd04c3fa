/*
 * Covers two things an observer can ask of the server about a section's published bulletins: to
 * withdraw them by identifier, and to find them by publisher match identifier. Both are limited to
 * the section named in the call, and both stop working once the observer is invalidated. The
 * observers are given neither feed nor delegate, since these requests depend on neither.
 */
#include "tidings/TDBulletinServer.h"
#include "tidings/TDObserver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TDBulletinRef clearedBulletin(const std::string& identifier, const std::string& section) {
    auto made = std::make_shared<TDBulletin>();
    made->bulletinID = identifier;
    made->sectionID = section;
    return made;
}

} // namespace

TEST(TDObserverClearingTests, ClearingWithdrawsOnlyTheNamedBulletinsOfTheSection) {
    const auto server = TDBulletinServer::sharedInstance();
    server->publishBulletin(clearedBulletin("a", "com.example.mail"), TDObserverFeedNotifications);
    server->publishBulletin(clearedBulletin("b", "com.example.mail"), TDObserverFeedNotifications);
    server->publishBulletin(clearedBulletin("c", "com.example.chat"), TDObserverFeedNotifications);
    const auto observer = std::make_shared<TDObserver>();
    // Of the three names only "a" is both published and in the mail section. "c" belongs to chat
    // and "unknown" to nothing; both are skipped without stopping the rest.
    observer->clearBulletinsInSection({"a", "c", "unknown"}, "com.example.mail");
    EXPECT_FALSE(server->bulletinWithID("a"));
    EXPECT_TRUE(server->bulletinWithID("b")) << "not named";
    EXPECT_TRUE(server->bulletinWithID("c")) << "another section";

    observer->invalidate();
    // "b" is in the right section and would be withdrawn by a valid observer, so its survival is
    // due to the invalidation alone.
    observer->clearBulletinsInSection({"b"}, "com.example.mail");
    EXPECT_TRUE(server->bulletinWithID("b")) << "an invalidated observer clears nothing";
}

TEST(TDObserverClearingTests, BulletinsAreFoundByPublisherMatchIdentifierWithinTheirSection) {
    const auto server = TDBulletinServer::sharedInstance();
    const auto publish = [&server](const std::string& identifier, const std::string& section,
                                   const std::string& matchID) {
        auto made = std::make_shared<TDBulletin>();
        made->bulletinID = identifier;
        made->sectionID = section;
        made->publisherMatchID = matchID;
        server->publishBulletin(made, TDObserverFeedNotifications);
    };
    // "m2" goes first on purpose: publication order then differs from the order of both the
    // bulletin and the match identifiers, so a sorted result would be noticed.
    publish("m2", "com.example.notes", "match-b");
    publish("m1", "com.example.notes", "match-a");
    publish("m3", "com.example.other", "match-a");
    publish("m4", "com.example.notes", "");
    // Replacing a bulletin must not move it to the end, or the combined search below would give
    // "m1" before "m2".
    publish("m2", "com.example.notes", "match-b"); // published again: keeps its place

    const auto observer = std::make_shared<TDObserver>();
    std::vector<std::string> found;
    const auto fetch = [&](const std::vector<std::string>& matchIDs) {
        // `found` is shared by all the searches, so it is emptied first. Returning it right after
        // the request works because the completion runs before the request returns.
        found.clear();
        observer->getBulletinsForPublisherMatchIDsSectionIDWithCompletion(
            matchIDs, "com.example.notes", [&found](const std::vector<TDBulletinRef>& bulletins) {
                for (const auto& bulletin : bulletins) {
                    found.push_back(bulletin->bulletinID);
                }
            });
        return found;
    };
    EXPECT_EQ(fetch({"match-a"}), (std::vector<std::string>{"m1"})) << "not the other section's";
    // The match identifiers are asked for as a, b, yet the bulletin matching b comes first: the
    // order of the request does not matter.
    EXPECT_EQ(fetch({"match-a", "match-b"}), (std::vector<std::string>{"m2", "m1"})) << "in publication order";
    // "m4" has an empty match identifier, so a plain comparison would find it here. Empty stands
    // for having none and matches nothing.
    EXPECT_TRUE(fetch({""}).empty()) << "a bulletin without a match identifier is never found";
    EXPECT_TRUE(fetch({"unknown"}).empty());

    observer->invalidate();
    EXPECT_TRUE(fetch({"match-a"}).empty()) << "an invalidated observer finds nothing";
}
