/*
 * Checks that taking an added screen away posts one disconnect notification that carries the
 * screen, and that the main screen cannot be taken away.
 */
#include "toolkit/TKScreen.h"

#include "foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(TKScreenDisconnectTest, RemovingAScreenTellsThoseWatchingIt) {
    auto external = TKScreen::withSizeScaleIdiom({1920, 1080}, 1, TKUserInterfaceIdiom::Unspecified);
    TKScreen::addScreen(external);
    std::vector<std::shared_ptr<Object>> disconnected;
    // With no object given, the observer hears of any screen, so a notification for the main
    // screen would be caught too.
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(TKScreenDidDisconnectNotification), nullptr, nullptr,
        [&disconnected](const Notification& notification) { disconnected.push_back(notification.object()); });

    TKScreen::removeScreen(TKScreen::mainScreen());
    EXPECT_TRUE(disconnected.empty()) << "the main screen stays";
    TKScreen::removeScreen(external);
    TKScreen::removeScreen(external);
    ASSERT_EQ(disconnected.size(), 1U) << "a screen that is no longer there is not removed again";
    EXPECT_EQ(disconnected.front(), external);
    // The centre is shared and the block refers to a local vector, so the observer must go before
    // the test returns.
    NotificationCenter::defaultCenter()->removeObserver(token);
}

} // namespace
