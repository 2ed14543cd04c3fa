/*
 * Exercises the shell's notification helpers by listening on the default notification center and
 * comparing what was posted with what was expected. The animation tests drive a shared count of
 * running significant animations, where just the first begin and the last end of a run post. They
 * expect that count to be zero when they start. The search overlay test pairs each posting
 * function with the one name it may post.
 */
#include "base/KSNotifications.h"
#include "testsupport/KSTestAfresh.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Records the names of the given notifications as they are posted.
class PostedNames {
public:
    // Registers one observer per name. The callbacks capture this, so the object has to stay at
    // one address for as long as they are registered.
    explicit PostedNames(std::vector<std::string_view> names) {
        for (auto name : names) {
            _tokens.push_back(NotificationCenter::defaultCenter()->addObserverForName(
                std::string(name), nullptr, nullptr, [this](const Notification& notification) {
                    // These notifications are expected to carry no sender, so an object appearing
                    // on one fails whichever test is listening.
                    EXPECT_EQ(notification.object(), nullptr);
                    posted.push_back(notification.name());
                }));
        }
    }
    // Removes the observers before the members go, since a later post would otherwise call back
    // into a destroyed recorder.
    ~PostedNames() {
        for (const auto& token : _tokens) {
            NotificationCenter::defaultCenter()->removeObserver(token);
        }
    }

    std::vector<std::string> posted;

private:
    // Held solely so that the destructor can hand each one back to the center.
    std::vector<std::shared_ptr<Object>> _tokens;
};

} // namespace

TEST(KSNotificationsTests, OverlappingSignificantAnimationsPostOnceEachWay) {
    PostedNames names(
        {KSSignificantAnimationWillBeginNotification, KSSignificantAnimationDidEndNotification});
    EXPECT_FALSE(KSSignificantAnimationInProgress());
    KSNoteSignificantAnimationWillBegin();
    // The second begin raises the count from one to two and posts nothing, which is why a single
    // name is expected below.
    KSNoteSignificantAnimationWillBegin();
    EXPECT_TRUE(KSSignificantAnimationInProgress());
    EXPECT_EQ(names.posted, std::vector<std::string>{"KSSignificantAnimationWillBeginNotification"});
    KSNoteSignificantAnimationDidEnd();
    // One of the two animations is still running: the count went from two to one, so the run goes
    // on and no end is posted.
    EXPECT_TRUE(KSSignificantAnimationInProgress());
    EXPECT_EQ(names.posted.size(), 1u);
    KSNoteSignificantAnimationDidEnd();
    EXPECT_FALSE(KSSignificantAnimationInProgress());
    EXPECT_EQ(names.posted, (std::vector<std::string>{"KSSignificantAnimationWillBeginNotification",
                                                      "KSSignificantAnimationDidEndNotification"}));
    // With the count back at zero, this begin starts a new run and posts again, making three names
    // in all: begin, end, begin.
    KSNoteSignificantAnimationWillBegin();
    EXPECT_EQ(names.posted.size(), 3u) << "a new run begins again";
}

TEST(KSNotificationsTests, EndingMoreSignificantAnimationsThanBeganIsAProgrammingError) {
    PostedNames names({KSSignificantAnimationDidEndNotification});
    try {
        // Nothing has begun, so the count is zero and the call must throw. ADD_FAILURE is reached
        // only if it returns normally.
        KSNoteSignificantAnimationDidEnd();
        ADD_FAILURE() << "no assertion";
    } catch (const InternalInconsistencyException& exception) {
        // The reason is the text of the condition that failed, so renaming the counter changes
        // this expectation too.
        EXPECT_EQ(exception.reason(), "__SignificantAnimationCount != 0");
        EXPECT_EQ(exception.method(), "KSNoteSignificantAnimationDidEnd");
        EXPECT_EQ(exception.file(), "KSNotifications.cpp");
    }
    // The refused call must leave no trace: the count has not moved below zero and no end was
    // posted.
    EXPECT_FALSE(KSSignificantAnimationInProgress());
    EXPECT_TRUE(names.posted.empty());
}

TEST(KSNotificationsTests, AnAnimationEndedAfterTheShellWentAwayEndsNothingOfTheNextShell) {
    const KSSignificantAnimationToken counted = KSBeginSignificantAnimation();
    EXPECT_TRUE(KSSignificantAnimationInProgress());
    // The shell exits (its singletons go) while the animation still runs.
    KSTestStartAfresh();
    EXPECT_FALSE(KSSignificantAnimationInProgress());
    const KSSignificantAnimationToken next = KSBeginSignificantAnimation();
    // This token comes from before the restart and must be ignored. Were it counted, it would take
    // the new shell's count from one to zero and the next check would fail.
    KSEndSignificantAnimation(counted);
    EXPECT_TRUE(KSSignificantAnimationInProgress()) << "the next shell's animation still counts";
    KSEndSignificantAnimation(next);
    EXPECT_FALSE(KSSignificantAnimationInProgress());
}

TEST(KSNotificationsTests, EachSearchOverlayPostNamesItsNotification) {
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {KSPostQuesaWillAppearInHomeScreenView, "KSQuesaWillAppearInHomeScreenViewNotification"},
        {KSPostQuesaWillDismissInHomeScreenView, "KSQuesaWillDismissInHomeScreenViewNotification"},
        {KSPostQuesaDidAppearInHomeScreenView, "KSQuesaDidAppearInHomeScreenViewNotification"},
        {KSPostQuesaDidDismissInHomeScreenView, "KSQuesaDidDismissInHomeScreenViewNotification"},
    };
    // All four names are observed in every round, so a function that posts a wrong or an
    // additional name is caught as well.
    PostedNames names(
        {KSQuesaWillAppearInHomeScreenViewNotification, KSQuesaWillDismissInHomeScreenViewNotification,
         KSQuesaDidAppearInHomeScreenViewNotification, KSQuesaDidDismissInHomeScreenViewNotification});
    for (const auto& [post, name] : cases) {
        // Without clearing, the second round would compare two names against one.
        names.posted.clear();
        post();
        EXPECT_EQ(names.posted, std::vector<std::string>{name});
    }
}
