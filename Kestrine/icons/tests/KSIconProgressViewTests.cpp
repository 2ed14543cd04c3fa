#include "icons/KSIconProgressView.h"

#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "graphics/TKColor.h"
#include "graphics/TKGoldenImage.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "harness/TestEnvironment.h"
#include "icons/KSIconProgressViewTestApi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using S = KSIconProgressState;

class RemovalRecorder final : public KSIconProgressViewDelegate {
public:
    void progressViewCanBeRemoved(KSIconProgressView&) override { ++removals; }
    int removals = 0;
};

std::shared_ptr<KSIconProgressView> progressView() {
    return std::make_shared<KSIconProgressView>(Rect::make(0, 0, 60, 60));
}

} // namespace

TEST(KSIconProgressViewTests, DownloadRunsWaitingLoadingPieAndHoleOnTheClock) {
    auto view = progressView();
    auto recorder = std::make_shared<RemovalRecorder>();
    view->setDelegate(recorder);

    // Loading set on a new view shows waiting first.
    view->setStatePausedFractionLoadedAnimated(S::Loading, false, 0.3, true);
    EXPECT_EQ(view->displayedState(), S::None);
    EXPECT_TRUE(view->isDisplayLinkRunning());
    RunLoop::advance(0.25);
    EXPECT_EQ(view->displayedState(), S::Waiting);
    EXPECT_GT(view->backgroundAlpha(), 0);
    EXPECT_LT(view->backgroundAlpha(), 1);
    RunLoop::advance(0.3);
    EXPECT_DOUBLE_EQ(view->backgroundAlpha(), 1);
    EXPECT_EQ(view->displayedState(), S::Loading) << "the ring has started to grow";
    RunLoop::advance(0.5);
    EXPECT_DOUBLE_EQ(view->circleRadiusFraction(), 1) << "the pie";
    RunLoop::advance(1.1);
    EXPECT_NEAR(view->displayedFraction(), 0.3, 1e-6);

    // Done at 60 %: the pie fills at 0.3 per second before the hole opens.
    view->setStatePausedFractionLoadedAnimated(S::Loading, false, 0.6, true);
    RunLoop::advance(1.1);
    view->setStatePausedFractionLoadedAnimated(S::None, false, 0.6, true);
    RunLoop::advance(0.5);
    EXPECT_EQ(view->displayedState(), S::Loading);
    EXPECT_GT(view->displayedFraction(), 0.6);
    EXPECT_LT(view->displayedFraction(), 1);
    RunLoop::advance(1.0);
    EXPECT_EQ(view->displayedState(), S::None);
    EXPECT_GT(view->circleRadiusFraction(), 1) << "the hole is opening";
    RunLoop::advance(1.0);
    EXPECT_EQ(recorder->removals, 1);
    EXPECT_FALSE(view->isDisplayLinkRunning());
    EXPECT_DOUBLE_EQ(view->foregroundAlpha(), 0);
}

TEST(KSIconProgressViewTests, FractionsOutsideTheRangeSettle) {
    struct Case {
        double fraction;
        double shown;
    };
    for (const Case& c : {Case{std::numeric_limits<double>::quiet_NaN(), 0}, Case{1.7, 1}, Case{-3, 0},
                          Case{std::numeric_limits<double>::infinity(), 1}}) {
        auto view = progressView();
        view->setStatePausedFractionLoadedAnimated(S::Loading, false, 0.5, false);
        view->setStatePausedFractionLoadedAnimated(S::Loading, false, c.fraction, false);
        EXPECT_DOUBLE_EQ(view->displayedFraction(), c.shown) << c.fraction;
        view->setStatePausedFractionLoadedAnimated(S::Loading, false, c.fraction, true);
        RunLoop::advance(5);
        EXPECT_FALSE(view->isDisplayLinkRunning()) << c.fraction;
    }
}

TEST(KSIconProgressViewTests, PieNeverRunsBackwardsWhileAnimatingButJumpsWithout) {
    auto view = progressView();
    view->setStatePausedFractionLoadedAnimated(S::Loading, false, 0.8, false);
    view->setStatePausedFractionLoadedAnimated(S::Loading, false, 0.4, true);
    RunLoop::advance(1);
    EXPECT_DOUBLE_EQ(view->displayedFraction(), 0.8);
    view->setStatePausedFractionLoadedAnimated(S::Loading, false, 0.4, false);
    EXPECT_DOUBLE_EQ(view->displayedFraction(), 0.4);
}

