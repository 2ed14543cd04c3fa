/*
 * Exercises the display manager: which displays it lists, how it pairs them with toolkit screens,
 * and when it reports a connection to observers. Most of the tests build a manager directly with a
 * main size of 375 by 667, while the first goes through the shared instance to see the size of the
 * loaded device profile. Reports are judged against the manager's list as it stands inside the
 * callback, so the order of listing and reporting is checked as well as the calls. The last test
 * covers the display value type: its valid range, names, equality and hash.
 */
#include "welkin/WKDisplayManager.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogCapture.h"
#include "foundation/SingletonRegistry.h"
#include "simulator/SimulatedDevice.h"
#include "toolkit/TKScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Records each call with whether the display was listed at the time.
class RecordingDisplayObserver : public WKDisplayManagerObserver {
public:
    // Reports in order of arrival, such as "did connect car-1 (listed)".
    std::vector<std::string> events;

    void displayManagerWillConnectDisplay(const std::shared_ptr<WKDisplayManager>& manager,
                                          const std::shared_ptr<WKSDisplay>& display) override {
        record("will connect", manager, display);
    }
    void displayManagerDidConnectDisplay(const std::shared_ptr<WKDisplayManager>& manager,
                                         const std::shared_ptr<WKSDisplay>& display) override {
        record("did connect", manager, display);
    }
    void displayManagerDidDisconnectDisplay(const std::shared_ptr<WKDisplayManager>& manager,
                                            const std::shared_ptr<WKSDisplay>& display) override {
        record("did disconnect", manager, display);
    }

private:
    // Asks the manager for its list while the report is still being delivered, which fixes whether
    // the list changes before or after that report. The search compares shared pointers, so
    // another display with the same identifier would not count as listed.
    void record(const std::string& what, const std::shared_ptr<WKDisplayManager>& manager,
                const std::shared_ptr<WKSDisplay>& display) {
        const auto displays = manager->displays();
        const bool listed = std::ranges::find(displays, display) != displays.end();
        events.push_back(what + " " + display->identifier() + (listed ? " (listed)" : " (not listed)"));
    }
};

TEST(WKDisplayTests, TheMainDisplayHasTheDevicesScreenSize) {
    struct Case {
        const char* profile;
        Size size;
    };
    // The reset comes before the profile is loaded, and the shared manager is first asked for
    // after that. In the other order the tablet round could still meet the phone's 375 by 667
    // display.
    for (const Case& test : {Case{"phone", {375, 667}}, Case{"tablet", {768, 1024}}}) {
        SingletonRegistry::resetAll();
        ASSERT_EQ(SimulatedDevice::sharedInstance()->loadEmbeddedProfile(test.profile), std::nullopt);
        auto main = WKDisplayManager::sharedInstance()->mainDisplay();
        EXPECT_EQ(main->referenceBounds(), (Rect{{0, 0}, test.size})) << test.profile;
        EXPECT_EQ(main->type(), WKSDisplayType::Main);
        EXPECT_TRUE(main->isMainDisplay());
        EXPECT_FALSE(main->isCarDisplay());
        EXPECT_EQ(WKDisplayManager::sharedInstance()->displays(),
                  std::vector<std::shared_ptr<WKSDisplay>>{main});
    }
}

TEST(WKDisplayTests, ACarDisplayConnectsAndDisconnects) {
    auto manager = std::make_shared<WKDisplayManager>(Size{375, 667});
    auto observer = std::make_shared<RecordingDisplayObserver>();
    manager->addObserver(observer);

    auto car = manager->connectCarDisplay({800, 480});
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(car->isCarDisplay());
    EXPECT_EQ(car->referenceBounds(), (Rect{{0, 0}, {800, 480}}));
    // The main display stays in front and the car display follows it.
    EXPECT_EQ(manager->displays(), (std::vector<std::shared_ptr<WKSDisplay>>{manager->mainDisplay(), car}));
    manager->disconnectDisplay(car);
    EXPECT_EQ(manager->displays().size(), 1u);
    auto again = manager->connectCarDisplay({800, 480});

    // A display is announced before it is listed, confirmed once listed, and reported gone after
    // it has left the list. The second connection has the same size but is named car-2, so an
    // identifier is not reused after a disconnect.
    EXPECT_EQ(observer->events,
              (std::vector<std::string>{"will connect car-1 (not listed)", "did connect car-1 (listed)",
                                        "did disconnect car-1 (not listed)",
                                        "will connect car-2 (not listed)", "did connect car-2 (listed)"}));
    // Type and size match here; the identifiers car-1 and car-2 make the two unequal.
    EXPECT_FALSE(again->isEqual(*car));
}

