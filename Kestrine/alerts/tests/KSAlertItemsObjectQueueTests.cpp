/*
 * Checks that the queue holds an item at most once, in the place it first got, and that two
 * presentations compare by their item alone. The first test fills one queue and then drains it, so
 * each step relies on the state the steps before it left.
 */
#include "alerts/KSAlertItemPresentation.h"
#include "alerts/KSAlertItemsObjectQueue.h"
#include "alerts/tests/KSAlertItemsTesting.h"

#include "foundation/InternalInconsistencyException.h"

#include <gtest/gtest.h>

using Objects = KSAlertItemsObjectQueue::Objects;

TEST(KSAlertItemsObjectQueueTests, KeepsEachItemOnceAtItsFirstPlace) {
    KSAlertItemsObjectQueue queue;
    const auto first = std::make_shared<KSTestAlertItem>();
    const auto second = std::make_shared<KSOtherTestAlertItem>();
    EXPECT_FALSE(queue.hasObject());
    EXPECT_TRUE(queue.dequeueAllObjects().empty());

    queue.appendObject(first);
    queue.appendObject(second);
    queue.appendObject(first);
    // Prepending an item that is already queued does not move it to the front, so the order stays
    // first, second.
    queue.prependObject(second);
    EXPECT_EQ(queue.objects(), (Objects{first, second}));
    EXPECT_EQ(queue.objectsOfClass<KSOtherTestAlertItem>(), (Objects{second}));
    // The class filter also accepts subclasses, so second, a KSOtherTestAlertItem, is found under
    // its base type too.
    EXPECT_EQ(queue.objectsOfClass<KSTestAlertItem>(), (Objects{first, second}));

    queue.removeObject(first);
    EXPECT_FALSE(queue.containsObject(first));
    EXPECT_THROW(queue.removeObject(first), InternalInconsistencyException);
    EXPECT_THROW(queue.appendObject(nullptr), InternalInconsistencyException);
    EXPECT_THROW(queue.prependObject(nullptr), InternalInconsistencyException);

    // The refused calls above left the queue as it was, so second is all that remains to drain.
    EXPECT_EQ(queue.dequeueAllObjects(), (Objects{second}));
    EXPECT_FALSE(queue.hasObject());
}

TEST(KSAlertItemsObjectQueueTests, PresentationsOfOneItemAreEqualWhateverThePresenter) {
    const auto item = std::make_shared<KSTestAlertItem>();
    const KSAlertItemPresentation one(item, std::make_shared<KSTestAlertItemPresenter>());
    const KSAlertItemPresentation other(item, std::make_shared<KSTestAlertItemPresenter>());
    // Borrowing the presenter of one shows that a different item alone is enough to make two
    // presentations unequal.
    const KSAlertItemPresentation ofAnother(std::make_shared<KSTestAlertItem>(), one.presenter());
    EXPECT_TRUE(one.isEqual(other));
    EXPECT_EQ(one.hash(), other.hash());
    EXPECT_EQ(one.hash(), item->hash() + 7);
    EXPECT_FALSE(one.isEqual(ofAnother));
}
