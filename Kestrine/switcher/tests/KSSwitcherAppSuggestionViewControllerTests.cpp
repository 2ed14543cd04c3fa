/*
 * Exercises the controller that offers a suggested application in a banner at the bottom of the
 * screen and slides its page up on a tap or a pan. The fixture puts the controller's view in a
 * phone-sized window with a recording delegate; the tests set a suggestion, advance the run loop
 * and read the banner, the page and what the delegate was told. Taps and pans enter through the
 * controller's test API, so no touches are injected. A pan is begun before it is finished, and
 * animations need simulated time before their result can be read. The last test checks the
 * banner's reason text without a controller.
 */
#include "switcher/KSSwitcherAppSuggestionViewController.h"

#include "applications/KSBestAppSuggestion.h"
#include "icons/tests/DeviceScreenTestSupport.h"
#include "switcher/KSDeckSwitcherPageView.h"
#include "switcher/KSFirstWakeGreeting.h"
#include "switcher/KSSwitcherAppSuggestionBottomBannerView.h"
#include "switcher/KSSwitcherAppSuggestionViewControllerTestApi.h"

#include "dispatch/RunLoop.h"
#include "foundation/Calendar.h"
#include "foundation/Date.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Banner = KSSwitcherAppSuggestionBottomBannerView;

// A suggestion of an application by its identifier, with the answers a test sets.
class TestSuggestion final : public KSBestAppSuggestion {
public:
    // Two objects made with the same identifier count as equal suggestions to the controller,
    // which the banner test relies on. The answers below start out neutral, so a plain instance
    // gives no reason to show.
    explicit TestSuggestion(std::string identifier, std::string bundle = "com.example.maps")
        : _identifier(std::move(identifier)), _bundle(std::move(bundle)) {}
    std::string uniqueIdentifier() const override { return _identifier; }
    std::string bundleIdentifier() const override { return _bundle; }
    bool isPrediction() const override { return prediction; }
    bool isFirstWakePrediction() const override { return firstWake; }
    bool isHeadphonesPrediction() const override { return headphones; }
    std::string originatingDeviceName() const override { return device; }

    bool prediction = false;
    bool firstWake = false;
    bool headphones = false;
    std::string device;

private:
    std::string _identifier;
    std::string _bundle;
};

// Takes the deck's place as delegate and notes activations in order, so a test can check both
// which suggestion arrived and how often. A null suggestion is noted as an empty string.
class RecordingDeck final : public Object, public KSSwitcherAppSuggestionViewControllerDelegate {
public:
    void suggestionViewControllerActivatedSuggestion(KSSwitcherAppSuggestionViewController&,
                                                     const std::shared_ptr<const KSBestAppSuggestion>& suggestion) override {
        activated.push_back(suggestion ? suggestion->uniqueIdentifier() : "");
    }
    TKInterfaceOrientation orientationForSuggestionViewController(KSSwitcherAppSuggestionViewController&) override {
        return TKInterfaceOrientation::Portrait;
    }
    std::vector<std::string> activated;
};

class KSSwitcherAppSuggestionViewControllerTests : public ::testing::Test {
protected:
    // One test calls this again for each of its cases. The window and the controller are then made
    // anew, while the deck belongs to the fixture object and keeps its record.
    void SetUp() override {
        useDevice(0, Size{375, 667}, 2);
        window = std::make_shared<TKWindow>(Rect::make(0, 0, 375, 667));
        window->makeKeyAndVisible();
        controller = std::make_shared<KSSwitcherAppSuggestionViewController>();
        controller->setDelegate(deck);
        window->addSubview(controller->view());
        controller->view()->setFrame(window->bounds());
        controller->setShowSuggestions(true);
    }
    // Offers the suggestion and lets the banner come up.
    void offer(const std::shared_ptr<const KSBestAppSuggestion>& suggestion) {
        controller->setBestAppSuggestion(suggestion);
        // One second covers the banner's entrance and also the departure of an older banner it
        // replaces.
        RunLoop::advance(1);
    }

    std::shared_ptr<TKWindow> window;
    std::shared_ptr<RecordingDeck> deck = std::make_shared<RecordingDeck>();
    std::shared_ptr<KSSwitcherAppSuggestionViewController> controller;
};

} // namespace

