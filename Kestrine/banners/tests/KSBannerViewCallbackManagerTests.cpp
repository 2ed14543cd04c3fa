/*
 * Checks that a callback manager sends a banner view's four stages to the view's source in order
 * and without repeats. A test notes one or more stages on a manager, and the recording source
 * shows what arrived, including the earlier stages that the manager filled in. Destruction is part
 * of the behaviour, because a manager that has begun sends the remaining stages when it goes, so
 * scopes matter in these tests.
 */
#include "banners/KSBannerViewCallbackManager.h"

#include "banners/tests/KSBannerTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace banners_testing;

// A source that answers none of the view callbacks.
class SilentSource final : public Object, public KSUIBannerSource {
public:
    // Neither this source nor its base offers the manager a callback to use here, and it has no
    // items, so what can be observed is the manager's own flags.
    std::shared_ptr<KSUIBannerItem> peekNextBannerItemForTarget(const KSUIBannerTargetBase&) override {
        return nullptr;
    }
    std::shared_ptr<KSUIBannerItem> dequeueNextBannerItemForTarget(const KSUIBannerTargetBase&) override {
        return nullptr;
    }
};

// Builds the chain from view to context to source that a manager follows. The item is named "v",
// which is why the recorded lines start with that letter.
std::shared_ptr<ContentView> viewFor(const std::shared_ptr<KSUIBannerSource>& source) {
    return std::make_shared<ContentView>(
        std::make_shared<KSUIBannerContext>(source, std::make_shared<Item>("v")));
}

} // namespace

TEST(KSBannerViewCallbackManagerTests, EachStageReachesTheSourceOnceAndInOrder) {
    using Steps = std::function<void(KSBannerViewCallbackManager&)>;
    struct Case {
        const char* name;
        Steps steps;
        std::vector<std::string> stages;
    };
    const std::vector<Case> cases = {
        {"did-dismiss alone delivers every stage",
         [](auto& manager) { manager.noteDidDismissWithReason(2); },
         {"v will-appear", "v did-appear", "v will-dismiss:2", "v did-dismiss:2"}},
        {"the will-dismiss reason holds for did-dismiss",
         [](auto& manager) {
             // The first reason given is the one that holds: will-dismiss fixes it at 1, and the 3
             // that comes with did-dismiss is ignored.
             manager.noteWillDismissWithReason(1);
             manager.noteDidDismissWithReason(3);
         },
         {"v will-appear", "v did-appear", "v will-dismiss:1", "v did-dismiss:1"}},
        {"a second note does nothing",
         [](auto& manager) {
             manager.noteWillAppear();
             manager.noteWillAppear();
             manager.noteDidAppear();
             manager.noteDidAppear();
         },
         {"v will-appear", "v did-appear"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto source = std::make_shared<Source>();
        {
            KSBannerViewCallbackManager manager(viewFor(source));
            test.steps(manager);
            // Compared while the manager is still alive. Its destruction would add dismissal
            // stages to a case that stops at did-appear, such as the last one.
            EXPECT_EQ(source->stages, test.stages);
        }
    }
}

TEST(KSBannerViewCallbackManagerTests, AManagerThatSentAnyStageSendsDidDismissWhenItGoes) {
    const auto source = std::make_shared<Source>();
    { KSBannerViewCallbackManager untouched(viewFor(source)); }
    // A manager that sent nothing stays silent when it is destroyed.
    EXPECT_TRUE(source->stages.empty());
    {
        KSBannerViewCallbackManager manager(viewFor(source));
        manager.noteWillAppear();
    }
    // Of these four lines the first alone was asked for. Destruction filled in the other three,
    // with 0 as the dismiss reason.
    EXPECT_EQ(source->stages, (std::vector<std::string>{"v will-appear", "v did-appear", "v will-dismiss:0",
                                                        "v did-dismiss:0"}));
}

TEST(KSBannerViewCallbackManagerTests, ASourceThatAnswersNothingHearsNothingButTheStagesAdvance) {
    const auto source = std::make_shared<SilentSource>();
    KSBannerViewCallbackManager manager(viewFor(source));
    manager.noteWillDismissWithReason(1);
    // Noting will-dismiss marks both appearance stages as sent too, although the source took no
    // call. Did-dismiss lies after the noted stage and stays unsent.
    EXPECT_TRUE(manager.sentWillAppear());
    EXPECT_TRUE(manager.sentDidAppear());
    EXPECT_TRUE(manager.sentWillDismiss());
    EXPECT_FALSE(manager.sentDidDismiss());
    EXPECT_EQ(manager.dismissReason(), 1);
}

TEST(KSBannerViewCallbackManagerTests, MatchingBringsAManagerToTheOthersStage) {
    const auto source = std::make_shared<Source>();
    // This manager has no view, so it merely keeps a stage and a reason for the other one to
    // follow.
    KSBannerViewCallbackManager wrapper;
    KSBannerViewCallbackManager content(viewFor(source));
    content.matchPreviousCallbacks(wrapper);
    EXPECT_FALSE(content.hasSentAnyCallbacks());

    wrapper.noteDidAppear();
    content.matchPreviousCallbacks(wrapper);
    EXPECT_EQ(source->stages, (std::vector<std::string>{"v will-appear", "v did-appear"}));

    wrapper.noteWillDismissWithReason(3);
    content.matchPreviousCallbacks(wrapper);
    EXPECT_EQ(source->stages.back(), "v will-dismiss:3");
    // The wrapper already holds reason 3, so the 0 given here changes nothing, and 3 is what the
    // content's did-dismiss carries.
    wrapper.noteDidDismissWithReason(0);
    content.matchPreviousCallbacks(wrapper);
    EXPECT_EQ(source->stages.back(), "v did-dismiss:3");
    // Four matches were made and four lines came out, one for each stage, so matching again does
    // not send a stage twice.
    EXPECT_EQ(source->stages.size(), 4u);
}
