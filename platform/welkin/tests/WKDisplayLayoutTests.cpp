/*
 * Checks how changes to display elements become published layouts. With no transition open on a
 * display, a change is published at once; otherwise changes gather until the last open transition
 * ends or a flush is asked for, and the end notification comes after that publication. The tests
 * read the result from the transition's static calls, from notifications or through a monitor.
 * This state belongs to a display and not to one object, so it outlives a single call; elements
 * withdraw and transitions end when they are released, which is how the tests leave the display as
 * they found it.
 */
#include "welkin/WKDisplayLayout.h"
#include "welkin/WKDisplayLayoutElement.h"
#include "welkin/WKDisplayLayoutMonitor.h"
#include "welkin/WKDisplayLayoutTransition.h"
#include "welkin/WKSDisplayLayoutElement.h"
#include "welkin/WKSDisplayTypeNumber.h"

#include "harness/TestEnvironment.h"

#include "foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

const auto& kElementClass = WKSDisplayLayoutElementClass::forClass<WKSDisplayLayoutElement>();

// Reads the last published layout, not the gathered one, so during a transition it still gives the
// identifiers from before it.
std::vector<std::string> publishedIdentifiers(WKSDisplayType displayType = WKSDisplayType::Main) {
    std::vector<std::string> identifiers;
    for (const auto& element : WKDisplayLayoutTransition::layoutForDisplayType(displayType)->elements()) {
        identifiers.push_back(element->identifier());
    }
    return identifiers;
}

// What one display's notifications said, in order: "update" with the
// identifiers of the published elements, or "end" with whether the display
// was still in transition when it was posted.
class LayoutNotifications {
public:
    // Both observers capture this object by pointer, so an instance has to stay where it was built
    // until its destructor has removed them. Events posted before construction are not recorded.
    explicit LayoutNotifications(WKSDisplayType displayType = WKSDisplayType::Main) {
        auto center = NotificationCenter::defaultCenter();
        auto number = WKSDisplayTypeNumber::forDisplayType(displayType);
        // Passing the display's number as the object to observe limits the recorder to posts about
        // that display; without it the Main and Car recorders would hear each other's.
        _tokens.push_back(center->addObserverForName(std::string(WKDisplayLayoutDidUpdateNotification),
                                                     number, nullptr, [this, displayType](const auto&) {
                                                         std::string event = "update";
                                                         // The layout is read inside the callback, so the
                                                         // event also shows that the new layout was already
                                                         // in place when the post was made. Elements "app"
                                                         // and "side" give "update app side"; an empty layout
                                                         // gives just "update".
                                                         for (const std::string& identifier :
                                                              publishedIdentifiers(displayType)) {
                                                             event += " " + identifier;
                                                         }
                                                         events.push_back(event);
                                                     }));
        _tokens.push_back(center->addObserverForName(
            std::string(WKDisplayLayoutTransitionDidEndNotification), number, nullptr,
            [this, displayType](const auto&) {
                // The tests expect the plain "end". The longer text would show that the post was
                // made before the display's last transition was closed.
                events.push_back(WKDisplayLayoutTransition::isTransitioningForDisplayType(displayType)
                                     ? "end (transitioning)"
                                     : "end");
            }));
    }
    ~LayoutNotifications() {
        // The callbacks use this object, so they must be gone from the shared center before its
        // members are destroyed.
        for (const auto& token : _tokens) {
            NotificationCenter::defaultCenter()->removeObserver(token);
        }
    }

    std::vector<std::string> events;

private:
    std::vector<std::shared_ptr<Object>> _tokens;
};

std::shared_ptr<WKDisplayLayoutElement> makeElement(const std::string& identifier,
                                                    WKSDisplayType displayType = WKSDisplayType::Main) {
    return std::make_shared<WKDisplayLayoutElement>(displayType, identifier, kElementClass);
}

// The value is captured by copy, since the builder runs after this function has returned.
WKDisplayLayoutElement::Builder level(std::int64_t value) {
    return [value](WKSDisplayLayoutElement& element) { element.setLevel(value); };
}

using Events = std::vector<std::string>;
using Identifiers = std::vector<std::string>;