TEST_F(KSSwitcherAppSuggestionViewControllerTests, ABannerComesUpForASuggestionAndStaysForAnEqualOne) {
    offer(std::make_shared<TestSuggestion>("a"));
    const auto banner = controller->currentBottomBanner();
    ASSERT_NE(banner, nullptr);
    // Two lines in portrait: 43 points tall, reaching 11.5 below the screen.
    EXPECT_EQ(banner->frame(), Rect::make(7, 667 - 43, 375 - 14, 43 + 11.5));
    EXPECT_TRUE(banner->usesFakeBlur());
    // This is a new object with the same identifier, so the comparison of banner pointers below
    // would fail if the controller built a fresh banner for it.
    offer(std::make_shared<TestSuggestion>("a"));
    EXPECT_EQ(controller->currentBottomBanner(), banner) << "an equal suggestion keeps the banner";
    offer(std::make_shared<TestSuggestion>("b"));
    EXPECT_NE(controller->currentBottomBanner(), banner);
    EXPECT_EQ(banner->superview(), nullptr) << "the old banner slid away";
}

TEST_F(KSSwitcherAppSuggestionViewControllerTests, TurningSuggestionsOffWhileTheBannerComesUpSendsItAway) {
    controller->setBestAppSuggestion(std::make_shared<TestSuggestion>("a"));
    // A twentieth of a second leaves the banner part way up. Turning suggestions off clears the
    // current banner at once, so the pointer is taken first and the view's own departure is
    // checked a second later.
    RunLoop::advance(0.05);
    const auto banner = controller->currentBottomBanner();
    ASSERT_NE(banner, nullptr);
    controller->setShowSuggestions(false);
    EXPECT_EQ(controller->currentBottomBanner(), nullptr);
    RunLoop::advance(1);
    EXPECT_EQ(banner->superview(), nullptr);
}

TEST_F(KSSwitcherAppSuggestionViewControllerTests, ATapSlidesThePageUpAndHandsTheSuggestionOn) {
    offer(std::make_shared<TestSuggestion>("a"));
    KSSwitcherAppSuggestionViewControllerTestApi::handleBannerTap(*controller);
    // The page exists as soon as the tap is handled, but it does not count as a page to dismiss
    // until it is up.
    ASSERT_NE(controller->slideUpPageView(), nullptr);
    EXPECT_EQ(controller->dismissingSuggestionPageView(), nullptr) << "not up yet";
    RunLoop::advance(1);
    EXPECT_EQ(deck->activated, std::vector<std::string>{"a"});
    EXPECT_TRUE(controller->isFullyPresented());
    EXPECT_EQ(controller->dismissingSuggestionPageView(), controller->slideUpPageView());
    // Forces any waiting layout so that the frame compared next is current.
    controller->view()->layoutIfNeeded();
    EXPECT_EQ(controller->slideUpPageView()->frame(), controller->view()->bounds());
}

