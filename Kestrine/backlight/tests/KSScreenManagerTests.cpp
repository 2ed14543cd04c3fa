/*
 * Connects and disconnects simulated displays and checks how the screen manager offers them to its
 * connection handlers. A display is registered first, then offered to the handlers until one
 * claims it, and the claiming handler hears one setup and, on disconnection, one teardown. The
 * tests read this from two sides: the events a recording handler collects and the number of log
 * records the manager leaves.
 */
#include "backlight/KSScreenManager.h"
#include "base/KSShellServices.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "harness/TestEnvironment.h"
#include "toolkit/TKScreen.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKSDisplay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Claims the displays of one type and records what it hears, with whether the
// manager still knew the display's screen at that moment.
class RecordingHandler final : public KSScreenConnectionHandler {
public:
    explicit RecordingHandler(WKSDisplayType accepts) : _accepts(accepts) {}

    bool screenManagerShouldBindConnectionHandlerToScreenWithDisplay(
        const std::shared_ptr<KSScreenManager>&, const std::shared_ptr<TKScreen>&,
        const std::shared_ptr<WKSDisplay>& display) override {
        // Counts offers, not claims, so a handler that refuses everything still shows how often
        // the manager went through its displays.
        ++asked;
        return display->type() == _accepts;
    }
    void screenManagerDidTriggerConnectionHandlerEventForScreenWithDisplay(
        const std::shared_ptr<KSScreenManager>&, std::int64_t event, const std::shared_ptr<TKScreen>& screen,
        const std::shared_ptr<WKSDisplay>& display) override {
        // Whatever event is not SetUp is written down as a teardown.
        events.push_back((event == SetUp ? "setup " : "teardown ") + display->identifier());
        // Holds for teardown as well as setup: the screen must still be found when the handler is
        // told that its display is going.
        EXPECT_NE(screen, nullptr);
    }

    int asked = 0;
    std::vector<std::string> events;

private:
    const WKSDisplayType _accepts;
};

// Counts the records that contain the text, so a short fragment is enough. The tests compare exact
// totals, which means that records from an earlier test must not be in the log.
std::size_t logged(const std::string& text) {
    return TestEnvironment::logs().recordsContaining(text).size();
}

// Car displays have a connect call of their own; the other types share the general one, with a
// fixed size and process identifier 0.
std::shared_ptr<WKSDisplay> connect(WKSDisplayType type) {
    return type == WKSDisplayType::Car
               ? WKDisplayManager::sharedInstance()->connectCarDisplay(Size{800, 480})
               : WKDisplayManager::sharedInstance()->connectDisplayOfTypeSizeProcessIdentifier(
                     type, Size{640, 480}, 0);
}

TEST(KSScreenManagerTests, DisplaysWaitUnboundUntilAHandlerClaimsThemAndEachIsSetUpOnce) {
    // Connected before the manager is fetched, because the test expects it among the displays
    // found on init. The car, connected afterwards, is logged as a connect instead.
    const auto external = connect(WKSDisplayType::External);
    const auto manager = KSShellServices::current().backlight().screenManager();
    EXPECT_EQ(logged("on init"), 2U) << "the main display and the external one";
    const auto car = connect(WKSDisplayType::Car);
    EXPECT_EQ(logged("on connect"), 1U);

    const auto refuser = std::make_shared<RecordingHandler>(WKSDisplayType::Other);
    manager->addConnectionHandler(refuser);
    // Three unbound displays are offered: main, external and car. The next handler to arrive
    // causes another round over the same three, which brings the count to 6.
    EXPECT_EQ(refuser->asked, 3);
    const auto carHandler = std::make_shared<RecordingHandler>(WKSDisplayType::Car);
    manager->addConnectionHandler(carHandler);
    EXPECT_EQ(refuser->asked, 6) << "every handler is asked again, in the order they came";
    EXPECT_EQ(carHandler->events, (std::vector<std::string>{"setup " + car->identifier()}));
    manager->addConnectionHandler(carHandler);
    EXPECT_EQ(carHandler->events.size(), 1U) << "a handler added twice";

    const auto externalHandler = std::make_shared<RecordingHandler>(WKSDisplayType::External);
    manager->addConnectionHandler(externalHandler);
    EXPECT_EQ(externalHandler->events, (std::vector<std::string>{"setup " + external->identifier()}));
    EXPECT_EQ(carHandler->events.size(), 1U) << "a bound display is not offered again";

    // A second connect of the same pairing changes nothing.
    manager->displayManagerDidConnectDisplay(WKDisplayManager::sharedInstance(), car);
    EXPECT_EQ(carHandler->events.size(), 1U);
    // One binding for the car and one for the external display; the repeated connect adds none.
    EXPECT_EQ(logged("binding display="), 2U);

    WKDisplayManager::sharedInstance()->disconnectDisplay(car);
    // The teardown is checked after the run loop has drained, so that work queued by the
    // disconnection is done.
    RunLoop::runUntilIdle();
    EXPECT_EQ(carHandler->events,
              (std::vector<std::string>{"setup " + car->identifier(), "teardown " + car->identifier()}));
    EXPECT_EQ(logged("unregistering display="), 1U);
    EXPECT_EQ(logged("calling teardown with display="), 1U);
}

TEST(KSScreenManagerTests, AnUnboundDisplayIsOnlyForgottenAndBadCallsAreReported) {
    const auto manager = KSShellServices::current().backlight().screenManager();
    const auto handler = std::make_shared<RecordingHandler>(WKSDisplayType::Car);
    manager->addConnectionHandler(handler);
    // The handler accepts car displays only, so this one stays unbound and its disconnection must
    // log an unregistering but no teardown.
    const auto music = connect(WKSDisplayType::Music);
    WKDisplayManager::sharedInstance()->disconnectDisplay(music);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(handler->events.empty());
    EXPECT_EQ(logged("unregistering display="), 1U);
    EXPECT_EQ(logged("calling teardown"), 0U);

    // The display was forgotten above, so a second disconnect finds no screen for it and is
    // logged. A null display on connect is logged in the same way, while a null handler throws.
    manager->displayManagerDidDisconnectDisplay(WKDisplayManager::sharedInstance(), music);
    EXPECT_EQ(logged("got a disconnect notification without a screen"), 1U);
    manager->displayManagerDidConnectDisplay(WKDisplayManager::sharedInstance(), nullptr);
    EXPECT_EQ(logged("got a connect notification without a screen"), 1U);
    EXPECT_THROW(manager->addConnectionHandler(nullptr), InternalInconsistencyException);
}

} // namespace