TEST(WKDisplayLayoutTests, NestedTransitionsPublishOnceWhenTheLastEnds) {
    LayoutNotifications notifications;
    auto workspace = std::make_shared<WKDisplayLayoutTransition>(WKSDisplayType::Main, "KSWorkspace");
    auto layout = std::make_shared<WKDisplayLayoutTransition>(WKSDisplayType::Main, "KSSceneLayout");
    auto app = makeElement("com.example.app");
    auto home = makeElement("home");
    home->activateWithBuilder(level(0));
    ASSERT_EQ(notifications.events, Events{"update home"});

    // Two transitions are now open on the same display. The three changes that follow are only
    // gathered, and neither the first end nor the changes themselves may publish.
    workspace->beginTransition();
    layout->beginTransition();
    app->activateWithBuilder(level(1));
    home->deactivate();
    app->updateWithBuilder([](WKSDisplayLayoutElement& element) { element.setLayoutRole(1); });
    workspace->endTransition();
    EXPECT_TRUE(WKDisplayLayoutTransition::isTransitioningForDisplayType(WKSDisplayType::Main));
    // One of the two transitions is still open, so readers keep seeing "home" although it has been
    // deactivated and the app activated.
    EXPECT_EQ(publishedIdentifiers(), Identifiers{"home"});
    layout->endTransition();

    EXPECT_FALSE(WKDisplayLayoutTransition::isTransitioningForDisplayType(WKSDisplayType::Main));
    // Three changes give a single update, followed by a single end. The app's later role change is
    // part of that same publication, as the check below shows.
    EXPECT_EQ(notifications.events, (Events{"update home", "update com.example.app", "end"}));
    EXPECT_EQ(WKDisplayLayoutTransition::layoutForDisplayType(WKSDisplayType::Main)
                  ->elements()
                  .front()
                  ->layoutRole(),
              1);
}

TEST(WKDisplayLayoutTests, FlushPublishesWhileTransitioning) {
    LayoutNotifications notifications;
    WKDisplayLayoutTransition transition(WKSDisplayType::Main, "KSSceneLayoutWorkspaceTransaction:1");
    auto app = makeElement("com.example.app");
    transition.beginTransition();
    app->activate();
    // A flush publishes what has gathered without closing the transition, so there is an update
    // but no end yet.
    WKDisplayLayoutTransition::flushLayoutForDisplayType(WKSDisplayType::Main);
    EXPECT_TRUE(transition.isTransitioning());
    EXPECT_EQ(notifications.events, Events{"update com.example.app"});

    // Nothing new gathered: a second flush publishes nothing.
    WKDisplayLayoutTransition::flushLayoutForDisplayType(WKSDisplayType::Main);
    // This change comes after the flush and is gathered again: the published level stays 0, the
    // value of an element activated without a builder, until the transition ends and makes it 3.
    app->updateWithBuilder(level(3));
    EXPECT_EQ(
        WKDisplayLayoutTransition::layoutForDisplayType(WKSDisplayType::Main)->elements().front()->level(),
        0);
    transition.endTransition();

    // The two updates read alike because an event holds identifiers and no levels. The second one
    // carries the change from level 0 to 3.
    EXPECT_EQ(notifications.events, (Events{"update com.example.app", "update com.example.app", "end"}));
    EXPECT_EQ(
        WKDisplayLayoutTransition::layoutForDisplayType(WKSDisplayType::Main)->elements().front()->level(),
        3);
}

TEST(WKDisplayLayoutTests, ActiveElementsArePublishedByLevelThenActivationOrder) {
    LayoutNotifications notifications;
    auto alert = makeElement("alert");
    auto app = makeElement("app");
    auto banner = makeElement("banner");
    auto side = makeElement("side");

    alert->activateWithBuilder(level(5));
    app->activateWithBuilder(level(1));
    banner->activateWithBuilder(level(5));
    side->updateWithBuilder(level(2)); // not active: nothing published
    // Lower levels come first: the app at 1, then the alert and the banner, both at 5, in the
    // order they were activated.
    EXPECT_EQ(publishedIdentifiers(), (Identifiers{"app", "alert", "banner"}));
    // The level given while the element was inactive was kept, so 2 places it between the app at 1
    // and the pair at 5.
    side->activate();
    EXPECT_EQ(publishedIdentifiers(), (Identifiers{"app", "side", "alert", "banner"}));

    // Moving from level 1 to 9 takes the app from the front of the list to its end, without a new
    // activation.
    app->updateWithBuilder(level(9));
    EXPECT_EQ(publishedIdentifiers(), (Identifiers{"side", "alert", "banner", "app"}));
    // Updating keeps an element's place among its level; activating again after
    // a deactivation puts it in front of its level.
    alert->updateWithBuilder(level(5));
    EXPECT_EQ(publishedIdentifiers(), (Identifiers{"side", "alert", "banner", "app"}));
    alert->deactivate();
    alert->activate();
    EXPECT_EQ(publishedIdentifiers(), (Identifiers{"side", "banner", "alert", "app"}));

    // Nine updates come out of this test: the first activations of alert, app, banner and side
    // make four, the app's move to level 9 is the fifth, the alert leaving and returning are six
    // and seven, and this deactivation and the banner's release are eight and nine.
    side->deactivate();
    side->deactivate();
    banner.reset(); // released while active: withdrawn
    EXPECT_EQ(publishedIdentifiers(), (Identifiers{"alert", "app"}));
    // Neither the update to the same values nor the second deactivation was published.
    EXPECT_EQ(notifications.events.size(), 9u);
}