TEST_F(KSSwitcherAppSuggestionViewControllerTests, ALetGoPagePresentsOrGoesBackByWhereAndHowFastItMoves) {
    struct Case {
        const char* name;
        double progress;
        double velocity;
        bool presents;
    };
    // At progress 0.05 a speed of 40 is too little and 60 is enough, so the limit for a short pull
    // lies between them. At 0.8 a slow downward -30 does not stop the page, while at 0.5 a
    // downward -100 sends it back.
    const std::vector<Case> cases{{"short and slow", 0.05, 40, false},
                                  {"short but fast", 0.05, 60, true},
                                  {"far, moving down", 0.8, -30, true},
                                  {"cancelled half way", 0.5, -100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework already ran this once before the body. Running it again gives each case a
        // new controller, with no page or banner left over from the case before.
        SetUp();
        offer(std::make_shared<TestSuggestion>("a"));
        // Begins the pan at zero. The case's progress and speed are then handed straight to the
        // finishing step, with no moves in between.
        KSSwitcherAppSuggestionViewControllerTestApi::handleBannerPan(*controller,
                                                                      TKGestureRecognizerState::Began, 0, 0);
        KSSwitcherAppSuggestionViewControllerTestApi::finishPresentationOrDismissalForProgressVelocity(
            *controller, c.progress, c.velocity);
        RunLoop::advance(11);
        EXPECT_EQ(controller->isFullyPresented(), c.presents);
        EXPECT_EQ(controller->slideUpPageView() != nullptr, c.presents);
        EXPECT_EQ(deck->activated.size(), c.presents ? 1u : 0u);
        EXPECT_FALSE(controller->isInInteractivePresentationOrAnimation());
        // The deck outlives the next SetUp(), so its record is emptied here; otherwise the next
        // count would include this activation.
        deck->activated.clear();
    }
}

TEST_F(KSSwitcherAppSuggestionViewControllerTests, AChangeDuringAPanWaitsForItAndIsDroppedOnceThePageIsUp) {
    offer(std::make_shared<TestSuggestion>("a"));
    KSSwitcherAppSuggestionViewControllerTestApi::handleBannerPan(*controller,
                                                                  TKGestureRecognizerState::Began, 0, 0);
    controller->setBestAppSuggestion(std::make_shared<TestSuggestion>("b"));
    RunLoop::advance(0.1);
    EXPECT_EQ(controller->bestAppSuggestion()->uniqueIdentifier(), "a") << "held while the page moves";
    // Let go short: it goes back, and the held change comes in.
    KSSwitcherAppSuggestionViewControllerTestApi::finishPresentationOrDismissalForProgressVelocity(
        *controller, 0.02, 0);
    RunLoop::advance(11);
    EXPECT_EQ(controller->bestAppSuggestion()->uniqueIdentifier(), "b");

    // The second round starts from b. Progress 0.9 at speed 100 brings the page up, so c is
    // dropped and the deck hears of b. The first round went back and told the deck nothing, which
    // is why the record holds a single entry.
    KSSwitcherAppSuggestionViewControllerTestApi::handleBannerPan(*controller,
                                                                  TKGestureRecognizerState::Began, 0, 0);
    controller->setBestAppSuggestion(std::make_shared<TestSuggestion>("c"));
    KSSwitcherAppSuggestionViewControllerTestApi::finishPresentationOrDismissalForProgressVelocity(
        *controller, 0.9, 100);
    RunLoop::advance(11);
    EXPECT_TRUE(controller->isFullyPresented());
    EXPECT_EQ(controller->bestAppSuggestion()->uniqueIdentifier(), "b") << "the page that came up stays";
    EXPECT_EQ(deck->activated, std::vector<std::string>{"b"});
}

TEST_F(KSSwitcherAppSuggestionViewControllerTests, TouchesBesideTheBannerFallThrough) {
    offer(std::make_shared<TestSuggestion>("a"));
    const auto view = controller->view();
    // The banner spans x 7 to 368 and starts at y 624, so (100, 100) misses it and (100, 650) hits
    // it. Answering false for the first point lets that touch go to whatever lies under the
    // controller's view.
    EXPECT_FALSE(view->pointInsideWithEvent(Point{100, 100}, nullptr));
    EXPECT_TRUE(view->pointInsideWithEvent(Point{100, 650}, nullptr));
}

TEST(KSSwitcherAppSuggestionBannerTexts, TheReasonFollowsTheKindOfSuggestion) {
    // There is no fixture here, so the device is set in the test. The headphones and first-wake
    // cases set `prediction` along with their own flag, while the handed-over case has a device
    // name alone.
    useDevice(0, Size{375, 667}, 2);
    TestSuggestion headphones("h");
    headphones.prediction = true;
    headphones.headphones = true;
    EXPECT_EQ(Banner::descriptionStringForSuggestion(headphones, Banner::TwoLines), "Headphones connected");
    TestSuggestion handedOver("o");
    handedOver.device = "Ann's tablet";
    EXPECT_EQ(Banner::descriptionStringForSuggestion(handedOver, Banner::TwoLines), "From Ann's tablet");
    // One line: the reason follows the name in the line's format.
    TestSuggestion firstWake("w");
    firstWake.prediction = true;
    firstWake.firstWake = true;
    // The expected text is built from the greeting for the present time, so the check does not
    // depend on the hour at which the test runs.
    EXPECT_EQ(Banner::descriptionStringForSuggestion(firstWake, Banner::SingleLine),
              " – " + KSFirstWakeGreetingString(Date::now()));
    // With no flag set and no device name there is no reason to give, and the text is empty.
    EXPECT_EQ(Banner::descriptionStringForSuggestion(TestSuggestion("n"), Banner::TwoLines), "");
}