TEST(WKDisplayTests, EachConnectedDisplayHasAToolkitScreen) {
    auto manager = std::make_shared<WKDisplayManager>(Size{375, 667});
    EXPECT_EQ(manager->carDisplay(), nullptr);
    EXPECT_EQ(manager->screenForDisplay(manager->mainDisplay()), TKScreen::mainScreen());

    auto car = manager->connectCarDisplay({800, 480});
    ASSERT_EQ(manager->carDisplay(), car);
    std::shared_ptr<TKScreen> screen = manager->screenForDisplay(car);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->bounds(), (Rect{{0, 0}, {800, 480}}));
    EXPECT_EQ(screen->scale(), WKDisplayManager::kCarDisplayScale);
    // Connecting the car also puts its screen in the toolkit's own list, behind the main screen.
    EXPECT_EQ(TKScreen::screens(), (std::vector<std::shared_ptr<TKScreen>>{TKScreen::mainScreen(), screen}));

    // The main display follows the main screen when the device replaces it.
    auto replaced = TKScreen::withSizeScaleIdiom({375, 667}, 3, TKUserInterfaceIdiom::Phone);
    TKScreen::setMainScreen(replaced);
    EXPECT_EQ(manager->screenForDisplay(manager->mainDisplay()), replaced);

    manager->disconnectDisplay(car);
    EXPECT_EQ(manager->carDisplay(), nullptr);
    // A display that has been disconnected maps to no screen, even though the caller still holds
    // it.
    EXPECT_EQ(manager->screenForDisplay(car), nullptr);
    EXPECT_EQ(TKScreen::screens(), std::vector<std::shared_ptr<TKScreen>>{replaced});
    EXPECT_EQ(manager->screenForDisplay(nullptr), nullptr);
}

TEST(WKDisplayTests, ChangesThatDoNotApplyAreRefused) {
    auto manager = std::make_shared<WKDisplayManager>(Size{375, 667});
    auto car = manager->connectCarDisplay({800, 480});
    auto observer = std::make_shared<RecordingDisplayObserver>();
    // Added after the car has connected, so a correct run leaves this observer with no events at
    // all.
    manager->addObserver(observer);

    // Five calls follow, and five refusals must be logged: a second car display, a car display of
    // zero width, disconnecting the main display, disconnecting a display this manager never
    // connected, and disconnecting null.
    auto capture = LogCapture::begin();
    EXPECT_EQ(manager->connectCarDisplay({800, 480}), nullptr);
    EXPECT_EQ(manager->connectCarDisplay({0, 480}), nullptr);
    manager->disconnectDisplay(manager->mainDisplay());
    manager->disconnectDisplay(
        std::make_shared<WKSDisplay>(WKSDisplayType::Car, "car-9", Rect{{0, 0}, {1, 1}}));
    manager->disconnectDisplay(nullptr);
    EXPECT_EQ(capture->recordsContaining("Refusing to").size(), 5u);
    LogCapture::end();

    EXPECT_TRUE(observer->events.empty());
    // The main display and the first car display are both still there.
    EXPECT_EQ(manager->displays().size(), 2u);
}

TEST(WKDisplayTests, DisplayTypes) {
    // Steps one past each end of the valid range 0 to 6, so -1 and 7 must be rejected.
    for (std::int64_t type = -1; type <= 7; ++type) {
        EXPECT_EQ(WKSDisplayTypeIsValid(type), type >= 0 && type <= 6) << type;
    }
    EXPECT_EQ(WKSDisplay::nameForDisplayType(WKSDisplayType::Main), "Main");
    EXPECT_EQ(WKSDisplay::nameForDisplayType(WKSDisplayType::Car), "Car");
    EXPECT_THROW(WKSDisplay(static_cast<WKSDisplayType>(7), "x", Rect{}), InternalInconsistencyException);

    WKSDisplay main(WKSDisplayType::Main, "main", Rect{{0, 0}, {375, 667}});
    // Shares type and identifier with the first display but not its bounds. Equality leaves the
    // bounds out, and the hash must agree with it.
    WKSDisplay sameIdentifier(WKSDisplayType::Main, "main", Rect{{0, 0}, {768, 1024}});
    EXPECT_TRUE(main.isEqual(sameIdentifier));
    EXPECT_EQ(main.hash(), sameIdentifier.hash());
    EXPECT_NE(main.description().find("type = Main"), std::string::npos);
}

} // namespace