TEST(WKDisplayLayoutTests, TheBuilderSetsEveryFieldOnACopyOfTheLastValues) {
    auto element = makeElement("com.example.app");
    element->activateWithBuilder([](WKSDisplayLayoutElement& values) {
        values.setLevel(1);
        values.setFillsDisplayBounds(true);
        values.setLayoutRole(2);
        values.setReferenceFrame(Rect{{10, 20}, {300, 400}});
        values.setTKApplicationElement(true);
        values.setBundleIdentifier("com.example.app");
    });
    // Kept while the element changes below, to prove that a later update builds a new record and
    // leaves this one alone.
    auto first = WKDisplayLayoutTransition::layoutForDisplayType(WKSDisplayType::Main);
    // Sets just one field. The level, frame and bundle identifier checked on the second layout
    // must therefore come from the values of the first builder.
    element->updateWithBuilder([](WKSDisplayLayoutElement& values) { values.setHasKeyboardFocus(true); });
    auto second = WKDisplayLayoutTransition::layoutForDisplayType(WKSDisplayType::Main);

    // No transition has set anything here, so the orientation is 1, the reasons are present as an
    // empty array, and there is no backlight entry at all.
    EXPECT_EQ(
        first->dictionaryRepresentation(),
        (Value{
            {"displayType", "Main"},
            {"interfaceOrientation", 1},
            {"transitionReasons", Value::Array{}},
            {"elements",
             Value::array({Value{
                 {"identifier", "com.example.app"},
                 {"elementClass", "WKSDisplayLayoutElement"},
                 {"level", 1},
                 {"layoutRole", 2},
                 {"fillsDisplayBounds", true},
                 {"hasKeyboardFocus", false},
                 {"referenceFrame", Value{{"x", 10.0}, {"y", 20.0}, {"width", 300.0}, {"height", 400.0}}},
                 {"TKApplicationElement", true},
                 {"bundleIdentifier", "com.example.app"},
             }})},
        }));
    // A published record does not change afterwards.
    EXPECT_FALSE(first->elements().front()->hasKeyboardFocus());
    const auto& values = *second->elements().front();
    EXPECT_TRUE(values.hasKeyboardFocus());
    EXPECT_EQ(values.level(), 1);
    EXPECT_EQ(values.referenceFrame(), (Rect{{10, 20}, {300, 400}}));
    EXPECT_EQ(values.bundleIdentifier(), "com.example.app");
}

// A client's element class with a field of its own.
class BadgedElement : public WKSDisplayLayoutElement {
public:
    using WKSDisplayLayoutElement::WKSDisplayLayoutElement;
    int badge = 0;
    // A subclass with its own field must compare it here. The update from badge 1 to 2 changes
    // nothing else, so with the inherited comparison the two records would look equal, and equal
    // values are not published. An object of another class is unequal.
    bool isEqual(const Object& other) const override {
        const auto* badged = dynamic_cast<const BadgedElement*>(&other);
        return badged != nullptr && badged->badge == badge && WKSDisplayLayoutElement::isEqual(other);
    }
};