TEST(KSIconProgressViewTests, PauseHoldsStateChangesAndCanAnimateNoJumpsToTheModel) {
    auto view = progressView();
    auto recorder = std::make_shared<RemovalRecorder>();
    view->setDelegate(recorder);
    view->setStatePausedFractionLoadedAnimated(S::Waiting, true, 0, false);
    EXPECT_TRUE(view->displayingPaused());
    view->setStatePausedFractionLoadedAnimated(S::Loading, true, 0.2, true);
    RunLoop::advance(2);
    EXPECT_EQ(view->displayedState(), S::Waiting) << "held while the pause symbol shows";

    // Reversing a pause midway continues from the disc's size.
    view->setStatePausedFractionLoadedAnimated(S::Loading, false, 0.2, true);
    RunLoop::advance(0.2);
    const double shrinking = view->pauseRadiusFraction();
    view->setStatePausedFractionLoadedAnimated(S::Loading, true, 0.2, true);
    RunLoop::advance(1.0 / 30);
    EXPECT_NEAR(view->pauseRadiusFraction(), shrinking, 0.1);

    view->setStatePausedFractionLoadedAnimated(S::None, false, 0.2, true);
    view->setCanAnimate(false);
    EXPECT_FALSE(view->isDisplayLinkRunning());
    EXPECT_EQ(view->displayedState(), S::None);
    EXPECT_FALSE(view->displayingPaused());
    EXPECT_EQ(recorder->removals, 1);
}

TEST(KSIconProgressViewTests, PieImagesAreSharedPerWholePercent) {
    EXPECT_EQ(KSIconProgressViewTestApi::pieImageAtFraction(0.496),
              KSIconProgressViewTestApi::pieImageAtFraction(0.504));
    EXPECT_NE(KSIconProgressViewTestApi::pieImageAtFraction(0.504),
              KSIconProgressViewTestApi::pieImageAtFraction(0.506));
}

TEST(KSIconProgressViewTests, LooksOfEachPhaseMatchTheGolden) {
    // Each phase drawn over a light grey tile, side by side: veil, growing ring,
    // pie at 30 %, paused pie, hole opening.
    const Rect tile = Rect::make(0, 0, 60, 60);
    const auto phase = [](KSIconProgressView& view, int index) {
        switch (index) {
        case 0: view.setStatePausedFractionLoadedAnimated(S::Waiting, false, 0, false); break;
        case 1:
            view.setStatePausedFractionLoadedAnimated(S::Waiting, false, 0, false);
            view.setStatePausedFractionLoadedAnimated(S::Loading, false, 0, true);
            RunLoop::advance(0.2);
            break;
        case 2: view.setStatePausedFractionLoadedAnimated(S::Loading, false, 0.3, false); break;
        case 3: view.setStatePausedFractionLoadedAnimated(S::Loading, true, 0.3, false); break;
        default:
            view.setStatePausedFractionLoadedAnimated(S::Loading, false, 1, false);
            view.setStatePausedFractionLoadedAnimated(S::None, false, 1, true);
            RunLoop::advance(0.2);
            break;
        }
    };
    TKGraphicsBeginImageContextWithOptions({tile.size.width * 5, tile.size.height}, false, 2);
    const auto context = TKGraphicsGetCurrentContext();
    ASSERT_NE(context, nullptr);
    for (int index = 0; index < 5; ++index) {
        auto view = progressView();
        phase(*view, index);
        context->saveGState();
        context->translateCTM(tile.size.width * index, 0);
        context->setFillColor(TKColor(0.85, 1));
        context->fillRect(tile);
        view->drawRect(tile);
        context->restoreGState();
    }
    const auto image = TKGraphicsGetImageFromCurrentImageContext();
    TKGraphicsEndImageContext();
    ASSERT_NE(image, nullptr);
    const auto comparison = TKGoldenImage::compareWithGoldenFile(
        *image->pixelBuffer(),
        FileManager::join(TestEnvironment::sourceDirectory(), "Kestrine/icons/tests/goldens/progress-phases.png"));
    EXPECT_TRUE(comparison.matches) << comparison.message;
}
