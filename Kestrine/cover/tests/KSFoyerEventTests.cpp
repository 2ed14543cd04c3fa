/*
 * Checks the small value types behind the cover's event handling: how an event type determines
 * consumability, button kind and name, what events and actions print about themselves, and how the
 * block-based handler and the simple action provider answer when they have nothing to answer with.
 * The objects are made directly, without a running shell, so the tests do not depend on each other
 * or on any order.
 */
#include "cover/KSFoyerBlockEventHandler.h"
#include "cover/KSSimpleLockScreenActionProvider.h"
#include "workspace/KSFoyerAction.h"
#include "workspace/KSFoyerEvent.h"

#include "workspace/KSLockScreenActionContext.h"

#include "foundation/InternalInconsistencyException.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// The type is kept as a plain integer so that rows can hold values outside the named ones, such as
// -1 and 28.
struct EventTypeCase {
    std::int64_t type;
    bool consumable;
    bool isButton;
    // A narrower group within the buttons: the rows that set this also set isButton, while
    // HomeButton and LockButton set isButton alone.
    bool isVolumeOrHeadset;
    std::string name;
};

class KSFoyerEventTypeTests : public testing::TestWithParam<EventTypeCase> {};

TEST_P(KSFoyerEventTypeTests, ATypeDecidesConsumabilityButtonKindAndName) {
    const EventTypeCase& c = GetParam();
    const auto type = static_cast<KSFoyerEventType>(c.type);
    const auto event = KSFoyerEvent::eventWithType(type);
    EXPECT_EQ(event->type(), type);
    EXPECT_EQ(event->isConsumable(), c.consumable);
    // A new event has a null value, not a zero, until setValue is called.
    EXPECT_TRUE(event->value().isNull());
    EXPECT_EQ(KSFoyerEventTypeIsButton(type), c.isButton);
    EXPECT_EQ(KSFoyerEventTypeIsVolumeOrHeadsetButton(type), c.isVolumeOrHeadset);
    EXPECT_EQ(KSFoyerEventTypeDescription(type), c.name);
}

// The rows sit at the edges of the groups: 20 and 21 on either side of the first button, 26 and 27
// on either side of the last, and -1 and 28 just outside the named types.
INSTANTIATE_TEST_SUITE_P(Types, KSFoyerEventTypeTests,
                         testing::Values(EventTypeCase{-1, false, false, false, "(unknown)"},
                                         EventTypeCase{0, false, false, false, "None"},
                                         EventTypeCase{19, false, false, false, "Screen On"},
                                         EventTypeCase{20, false, false, false, "Screen Off"},
                                         EventTypeCase{21, true, true, false, "HomeButton"},
                                         EventTypeCase{22, true, true, false, "LockButton"},
                                         EventTypeCase{23, true, true, true, "VolumeUpButton"},
                                         EventTypeCase{26, true, true, true, "HeadsetButtonHeld"},
                                         EventTypeCase{27, false, false, false, "FingerOn"},
                                         EventTypeCase{28, false, false, false, "(unknown)"}),
                         [](const testing::TestParamInfo<EventTypeCase>& info) {
                             // gtest allows no minus sign in a test name, so -1 becomes "Minus1"
                             // while 19 stays "19".
                             const std::int64_t type = info.param.type;
                             return (type < 0 ? "Minus" : "") + std::to_string(type < 0 ? -type : type);
                         });

TEST(KSFoyerEventTests, TheDescriptionShowsTheValueOnlyWhenThereIsOne) {
    const auto event = KSFoyerEvent::eventWithType(KSFoyerEventType::BacklightChanged);
    const std::string bare = event->description();
    // Searches for parts of the text, so the rest of the description can change without breaking
    // the test.
    EXPECT_NE(bare.find("type = BacklightChanged"), std::string::npos) << bare;
    EXPECT_NE(bare.find("consumable = NO"), std::string::npos) << bare;
    EXPECT_EQ(bare.find("value"), std::string::npos) << bare;

    event->setValue(0.5);
    EXPECT_NE(event->description().find("value = 0.5"), std::string::npos) << event->description();
    // The succinct form is expected to equal the multiline form, even with an indent passed in.
    EXPECT_EQ(event->succinctDescription(), event->descriptionWithMultilinePrefix("    "));
}

TEST(KSFoyerActionTests, ActionsCarryAContextOnlyWhenMadeWithOne) {
    const auto dismiss = KSFoyerAction::actionWithType(KSFoyerActionType::Dismiss);
    EXPECT_EQ(dismiss->context(), nullptr);
    EXPECT_NE(dismiss->description().find("type = Dismiss"), std::string::npos);
    EXPECT_EQ(dismiss->description().find("context"), std::string::npos);

    auto context = std::make_shared<KSLockScreenActionContext>();
    context->setIdentifier("camera");
    const auto run = KSFoyerAction::actionWithContext(context);
    // An action made from a context has type None: what it does lies in the context, not in the
    // type.
    EXPECT_EQ(run->type(), KSFoyerActionType::None);
    EXPECT_EQ(run->context(), context);
    EXPECT_NE(run->description().find("context = <KSLockScreenActionContext"), std::string::npos);

    // A null context is refused with an exception and does not give an action without one.
    EXPECT_THROW(KSFoyerAction::actionWithContext(nullptr), InternalInconsistencyException);
    EXPECT_EQ(KSFoyerActionTypeDescription(KSFoyerActionType::SignificantUserInteraction),
              "SignificantUserInteraction");
    EXPECT_EQ(KSFoyerActionTypeDescription(static_cast<KSFoyerActionType>(5)), "(unknown)");
}

TEST(KSFoyerBlockEventHandlerTests, EachQuestionGoesToItsBlockAndWithoutOneIsNo) {
    const auto home = KSFoyerEvent::eventWithType(KSFoyerEventType::HomeButton);
    // Without blocks both questions are answered with no, so an empty handler lets an event pass
    // on.
    KSFoyerBlockEventHandler empty;
    EXPECT_FALSE(empty.handleEvent(home));
    EXPECT_FALSE(empty.wouldHandleButtonEvent(home));

    int handled = 0;
    // The first block answers wouldHandleButtonEvent, the second handleEvent. The second counts
    // its calls and says yes from the second call on: 1 > 1 is false, 2 > 1 is true.
    KSFoyerBlockEventHandler handler(
        [](const auto& event) { return event->type() == KSFoyerEventType::HomeButton; },
        [&](const auto&) { return ++handled > 1; });
    EXPECT_TRUE(handler.wouldHandleButtonEvent(home));
    EXPECT_FALSE(handler.wouldHandleButtonEvent(KSFoyerEvent::eventWithType(KSFoyerEventType::LockButton)));
    EXPECT_FALSE(handler.handleEvent(home));
    EXPECT_TRUE(handler.handleEvent(home));
    // Exactly the two handleEvent calls were counted, so asking whether a button would be handled
    // does not run the handling block.
    EXPECT_EQ(handled, 2);
}

TEST(KSSimpleLockScreenActionProviderTests, InvalidatingDropsTheContext) {
    KSSimpleLockScreenActionProvider provider;
    EXPECT_EQ(provider.lockScreenActionContext(), nullptr);
    const auto context = std::make_shared<KSLockScreenActionContext>();
    provider.setLockScreenActionContext(context);
    EXPECT_EQ(provider.lockScreenActionContext(), context);
    // The test still holds the context itself, so the null below comes from the provider letting
    // go and not from the context having been destroyed.
    provider.invalidateLockScreenActionContext();
    EXPECT_EQ(provider.lockScreenActionContext(), nullptr);
}

} // namespace
