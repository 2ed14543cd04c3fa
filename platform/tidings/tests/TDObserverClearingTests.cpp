#include "tidings/TDBulletinServer.h"
#include "tidings/TDObserver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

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
    observer->clearBulletinsInSection({"a", "c", "unknown"}, "com.example.mail");
    EXPECT_FALSE(server->bulletinWithID("a"));
    EXPECT_TRUE(server->bulletinWithID("b")) << "not named";
    EXPECT_TRUE(server->bulletinWithID("c")) << "another section";

    observer->invalidate();
    observer->clearBulletinsInSection({"b"}, "com.example.mail");
    EXPECT_TRUE(server->bulletinWithID("b")) << "an invalidated observer clears nothing";
}