TEST(WKDisplayLayoutTests, TheBuilderWorksOnTheElementsOwnClass) {
    LayoutNotifications notifications;
    WKDisplayLayoutElement element(WKSDisplayType::Main, "badged",
                                   WKSDisplayLayoutElementClass::forClass<BadgedElement>());
    // The cast to a reference throws if the builder is handed anything but a BadgedElement, so
    // getting past this call already shows that the values were made from the given class.
    element.activateWithBuilder(
        [](WKSDisplayLayoutElement& values) { dynamic_cast<BadgedElement&>(values).badge = 1; });
    element.updateWithBuilder(
        [](WKSDisplayLayoutElement& values) { dynamic_cast<BadgedElement&>(values).badge = 2; });

    const auto& published =
        WKDisplayLayoutTransition::layoutForDisplayType(WKSDisplayType::Main)->elements().front();
    ASSERT_TRUE(published->isKindOf<BadgedElement>());
    EXPECT_EQ(dynamic_cast<const BadgedElement&>(*published).badge, 2);
    EXPECT_EQ(published->dictionaryRepresentation()["elementClass"].stringValue(), "BadgedElement");
    // Both badge values were published, although the identifier, level and other inherited fields
    // stayed the same.
    EXPECT_EQ(notifications.events, (Events{"update badged", "update badged"}));
}

TEST(WKDisplayLayoutTests, TheLastTransitionsEndIsPostedForItsDisplayOnly) {
    LayoutNotifications main;
    LayoutNotifications car(WKSDisplayType::Car);
    WKDisplayLayoutTransition first(WKSDisplayType::Main, "first");
    WKDisplayLayoutTransition second(WKSDisplayType::Main, "second");
    auto carElement = makeElement("car", WKSDisplayType::Car);

    // Two transitions are open on Main and none on Car, so the Car element below is published at
    // once while Main waits.
    first.beginTransition();
    second.beginTransition();
    carElement->activate(); // the car display is not in transition
    first.endTransition();
    EXPECT_EQ(main.events, Events{});
    second.endTransition();

    // No Main element changed, so there is an end without an update. Car had an update and gets no
    // end, as its display was never in transition.
    EXPECT_EQ(main.events, Events{"end"});
    EXPECT_EQ(car.events, Events{"update car"});
}

TEST(WKDisplayLayoutTests, TransitionsGiveTheDisplayItsOrientationBacklightAndReasons) {
    WKDisplayLayoutTransition workspace(WKSDisplayType::Main, "KSWorkspace");
    WKDisplayLayoutTransition backlight(WKSDisplayType::Main, "KSBacklightController");
    // Values set before the beginning are kept by the transition and count once it opens; the
    // reason "HomeScreen" reaches the layout this way.
    workspace.setTransitionReason("HomeScreen");
    workspace.setInterfaceOrientation(TKInterfaceOrientation::LandscapeLeft);
    backlight.setBacklightLevel(50); // not open: kept for its beginning
    workspace.beginTransition();
    backlight.beginTransition();
    backlight.setTransitionReason("Backlight");
    // Replaces the LandscapeLeft set before the beginning; the last value given while open is the
    // one published.
    workspace.setInterfaceOrientation(TKInterfaceOrientation::LandscapeRight);
    // This transition closes first, but its level of 50 and its reason still have to be in the
    // layout that the last end publishes.
    backlight.endTransition();
    workspace.endTransition();
    // Clearing the reason after the end must not reach back into the layout already published,
    // which still lists "HomeScreen".
    workspace.setTransitionReason("");

    auto layout = WKDisplayLayoutTransition::layoutForDisplayType(WKSDisplayType::Main);
    EXPECT_EQ(layout->interfaceOrientation(), TKInterfaceOrientation::LandscapeRight);
    EXPECT_EQ(layout->backlightLevel(), 50);
    EXPECT_EQ(layout->transitionReasons(), (std::vector<std::string>{"HomeScreen", "Backlight"}));

    // The next publication carries only its own reasons.
    makeElement("app")->activate();
    EXPECT_EQ(WKDisplayLayoutTransition::layoutForDisplayType(WKSDisplayType::Main)->transitionReasons(),
              std::vector<std::string>{});
}

