/*
 * Checks how ObserverList keeps and calls its observers, with Listener noting the values it
 * receives. The list holds observers weakly, so the fixture's shared pointers decide how long they
 * live. Many tests set onChange, which changes the list or drops an owner in the middle of a
 * notification, and then check who was still called in that round and the next.
 */
#include "foundation/InternalInconsistencyException.h"
#include "foundation/ObserverList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

class Listener {
public:
    void changed(int value) {
        received.push_back(value);
        if (onChange) {
            onChange();
        }
        // Touches the listener after the callback, so an object destroyed during onChange would be
        // used after its end.
        ++finishedCalls;
    }

    std::vector<int> received;
    int finishedCalls = 0;
    std::function<void()> onChange;
};

struct ObserverListTests : testing::Test {
    ObserverList<Listener> list;
    std::shared_ptr<Listener> first = std::make_shared<Listener>();
    std::shared_ptr<Listener> second = std::make_shared<Listener>();
};

} // namespace

TEST_F(ObserverListTests, NotifiesInOrderOfAddingAndOnlyOncePerObserver) {
    std::vector<const Listener*> order;
    list.add(first);
    list.add(second);
    // Adding the same observer again neither duplicates it nor moves it to the end.
    list.add(first);
    EXPECT_EQ(list.count(), 2u);

    list.enumerate([&](Listener& listener) { order.push_back(&listener); });
    EXPECT_EQ(order, (std::vector<const Listener*>{first.get(), second.get()}));

    list.notify(&Listener::changed, 7);
    EXPECT_EQ(first->received, std::vector<int>{7});
    EXPECT_EQ(second->received, std::vector<int>{7});
}

TEST_F(ObserverListTests, AddingNothingAsserts) {
    try {
        list.add(nullptr);
        FAIL() << "no exception";
    } catch (const InternalInconsistencyException& e) {
        EXPECT_EQ(e.reason(), "Invalid parameter not satisfying: observer != nullptr");
    }
    EXPECT_EQ(list.count(), 0u);
}

TEST_F(ObserverListTests, ObserverThatWentAwayDropsOut) {
    list.add(first);
    list.add(second);
    // The fixture held the only owning pointer, so the entry no longer counts even though remove()
    // was never called.
    first.reset();
    EXPECT_EQ(list.count(), 1u);
    list.notify(&Listener::changed, 1);
    EXPECT_EQ(second->received, std::vector<int>{1});
    EXPECT_FALSE(list.contains(first));
}

TEST_F(ObserverListTests, RemovingAndContains) {
    list.add(first);
    list.add(second);
    list.remove(first);
    // A second removal of the same observer has no effect.
    list.remove(first);
    EXPECT_FALSE(list.contains(first));
    EXPECT_TRUE(list.contains(second.get()));
    EXPECT_FALSE(list.contains(static_cast<Listener*>(nullptr)));
    list.notify(&Listener::changed, 2);
    EXPECT_TRUE(first->received.empty());
    EXPECT_EQ(second->received, std::vector<int>{2});
}

TEST_F(ObserverListTests, ObserverMayRemoveItselfWhileNotified) {
    // Changes the list while it is being walked. The second listener must still get 1, so the
    // removal may not make the walk skip an entry.
    first->onChange = [&] { list.remove(first.get()); };
    list.add(first);
    list.add(second);
    list.notify(&Listener::changed, 1);
    list.notify(&Listener::changed, 2);
    EXPECT_EQ(first->received, std::vector<int>{1});
    EXPECT_EQ(second->received, (std::vector<int>{1, 2}));
}

TEST_F(ObserverListTests, ObserverRemovedBeforeItsTurnIsNotCalled) {
    // Runs during the first listener's call, before the second has had its turn in the same round.
    first->onChange = [&] { list.remove(second); };
    list.add(first);
    list.add(second);
    list.notify(&Listener::changed, 1);
    EXPECT_TRUE(second->received.empty());
}

TEST_F(ObserverListTests, ObserverAddedWhileNotifyingWaitsForTheNextRound) {
    // Runs in both rounds, so the second round adds an observer already listed. It still receives
    // 2 just once.
    first->onChange = [&] { list.add(second); };
    list.add(first);
    list.notify(&Listener::changed, 1);
    EXPECT_TRUE(second->received.empty());
    list.notify(&Listener::changed, 2);
    EXPECT_EQ(second->received, std::vector<int>{2});
}

TEST_F(ObserverListTests, ObserverRemovedAndAddedAgainWhileNotifyingWaitsForTheNextRound) {
    // The new entry must not count as the old one: the second listener was listed when the round
    // began, yet it is not called because its original registration is gone.
    first->onChange = [&] {
        list.remove(second);
        list.add(second);
    };
    list.add(first);
    list.add(second);
    list.notify(&Listener::changed, 1);
    EXPECT_TRUE(second->received.empty());
    EXPECT_TRUE(list.contains(second));
}

TEST_F(ObserverListTests, ObserverStaysAliveWhileItIsCalled) {
    // The last owner lets go in the middle of the call; the call must still finish on a live object.
    first->onChange = [&] { first.reset(); };
    // Lets the test see when the listener is destroyed, as `first` itself is null after the
    // callback.
    std::weak_ptr<Listener> watched = first;
    list.add(first);
    list.notify(&Listener::changed, 1);
    // The list may own the listener for the length of the call but must let go afterwards.
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(list.count(), 0u);
}

TEST_F(ObserverListTests, ListMayGoAwayWhileNotifying) {
    auto owned = std::make_unique<ObserverList<Listener>>();
    // Destroys the list from inside its own notify(), so the rest of the round cannot depend on
    // the list's members.
    first->onChange = [&] { owned.reset(); };
    owned->add(first);
    owned->add(second);
    owned->notify(&Listener::changed, 1);
    // The second listener comes after the list is gone and is still called, so the round finishes
    // with the observers it started with.
    EXPECT_EQ(second->received, std::vector<int>{1});
}
