/*
 * Feeds button presses through the shared event dispatcher and checks what a progress object for
 * one button reports to its observer. A press goes straight to 1 and its end back to 0, followed
 * by an end notice that says whether it completed. The dispatcher outlives a single test, so each
 * press begun here is also ended.
 */
#include "toolkit/TKForceStageInteractionProgress.h"

#include "toolkit/TKEventDispatcher.h"
#include "toolkit/TKPress.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Writes down what the progress tells.
class Recorder final : public TKInteractionProgressObserver {
public:
    void interactionProgressDidUpdate(TKInteractionProgress& progress) override {
        // std::to_string prints a double with six decimals, which is why the expected entries read
        // "update 1.000000".
        log.push_back("update " + std::to_string(progress.percentComplete()));
    }
    void interactionProgressDidEnd(TKInteractionProgress&, bool completed) override {
        log.push_back(completed ? "ended" : "ended incomplete");
    }
    std::vector<std::string> log;
};

} // namespace

TEST(TKForceStageInteractionProgressTest, ThePressedButtonIsFullyPressedUntilItComesUpOrIsCancelled) {
    const auto dispatcher = TKEventDispatcher::sharedInstance();
    const auto progress = TKForceStageInteractionProgress::progressForPressType(TKPressType::HomeButton);
    const auto recorder = std::make_shared<Recorder>();
    progress->addProgressObserver(recorder);

    const auto lock = dispatcher->pressDown(TKPressType::LockButton);
    dispatcher->pressUp(lock);
    EXPECT_TRUE(recorder->log.empty()) << "another button is no pressure on this one";

    const auto home = dispatcher->pressDown(TKPressType::HomeButton);
    EXPECT_EQ(progress->percentComplete(), 1);
    dispatcher->pressUp(home);
    EXPECT_EQ(progress->percentComplete(), 0);
    const auto cancelled = dispatcher->pressDown(TKPressType::HomeButton);
    dispatcher->pressCancel(cancelled);
    // The second cancel of the same press adds no entry: the log ends with a single "ended
    // incomplete".
    dispatcher->pressCancel(cancelled);
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"update 1.000000", "update 0.000000", "ended",
                                                       "update 1.000000", "update 0.000000", "ended incomplete"}));
}

TEST(TKForceStageInteractionProgressTest, OneThatCompletesAtItsTargetStateCountsACancelledClickAsDone) {
    const auto dispatcher = TKEventDispatcher::sharedInstance();
    const auto progress = TKForceStageInteractionProgress::progressForPressType(TKPressType::HomeButton);
    const auto recorder = std::make_shared<Recorder>();
    progress->addProgressObserver(recorder);
    // Set before the press begins. It changes the closing notice alone: the cancelled press still
    // goes to 1 and back to 0, but ends as completed, since it had reached full pressure.
    progress->setCompletesAtTargetState(true);

    const auto cancelled = dispatcher->pressDown(TKPressType::HomeButton);
    dispatcher->pressCancel(cancelled);
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"update 1.000000", "update 0.000000", "ended"}));
}