TEST(WKDisplayLayoutTests, AnObserverOfTheEndMayChangeTheLayoutAtOnce) {
    auto app = makeElement("app");
    app->activate();
    // The callback holds the app by reference and changes the layout from within the end
    // notification. It does so only if the display already reports no transition, so the final
    // checks fail if the end is posted too early.
    auto token = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(WKDisplayLayoutTransitionDidEndNotification),
        WKSDisplayTypeNumber::forDisplayType(WKSDisplayType::Main), nullptr, [&](const auto&) {
            if (!WKDisplayLayoutTransition::isTransitioningForDisplayType(WKSDisplayType::Main)) {
                app->deactivate();
            }
        });
    // Registered after the observer above, which is why the order below is "update" and then
    // "end": that observer hears the end first, and its deactivation publishes an empty layout
    // before the recorder is told of the end.
    LayoutNotifications notifications;
    WKDisplayLayoutTransition transition(WKSDisplayType::Main, "transition");
    transition.beginTransition();
    transition.endTransition();

    EXPECT_EQ(notifications.events, (Events{"update", "end"}));
    EXPECT_EQ(publishedIdentifiers(), Identifiers{});
    // The callback refers to local variables, so it has to be removed before this test returns.
    NotificationCenter::defaultCenter()->removeObserver(token);
}

TEST(WKDisplayLayoutTests, BeginningAgainAndEndingWhenClosedDoNothing) {
    LayoutNotifications notifications;
    WKDisplayLayoutTransition transition(WKSDisplayType::Main, "KSFoyerViewController");
    // Ending a transition that was never begun posts nothing.
    transition.endTransition();
    transition.beginTransition();
    // Beginnings of one transition are not counted: after two of them a single end closes it, and
    // the end after that is ignored. Just one "end" is recorded for the whole test.
    transition.beginTransition();
    transition.endTransition();
    EXPECT_FALSE(WKDisplayLayoutTransition::isTransitioningForDisplayType(WKSDisplayType::Main));
    transition.endTransition();
    EXPECT_EQ(notifications.events, Events{"end"});
}

TEST(WKDisplayLayoutTests, ATransitionReleasedOpenEnds) {
    LayoutNotifications notifications;
    auto transition = std::make_shared<WKDisplayLayoutTransition>(WKSDisplayType::Main, "released");
    transition->beginTransition();
    makeElement("app")->activate(); // released at once, so gathered and withdrawn
    // Has the same identifier as the element just released. The single "app" in the update shows
    // that the withdrawn one left nothing behind.
    auto app = makeElement("app");
    app->activate();
    // Releasing an open transition must do what ending it does: publish what was gathered, then
    // post the end. Otherwise the display would stay in transition with nobody left to close it.
    transition.reset();

    EXPECT_FALSE(WKDisplayLayoutTransition::isTransitioningForDisplayType(WKSDisplayType::Main));
    EXPECT_EQ(notifications.events, (Events{"update app", "end"}));
}

TEST(WKDisplayLayoutTests, BadInputIsRefusedWithALogLine) {
    // A number outside the known display types, made by a cast. The calls below must each turn it
    // away with false, null or no effect, and without creating state for it.
    const auto bogus = static_cast<WKSDisplayType>(42);
    LayoutNotifications notifications;

    WKDisplayLayoutTransition transition(bogus, "bogus");
    transition.beginTransition();
    EXPECT_FALSE(transition.isTransitioning());
    EXPECT_FALSE(WKDisplayLayoutTransition::isTransitioningForDisplayType(bogus));
    EXPECT_EQ(WKDisplayLayoutTransition::layoutForDisplayType(bogus), nullptr);
    WKDisplayLayoutTransition::flushLayoutForDisplayType(bogus);
    EXPECT_EQ(WKSDisplayTypeNumber::forDisplayType(bogus), nullptr);

    struct Case {
        WKSDisplayType displayType;
        std::string identifier;
        std::shared_ptr<const WKSDisplayLayoutElementClass> elementClass;
    };
    // Each case breaks one requirement and meets the other two: the display type, then the
    // identifier, then the element class.
    for (const Case& refused :
         {Case{bogus, "bogus", kElementClass}, Case{WKSDisplayType::Main, "", kElementClass},
          Case{WKSDisplayType::Main, "classless", nullptr}}) {
        WKDisplayLayoutElement element(refused.displayType, refused.identifier, refused.elementClass);
        // Activation is where the refusal shows: the element can be built, but it never becomes
        // active and never reaches a layout.
        element.activateWithBuilder(level(1));
        EXPECT_FALSE(element.isActivated()) << refused.identifier;
    }

    WKDisplayLayoutTransition main(WKSDisplayType::Main, "main");
    // Refused values leave the transition as it was, here with nothing set. 101 and -1 lie just
    // outside the allowed range of 0 to 100.
    main.setInterfaceOrientation(static_cast<TKInterfaceOrientation>(9));
    main.setBacklightLevel(101);
    main.setBacklightLevel(-1);
    EXPECT_EQ(main.interfaceOrientation(), std::nullopt);
    EXPECT_EQ(main.backlightLevel(), std::nullopt);
    auto element = makeElement("framed");
    element->activateWithBuilder([](WKSDisplayLayoutElement& values) {
        // The first frame is accepted. The second has a NaN origin and is refused, so the element
        // keeps (1, 2) with size 3 by 4 instead of being left without a frame.
        values.setReferenceFrame(Rect{{1, 2}, {3, 4}});
        values.setReferenceFrame(Rect{{std::numeric_limits<double>::quiet_NaN(), 0}, {3, 4}});
    });
    EXPECT_EQ(element->element()->referenceFrame(), (Rect{{1, 2}, {3, 4}}));

    // Of all the attempts above, only the last element was valid, so it alone is published.
    EXPECT_EQ(notifications.events, Events{"update framed"});
    for (const char* line :
         {"Refusing a display-layout transition for display type 42: not a display type",
          "Refusing to begin a display-layout transition for display type 42: not a display type",
          "Refusing to answer the display layout for display type 42: not a display type",
          "Refusing display-layout element \"classless\" for display type 0 with no element class: it needs "
          "a valid "
          "display type, an identifier and an element class",
          "Refusing interface orientation 9 for display-layout transition \"main\"",
          "Refusing backlight level 101 for display-layout transition \"main\": not within 0 to 100"}) {
        EXPECT_TRUE(TestEnvironment::logs().containsMessage(LogLevel::Error, line)) << line;
    }
    // One line and not two: the valid frame was accepted without a message.
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Refusing reference frame").size(), 1u);
}

