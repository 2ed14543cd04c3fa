/*
 * Pins down the small value types that describe a process: why it ended, what state it is in, how
 * it is to be launched, and the texts they give for logs. No test here moves the run loop; values
 * are built, compared and described on the spot. Equality is checked together with the hash, and
 * then with values that differ in a single field. The last test also asks the shared process
 * manager for the system application, so it depends on that process being there.
 */
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKApplicationProcessExitContext.h"
#include "welkin/WKMutableProcessExecutionContext.h"
#include "welkin/WKProcessDescriptions.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKProcessState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

TEST(WKProcessRecordsTests, TerminationReasonsHaveTextsAndAreGracefulOnlyForOrderlyEnds) {
    struct Case {
        int reason;
        std::string description;
        bool graceful;
    };
    // The last two rows are numbers without a text of their own: the description then carries the
    // number, and the reason does not count as graceful. Having a name is not enough to be
    // graceful either, as 3, 7 and 8 show.
    const std::vector<Case> cases = {
        {0, "none", false},
        {1, "user quit or failed launch", true},
        {2, "termination assertion", true},
        {3, "watchdog", false},
        {4, "thermal", true},
        {5, "system", true},
        {6, "shutdown", true},
        {7, "testing", false},
        {8, "view security", false},
        {9, "logout", true},
        {12, "unknown (12)", false},
        {-1, "unknown (-1)", false},
    };
    for (const Case& testCase : cases) {
        // All rows run through the same two checks, so the trace is what tells which reason
        // failed.
        SCOPED_TRACE(testCase.reason);
        auto reason = static_cast<WKSApplicationTerminationReason>(testCase.reason);
        EXPECT_EQ(WKSApplicationTerminationReasonDescription(reason), testCase.description);
        EXPECT_EQ(WKSApplicationTerminationReasonIsGraceful(reason), testCase.graceful);
    }
}

TEST(WKProcessRecordsTests, ExitContextsCompareByValueAndNameTheirBits) {
    WKApplicationProcessExitContext memory(WKSApplicationTerminationReason::None,
                                           WKApplicationProcessExitReasonMemory);
    // The named constant and a plain 8 must give the same context, which fixes the numeric value
    // of the memory bit.
    EXPECT_EQ(memory, WKApplicationProcessExitContext(WKSApplicationTerminationReason::None, 8));
    EXPECT_EQ(memory.hash(),
              WKApplicationProcessExitContext(WKSApplicationTerminationReason::None, 8).hash());
    // One differing field is enough to make contexts unequal: first the termination reason alone,
    // then the exit reason alone.
    EXPECT_FALSE(memory == WKApplicationProcessExitContext(WKSApplicationTerminationReason::UserQuit, 8));
    EXPECT_FALSE(memory == WKApplicationProcessExitContext(WKSApplicationTerminationReason::None, 2));

    EXPECT_EQ(WKApplicationProcessExitReasonDescription(0), "none");
    // The text follows a fixed order of the bits, not the order they are written in: killed comes
    // first here, yet "voluntary" is printed first.
    EXPECT_EQ(WKApplicationProcessExitReasonDescription(WKApplicationProcessExitReasonKilled |
                                                        WKApplicationProcessExitReasonVoluntary),
              "voluntary|killed");
    // A bit without a name is kept in hexadecimal rather than dropped: 2 gives "crash" and the
    // remaining 0x40 is appended as it is.
    EXPECT_EQ(WKApplicationProcessExitReasonDescription(2 | 0x40), "crash|0x40");
    EXPECT_NE(memory.description().find("terminationReason = none; exitReason = memory"), std::string::npos);
}

