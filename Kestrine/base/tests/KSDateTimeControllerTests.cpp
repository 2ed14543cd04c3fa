/*
 * Checks that the date controller tells its observers about each override, inside the call that
 * sets it, and passes along the override that was in force before. While an override is set
 * currentDate answers it; once cleared, it answers the clock again. The recorder asks the
 * controller back during the notification, which shows that the new state is already in place by
 * then.
 */
#include "base/KSDateTimeController.h"
#include "base/KSShellServices.h"

#include "dispatch/RunLoop.h"
#include "foundation/Clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

// Records each change and what the controller answered inside the call.
class RecordingObserver final : public KSDateTimeOverrideObserver {
public:
    struct Change {
        std::optional<Date> previous;
        Date currentInside;
    };
    void controllerDidChangeOverrideDateFromDate(KSDateTimeController& controller,
                                                 std::optional<Date> previousOverrideDate) override {
        changes.push_back({previousOverrideDate, controller.currentDate()});
    }
    std::vector<Change> changes;
};

const Date kOverride = Date::withTimeIntervalSinceReferenceDate(700000000);

TEST(KSDateTimeControllerTests, ObserversHearEachOverrideAndItsClearingWithThePreviousDate) {
    const auto controller = KSShellServices::current().base().dateTimeController();
    const auto observer = std::make_shared<RecordingObserver>();
    controller->addObserver(observer);

    // Clearing when no override is set changes nothing, so no one is told.
    controller->setOverrideDate(std::nullopt);
    EXPECT_TRUE(observer->changes.empty());

    controller->setOverrideDate(kOverride);
    // An override stands still: a minute passes and the answer stays the same.
    RunLoop::advance(60);
    EXPECT_EQ(controller->currentDate(), kOverride);
    // An equal date set again is still a change.
    controller->setOverrideDate(Date::withTimeIntervalSinceReferenceDate(700000000));
    controller->setOverrideDate(std::nullopt);

    // The three are the override, the equal date set again, and the clearing.
    ASSERT_EQ(observer->changes.size(), 3u);
    EXPECT_EQ(observer->changes[0].previous, std::nullopt);
    EXPECT_EQ(observer->changes[0].currentInside, kOverride);
    EXPECT_EQ(observer->changes[1].previous, kOverride);
    EXPECT_EQ(observer->changes[2].previous, kOverride);
    // Time is not advanced after the clearing, so the date recorded inside that call still equals
    // the clock's.
    EXPECT_EQ(observer->changes[2].currentInside, Clock::current().now());
    EXPECT_EQ(controller->currentDate(), Clock::current().now());
    EXPECT_EQ(controller->overrideDate(), std::nullopt);
}

TEST(KSDateTimeControllerTests, AFreedObserverIsNotCalled) {
    const auto controller = KSShellServices::current().base().dateTimeController();
    auto observer = std::make_shared<RecordingObserver>();
    controller->addObserver(observer);
    const std::weak_ptr<RecordingObserver> weak = observer;
    // This was the last strong reference, so expiry below shows that the controller does not keep
    // its observers alive.
    observer.reset();
    controller->setOverrideDate(kOverride);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(controller->currentDate(), kOverride);
}

} // namespace
