/*
 * Checks the value objects that go along with scene changes: actions that accept one answer at
 * most, transition contexts that clean up what they are given, and parameters that keep snapshots.
 * The tests need no scene fixture and build their objects directly. Several change an object after
 * handing it over, to show that the holder kept its own copy.
 */
#include "welkin/WKSAction.h"
#include "welkin/WKSActionResponse.h"
#include "welkin/WKSMutableSceneClientSettings.h"
#include "welkin/WKSMutableSceneParameters.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKSSceneKind.h"
#include "welkin/WKSSceneTransitionContext.h"

#include "sillwork/SWMutableAnimationSettings.h"
#include "toolkit/TKDrawingFence.h"

#include "foundation/InternalInconsistencyException.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Counts how often the action ended, as a kind of action that holds a timer would.
class CountingAction : public WKSAction {
public:
    using WKSAction::WKSAction;
    // A plain int is enough, as the racing test below uses WKSAction itself.
    int ends = 0;

protected:
    void actionDidEnd() override { ++ends; }
};

TEST(WKSceneSettingsActionTests, AnActionIsAnsweredOnce) {
    std::vector<std::int64_t> answers;
    auto action = std::make_shared<CountingAction>(
        [&answers](const std::shared_ptr<const WKSActionResponse>& response) {
            answers.push_back(response->errorCode());
        });
    EXPECT_TRUE(action->isValid());
    EXPECT_TRUE(action->expectsResponse());

    EXPECT_TRUE(action->sendResponse(std::make_shared<const WKSActionResponse>(3)));
    // The late answer is turned down by the return value and never reaches the handler. Together
    // with the invalidate after it, that leaves one answer, 3, and one end.
    EXPECT_FALSE(action->sendResponse(std::make_shared<const WKSActionResponse>(0)));
    action->invalidate();
    EXPECT_EQ(answers, std::vector<std::int64_t>{3});
    EXPECT_FALSE(action->isValid());
    EXPECT_EQ(action->ends, 1);
}

TEST(WKSceneSettingsActionTests, InvalidatingEndsAnActionWithoutAnAnswer) {
    int answers = 0;
    auto action = std::make_shared<CountingAction>(
        [&answers](const std::shared_ptr<const WKSActionResponse>&) { ++answers; });
    action->invalidate();
    // The second call has no effect, so ends stays at 1.
    action->invalidate();
    EXPECT_FALSE(action->sendResponse(std::make_shared<const WKSActionResponse>()));
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(action->ends, 1);

    // Without a handler no answer is expected, yet sending one is accepted and ends the action.
    auto silent = std::make_shared<CountingAction>();
    EXPECT_FALSE(silent->expectsResponse());
    EXPECT_TRUE(silent->sendResponse(std::make_shared<const WKSActionResponse>()));
    EXPECT_FALSE(silent->isValid());
    // Identifiers rise in order of creation, and silent was made later.
    EXPECT_GT(silent->identifier(), action->identifier());
    // The action has already ended, so a null response throws even where a real one would just
    // return false.
    EXPECT_THROW(silent->sendResponse(nullptr), InternalInconsistencyException);
    // An empty handler is refused; an action without one is made with the default constructor.
    EXPECT_THROW(WKSAction(WKSAction::ResponseHandler()), InternalInconsistencyException);
}

TEST(WKSceneSettingsActionTests, OnlyOneOfTwoRacingAnswersIsDelivered) {
    std::atomic<int> answers{0};
    auto action = std::make_shared<WKSAction>(
        [&answers](const std::shared_ptr<const WKSActionResponse>&) { ++answers; });
    auto response = std::make_shared<const WKSActionResponse>();
    // Both threads add to this counter, so it has to be atomic.
    std::atomic<int> accepted{0};
    std::thread other([&] { accepted += action->sendResponse(response) ? 1 : 0; });
    accepted += action->sendResponse(response) ? 1 : 0;
    // Both attempts must be over before the counters are read, and destroying a std::thread that
    // was not joined would terminate the program.
    other.join();
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(answers, 1);
}