TEST(WKProcessRecordsTests, ProcessStatesCompareByValue) {
    WKProcessState state(104, WKProcessTaskState::Suspended, WKProcessVisibility::Background);
    EXPECT_TRUE(state.isRunning());
    EXPECT_EQ(state, WKProcessState(104, WKProcessTaskState::Suspended, WKProcessVisibility::Background));
    // Equal states must hash alike, or they could not serve as keys in a hashed container.
    EXPECT_EQ(state.hash(),
              WKProcessState(104, WKProcessTaskState::Suspended, WKProcessVisibility::Background).hash());
    EXPECT_FALSE(state == WKProcessState(104, WKProcessTaskState::Running, WKProcessVisibility::Background));
    EXPECT_FALSE(state ==
                 WKProcessState(105, WKProcessTaskState::Suspended, WKProcessVisibility::Background));

    WKProcessState notStarted;
    EXPECT_EQ(notStarted.pid(), -1);
    EXPECT_FALSE(notStarted.isRunning());
    // A real pid does not make a process running; the task state decides, so 104 with NotRunning
    // answers false.
    EXPECT_FALSE(WKProcessState(104, WKProcessTaskState::NotRunning, WKProcessVisibility::None).isRunning());
    EXPECT_NE(state.description().find("pid = 104; taskState = suspended; visibility = background"),
              std::string::npos);
}

TEST(WKProcessRecordsTests, AMutableExecutionContextCopiesIntoAnEqualImmutableOne) {
    auto context = std::make_shared<WKMutableProcessExecutionContext>();
    context->setArguments({"-launchedFromShell", "YES"});
    context->setEnvironment(Value{{"CLASSIC", 2}, {"CLASSIC_SUFFIX", "handra"}});
    context->setStandardOutputPath("/tmp/out.log");
    context->setStandardErrorPath("/tmp/err.log");
    context->setWaitForDebugger(true);
    context->setDisableASLR(true);
    context->setCheckForLeaks(true);
    context->setWatchdogScaleFactor(2.0);
    context->setLaunchIntent(WKProcessLaunchIntent::BackgroundViewService);

    std::shared_ptr<const WKProcessExecutionContext> copy = context->copy();
    // Proves that the copy is an object of the immutable type, not the mutable context handed back
    // through a pointer to const.
    EXPECT_FALSE(copy->isKindOf<WKMutableProcessExecutionContext>());
    // Equality has to hold in both directions although the two sides have different types.
    EXPECT_TRUE(copy->isEqual(*context));
    EXPECT_TRUE(context->isEqual(*copy));
    EXPECT_EQ(copy->hash(), context->hash());
    EXPECT_EQ(copy->arguments(), (std::vector<std::string>{"-launchedFromShell", "YES"}));
    EXPECT_EQ(copy->environment()["CLASSIC_SUFFIX"].stringValue(), "handra");
    EXPECT_EQ(copy->launchIntent(), WKProcessLaunchIntent::BackgroundViewService);

    // Changing the original after the copy was taken must leave the copy at 2.0, so the two no
    // longer compare equal.
    context->setWatchdogScaleFactor(1.0);
    EXPECT_FALSE(copy->isEqual(*context));
    EXPECT_TRUE(copy->mutableCopy()->isEqual(*copy));
}

TEST(WKProcessRecordsTests, AnExecutionContextRefusesValuesItCannotUse) {
    WKMutableProcessExecutionContext context;
    // Zero, negative, infinite and not-a-number factors all leave 1.0. NaN needs a check of its
    // own in the setter, since any ordered comparison with it is false.
    for (double factor : {0.0, -2.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
        context.setWatchdogScaleFactor(factor);
        EXPECT_EQ(context.watchdogScaleFactor(), 1.0);
    }
    // A value that is not a dictionary leaves an empty dictionary, so readers can look up keys
    // without testing the type first.
    context.setEnvironment(Value("PATH=/bin"));
    EXPECT_TRUE(context.environment().isDictionary());
    EXPECT_EQ(context.environment().count(), 0u);
}

TEST(WKProcessRecordsTests, ProcessesArePrettyDescribedByIdentifierAndPid) {
    auto shell = WKProcessManager::sharedInstance()->systemApplicationProcess();
    EXPECT_EQ(WKSProcessPrettyDescription(shell), "com.orvane.kestrine:50");
    // A null process still yields a text, so callers may describe one without checking the
    // pointer.
    EXPECT_EQ(WKSProcessPrettyDescription(nullptr), "(null)");
    EXPECT_EQ(WKSProcessTypeDescription(shell->type()), "system application");
    EXPECT_EQ(WKSProcessTypeDescription(WKProcessType::Application), "application");
    EXPECT_EQ(WKSProcessTypeDescription(WKProcessType::Extension), "extension");
    EXPECT_EQ(WKSProcessTypeDescription(static_cast<WKProcessType>(9)), "unknown");
}

} // namespace