// Writes down what each layout it hears shows, as LayoutNotifications does.
class LayoutListener final : public Object, public WKDisplayLayoutObserver {
public:
    void layoutMonitorDidUpdateDisplayLayout(const std::shared_ptr<WKDisplayLayoutMonitor>& monitor,
                                             const std::shared_ptr<const WKDisplayLayout>& layout) override {
        std::string event = "update";
        for (const auto& element : layout->elements()) {
            event += " " + element->identifier();
        }
        events.push_back(event);
        // The layout handed over is the very object the monitor gives as its current one, so the
        // monitor has to store a layout before it tells its observers.
        EXPECT_EQ(layout, monitor->currentLayout());
    }

    std::vector<std::string> events;
};

TEST(WKDisplayLayoutTests, AMonitorHandsItsObserversEachLayoutOfItsDisplay) {
    const auto monitor = WKDisplayLayoutMonitor::sharedMonitorForDisplayType(WKSDisplayType::Main);
    EXPECT_EQ(WKDisplayLayoutMonitor::sharedMonitorForDisplayType(WKSDisplayType::Main), monitor);
    // The monitor can answer before it has heard any update, with the same layout the transition
    // class gives.
    EXPECT_EQ(monitor->currentLayout(), WKDisplayLayoutTransition::layoutForDisplayType(WKSDisplayType::Main));
    const auto listener = std::make_shared<LayoutListener>();
    const auto carListener = std::make_shared<LayoutListener>();
    monitor->addObserver(listener);
    // Adding the same observer twice is deliberate: it must still hear each layout once, which the
    // events checked at the end would show.
    monitor->addObserver(listener);
    WKDisplayLayoutMonitor::sharedMonitorForDisplayType(WKSDisplayType::Car)->addObserver(carListener);

    auto first = makeElement("first");
    first->activate();
    auto car = makeElement("car", WKSDisplayType::Car);
    car->activate();
    {
        WKDisplayLayoutTransition transition(WKSDisplayType::Main, "both");
        transition.beginTransition();
        // Activated and released within the transition, so no observer ever sees it. Together with
        // the change from "first" to "second" this makes one update, "update second".
        makeElement("gone")->activate();
        first->deactivate();
        auto second = makeElement("second");
        second->activate();
        transition.endTransition();
        // Not told that the second goes.
        monitor->removeObserver(listener.get());
    }
    EXPECT_EQ(listener->events, (Events{"update first", "update second"}));
    EXPECT_EQ(carListener->events, (Events{"update car"}));

    // No monitor exists for an unknown display type: the answer is null, with one log line.
    EXPECT_EQ(WKDisplayLayoutMonitor::monitorForDisplayType(static_cast<WKSDisplayType>(42)), nullptr);
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Refusing a display-layout monitor").size(), 1u);
}

} // namespace