TEST(WKSceneSettingsActionTests, ATransitionContextCarriesEachActionOnce) {
    auto first = std::make_shared<WKSAction>();
    auto second = std::make_shared<WKSAction>();
    WKSSceneTransitionContext context;
    // Nulls are dropped and a repeated action keeps its first place, so four entries become first,
    // second.
    context.setActions({first, nullptr, second, first});
    EXPECT_EQ(context.actions(), (std::vector<std::shared_ptr<WKSAction>>{first, second}));

    auto fence = std::make_shared<TKDrawingFence>();
    context.setAnimationFence(fence);
    context.setWatchdogPolicy(WKSSceneTransitionContext::WatchdogPolicy::AlwaysRun);
    context.setPayload(Value{{"url", "maps:home"}});
    std::shared_ptr<WKSSceneTransitionContext> copy = context.copy();
    // The copy has its own list, so the original still has two actions; the fence is shared as the
    // same object.
    copy->setActions({first});
    EXPECT_EQ(context.actions().size(), 2u);
    EXPECT_EQ(copy->animationFence(), fence);
    EXPECT_EQ(copy->watchdogPolicy(), WKSSceneTransitionContext::WatchdogPolicy::AlwaysRun);
    EXPECT_EQ(copy->payload(), (Value{{"url", "maps:home"}}));
}

TEST(WKSceneSettingsActionTests, ATransitionContextKeepsSoundValues) {
    WKSSceneTransitionContext context;
    auto animation = SWAnimationSettings::settingsWithDuration(0.3)->mutableCopy();
    context.setAnimationSettings(animation);
    animation->setDuration(1.0);
    // Still 0.3 although the source now says 1.0, because the setter took a copy.
    EXPECT_EQ(context.animationSettings()->duration(), 0.3);

    // Zero, negative, infinite and NaN factors all read back as 1.0. NaN needs care, since a plain
    // factor <= 0 comparison is false for it.
    for (double factor : {0.0, -2.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
        context.setWatchdogScaleFactor(factor);
        EXPECT_EQ(context.watchdogScaleFactor(), 1.0) << factor;
    }
    context.setWatchdogScaleFactor(2.0);
    EXPECT_EQ(context.watchdogScaleFactor(), 2.0);

    // A payload that is not a dictionary becomes an empty dictionary.
    context.setPayload("not a dictionary");
    EXPECT_EQ(context.payload(), Value(Value::Dictionary()));
}

TEST(WKSceneSettingsActionTests, ParametersKeepImmutableCopies) {
    auto settings = std::make_shared<WKSMutableSceneSettings>();
    settings->setLevel(1);
    auto clientSettings = std::make_shared<WKSMutableSceneClientSettings>();
    clientSettings->setStatusBarStyle(1);

    WKSMutableSceneParameters parameters(WKSSceneKind::applicationSceneKind());
    parameters.setSettings(settings);
    parameters.setClientSettings(clientSettings);
    settings->setLevel(2);
    clientSettings->setStatusBarStyle(2);
    EXPECT_EQ(parameters.settings()->level(), 1);
    EXPECT_EQ(parameters.clientSettings()->statusBarStyle(), 1);
    // The stored copy is of the immutable type, so it cannot be cast back and changed.
    EXPECT_FALSE(parameters.settings()->isKindOf<WKSMutableSceneSettings>());

    std::shared_ptr<const WKSSceneParameters> copy = parameters.copy();
    EXPECT_TRUE(copy->isEqual(parameters));
    EXPECT_EQ(copy->hash(), parameters.hash());

    // Null stands for default settings, so settings() still returns an object. The earlier copy
    // keeps level 1 and is no longer equal.
    parameters.setSettings(nullptr);
    EXPECT_TRUE(parameters.settings()->isEqual(WKSSceneSettings()));
    EXPECT_FALSE(copy->isEqual(parameters));
    // A kind is required; null throws.
    EXPECT_THROW(WKSSceneParameters(nullptr), InternalInconsistencyException);
}

} // namespace
