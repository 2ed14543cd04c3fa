/*
 * Injects touches through the shared gesture environment and checks how the two banner recognizers
 * answer them. A test needs a visible window with the view inside it and the recognizer attached
 * to that view before the first touch goes down. The dismiss recognizer is judged by its state
 * after each move, with its delegate supplying the banner height and the view. The tap recognizer
 * is judged by what its hooks have written once the run loop has turned.
 */
#include "banners/KSBannerDismissSystemGestureRecognizer.h"
#include "banners/KSBannerTapGestureRecognizer.h"

#include "dispatch/RunLoop.h"

#include "harness/TestEnvironment.h"
#include "toolkit/TKEventInjector.h"
#include "toolkit/TKGestureEnvironment.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class BannerBelow final : public KSBannerDismissSystemGestureRecognizerDelegate {
public:
    explicit BannerBelow(std::shared_ptr<TKView> view) : view(std::move(view)) {}
    // Three heights of 64 make 192, so a finger at y 190 is still allowed and one at y 194 fails
    // the gesture.
    double bannerHeight() const override { return 64; }
    std::shared_ptr<TKView> viewForSystemGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>&) const override {
        return view;
    }
    std::shared_ptr<TKView> view;
};

} // namespace

TEST(KSBannerDismissSystemGestureRecognizerTests, FailsOnceTheFingerIsFurtherDownThanThreeBannerHeights) {
    const auto window = std::make_shared<TKWindow>();
    const auto view = std::make_shared<TKView>(Rect::make(0, 0, 300, 500));
    window->setHidden(false);
    window->addSubview(view);
    const auto recognizer = std::make_shared<KSBannerDismissSystemGestureRecognizer>(nullptr, [](TKGestureRecognizer&) {});
    EXPECT_EQ(recognizer->maximumNumberOfTouches(), 1u);
    const auto delegate = std::make_shared<BannerBelow>(view);
    recognizer->setDelegate(delegate);
    TKGestureEnvironment::sharedInstance()->addGestureRecognizerToView(recognizer, view);

    auto& injector = *TKEventInjector::sharedInstance();
    // The finger lands at y 185, already close to the limit of 192. The whole drag is 9 points
    // long, which shows that the position of the finger counts and not the distance it has
    // travelled.
    const long finger = *injector.touchDown({100, 185});
    injector.touchMove(finger, {100, 190});
    EXPECT_NE(recognizer->state(), TKGestureRecognizerState::Failed);
    injector.touchMove(finger, {100, 194});
    EXPECT_EQ(recognizer->state(), TKGestureRecognizerState::Failed);
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        LogLevel::Debug, "Gesture failed because there was too much movement down the screen"));
    injector.touchUp(finger);
}

TEST(KSBannerTapGestureRecognizerTests, TouchHooksRunOnALaterTurnOfTheMainQueue) {
    const auto window = std::make_shared<TKWindow>();
    const auto view = std::make_shared<TKView>(Rect::make(0, 0, 300, 100));
    window->setHidden(false);
    window->addSubview(view);
    const auto tap = std::make_shared<KSBannerTapGestureRecognizer>(nullptr, [](TKGestureRecognizer&) {});
    std::vector<std::string> heard;
    tap->setTouchesBeganBlock([&](KSBannerTapGestureRecognizer&) { heard.push_back("began"); });
    tap->setTouchesEndedBlock([&](KSBannerTapGestureRecognizer&) { heard.push_back("ended"); });
    TKGestureEnvironment::sharedInstance()->addGestureRecognizerToView(tap, view);

    auto& injector = *TKEventInjector::sharedInstance();
    const long finger = *injector.touchDown({50, 50});
    // The hook is queued and not called from inside touchDown, so nothing may be heard until the
    // run loop has turned.
    EXPECT_TRUE(heard.empty());
    RunLoop::runUntilIdle();
    EXPECT_EQ(heard, std::vector<std::string>{"began"});
    injector.touchUp(finger);
    RunLoop::runUntilIdle();
    // The list keeps both entries, which also proves that lifting the finger does not run the
    // began hook a second time.
    EXPECT_EQ(heard, (std::vector<std::string>{"began", "ended"}));

    // A cancelled touch runs neither hook.
    heard.clear();
    injector.touchDown({50, 50});
    injector.cancelAllTouches();
    RunLoop::runUntilIdle();
    EXPECT_EQ(heard, std::vector<std::string>{"began"});
}
