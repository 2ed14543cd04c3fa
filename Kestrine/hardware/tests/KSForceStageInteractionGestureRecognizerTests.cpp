#include "hardware/KSForceStageInteractionGestureRecognizer.h"

#include "toolkit/TKPress.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using State = TKGestureRecognizerState;

// A recognizer over a progress of the home button's presses, with every state it reports.
class KSForceStageInteractionGestureRecognizerTests : public ::testing::Test {
protected:
    void SetUp() override {
        recognizer = KSForceStageInteractionGestureRecognizer::withForceStageInteractionProgress(
            progress, nullptr, [this](TKGestureRecognizer& reporting) { reported.push_back(reporting.state()); });
    }

    std::shared_ptr<TKForceStageInteractionProgress> progress =
        std::make_shared<TKForceStageInteractionProgress>(TKPressType::HomeButton);
    std::shared_ptr<KSForceStageInteractionGestureRecognizer> recognizer;
    std::vector<State> reported;
};

TEST_F(KSForceStageInteractionGestureRecognizerTests, TakesHomeButtonPressesOnlyAndLeavesTouchesAlone) {
    EXPECT_EQ(recognizer->allowedPressTypes(), std::vector<TKPressType>{TKPressType::HomeButton});
    EXPECT_TRUE(recognizer->allowedTouchTypes().empty());
    EXPECT_FALSE(recognizer->cancelsTouchesInView());
    EXPECT_EQ(recognizer->forceStageInteractionProgress(), progress);
    EXPECT_TRUE(progress->completesAtTargetState()) << "a click that a system gesture cancels still counts";
}

TEST_F(KSForceStageInteractionGestureRecognizerTests, BeginsChangesAndEndsWithACompletedInteraction) {
    progress->setPercentComplete(0.4);
    EXPECT_TRUE(recognizer->receivedFirstInteractionProgressUpdate());
    progress->setPercentComplete(1);
    EXPECT_DOUBLE_EQ(recognizer->interactionProgress(), 1);
    progress->endInteraction(true);
    EXPECT_EQ(reported, (std::vector<State>{State::Began, State::Changed, State::Ended}));
    EXPECT_FALSE(recognizer->receivedFirstInteractionProgressUpdate());
}

TEST_F(KSForceStageInteractionGestureRecognizerTests, AnUnfinishedInteractionCancelsAndTheNextBeginsAgain) {
    progress->setPercentComplete(0.5);
    progress->endInteraction(false);
    EXPECT_EQ(reported, (std::vector<State>{State::Began, State::Cancelled}));
    EXPECT_EQ(recognizer->state(), State::Possible) << "ready for the next press";
    progress->setPercentComplete(0.3);
    EXPECT_EQ(reported.back(), State::Began);
}

TEST_F(KSForceStageInteractionGestureRecognizerTests, IgnoresOtherProgresses) {
    const auto other = std::make_shared<TKForceStageInteractionProgress>(TKPressType::HomeButton);
    other->addProgressObserver(std::static_pointer_cast<TKInteractionProgressObserver>(recognizer));
    other->setPercentComplete(1);
    other->endInteraction(true);
    EXPECT_TRUE(reported.empty());
    EXPECT_FALSE(recognizer->receivedFirstInteractionProgressUpdate());
}

} // namespace
