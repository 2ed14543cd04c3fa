/*
 * Checks a list of icon nodes that also indexes the identifiers held inside those nodes, such as
 * the icons of a folder. Changes made to the list, or inside a folder it already holds, come out
 * as text events on a recording observer, for example "add {A}". The tests compare these events
 * with what the list says it contains. The central rule is that an identifier stays in the index
 * until its last holder is gone.
 */
#include "icons/KSIconIndexMutableList.h"

#include "IconTestSupport.h"
#include "icons/KSFolderIcon.h"

#include <gtest/gtest.h>

using namespace icontest;

namespace {

// Pairs a new list with a recording observer and owns both, so the observer lives as long as the
// list that reports to it. Its events start out empty.
struct ObservedList {
    std::shared_ptr<KSIconIndexMutableList> list = std::make_shared<KSIconIndexMutableList>();
    std::shared_ptr<RecordingIndexListObserver> observer = std::make_shared<RecordingIndexListObserver>();

    ObservedList() { list->setObserver(observer); }
};

} // namespace

TEST(KSIconIndexMutableListTests, AFolderIconReportsItselfItsListAndEverythingInIt) {
    auto folder = KSFolder::withMaxListCountMaxIconCountInLists(15, 9);
    auto folderIcon = KSFolderIcon::withFolder(folder);
    for (const char* name : {"A", "B", "C"}) {
        folder->addIcon(app(name));
    }
    ObservedList observed;

    observed.list->addNode(folderIcon);
    ASSERT_EQ(observed.observer->events.size(), 1u);
    const auto added = identifierTexts(observed.list->containedNodeIdentifiers());
    // The five identifiers are the folder icon, its one list, and A, B and C. With nine icons
    // allowed per list, the three apps all fit into the first.
    EXPECT_EQ(added.size(), 5u);
    for (const char* name : {"A", "B", "C"}) {
        EXPECT_TRUE(observed.list->containsNodeIdentifier(name)) << name;
    }
    EXPECT_TRUE(observed.list->containsNode(*folderIcon));
    EXPECT_TRUE(observed.list->containsNode(*folder->listAtIndex(0)));

    observed.list->removeNode(folderIcon);
    ASSERT_EQ(observed.observer->events.size(), 2u);
    EXPECT_EQ(observed.observer->events[1].rfind("remove ", 0), 0u);
    // Five identifiers in one event are separated by four commas, so equal counts show that the
    // removal reports as many as the addition did.
    EXPECT_EQ(std::ranges::count(observed.observer->events[0], ','), 4);
    EXPECT_EQ(std::ranges::count(observed.observer->events[1], ','), 4);
    EXPECT_TRUE(observed.list->containedNodeIdentifiers().empty());
}

TEST(KSIconIndexMutableListTests, ChangesInsideANodeReachTheListThroughItsObservation) {
    auto folder = KSFolder::withMaxListCountMaxIconCountInLists(15, 9);
    auto folderIcon = KSFolderIcon::withFolder(folder);
    ObservedList observed;
    observed.list->addNode(folderIcon);
    // Forgets the event for the folder icon itself, so that only changes made inside the folder
    // are compared.
    observed.observer->events.clear();

    // The icon goes straight into the folder and the observed list is not called, so it learns of
    // the change only by observing its node.
    folder->addIcon(app("A"));
    EXPECT_EQ(observed.observer->events, std::vector<std::string>{"add {A}"});
    // The path expected below starts with the given prefix 7. Then come position 0 of the folder
    // icon in this list, list 0 of the folder, and place 0 of A in that list.
    EXPECT_TRUE(observed.list->containsNodeIdentifier("A"));
    EXPECT_EQ(observed.list->indexPathsForContainedNodeIdentifierPrefixPath("A", {7}),
              (KSIndexPathSet{{7, 0, 0, 0}}));

    folder->removeIconAtIndexPath({0, 0});
    EXPECT_EQ(observed.observer->events.back(), "remove {A}");
    EXPECT_FALSE(observed.list->containsNodeIdentifier("A"));
}

TEST(KSIconIndexMutableListTests, AnIdentifierIsReportedGoneOnlyWhenNoNodeHoldsIt) {
    // Two folders that both hold X.
    auto first = KSFolder::withMaxListCountMaxIconCountInLists(15, 9);
    auto second = KSFolder::withMaxListCountMaxIconCountInLists(15, 9);
    auto firstIcon = KSFolderIcon::withFolder(first);
    auto secondIcon = KSFolderIcon::withFolder(second);
    first->addIcon(app("X"));
    second->addIcon(app("X"));
    ObservedList observed;

    observed.list->addNode(firstIcon);
    observed.list->addNode(secondIcon);
    ASSERT_EQ(observed.observer->events.size(), 2u);
    EXPECT_NE(observed.observer->events[1].find("X"), std::string::npos)
        << "reported again for the second holder";

    observed.list->removeNode(firstIcon);
    // The second folder still holds X, so the removal event for the first leaves X out. Telling
    // the owner that X had gone would be wrong while a lookup still finds it.
    EXPECT_EQ(observed.observer->events[2].find("X"), std::string::npos);
    EXPECT_TRUE(observed.list->containsNodeIdentifier("X"));

    observed.list->removeNode(secondIcon);
    EXPECT_NE(observed.observer->events[3].find("X"), std::string::npos);
    EXPECT_FALSE(observed.list->containsNodeIdentifier("X"));
}

TEST(KSIconIndexMutableListTests, ANodeInSeveralPlacesStaysIndexedUntilItsLastPlaceGoes) {
    ObservedList observed;
    auto a = app("A");
    observed.list->addNode(a);
    // The same node takes a second position. Its identifier is already indexed, so no second event
    // is sent.
    observed.list->addNode(a);
    EXPECT_EQ(observed.observer->events, std::vector<std::string>{"add {A}"});

    observed.list->replaceNodeAtIndexWithNode(0, app("B"));
    EXPECT_EQ(observed.observer->events.back(), "add {B}") << "A still holds position 1";
    EXPECT_TRUE(observed.list->containsNodeIdentifier("A"));

    // This replaces the last A. The event for C is sent before the one that removes A.
    observed.list->replaceNodeAtIndexWithNode(1, app("C"));
    EXPECT_EQ(observed.observer->events,
              (std::vector<std::string>{"add {A}", "add {B}", "add {C}", "remove {A}"}))
        << "additions come before removals";
}

TEST(KSIconIndexMutableListTests, RemovingEverythingFromAnEmptyListStillTellsTheOwner) {
    ObservedList observed;
    // The event is sent even with an empty set, so an owner can rely on hearing about each
    // removeAllNodes call.
    observed.list->removeAllNodes();
    EXPECT_EQ(observed.observer->events, std::vector<std::string>{"remove {}"});
}

TEST(KSIconIndexMutableListTests, PathsBeyondTheNodesLeadNowhere) {
    ObservedList observed;
    observed.list->addNode(app("A"));
    // Position 1 lies past the only node, and in the next check the path {0} has its single index
    // already consumed. Both give an empty result and not an exception.
    EXPECT_TRUE(observed.list->nodesAlongIndexPathConsumedIndexes({1}, 0).empty());
    EXPECT_TRUE(observed.list->nodesAlongIndexPathConsumedIndexes({0}, 1).empty());
    EXPECT_EQ(observed.list->nodesAlongIndexPathConsumedIndexes({0}, 0).size(), 1u);
}

TEST(KSIconIndexMutableListTests, SortingReordersWithoutTellingAnyone) {
    ObservedList observed;
    auto b = app("B");
    auto a = app("A");
    // B goes in first, so the list starts in the wrong order and the sort has to move something.
    observed.list->addNode(b);
    observed.list->addNode(a);
    observed.observer->events.clear();

    // The comparator receives nodes, while the name comparison needs icons. The static cast is
    // valid only because this list holds nothing but icons.
    observed.list->sortUsingComparator([](const auto& x, const auto& y) {
        return KSIconDisplayNameLess(std::static_pointer_cast<KSIcon>(x),
                                     std::static_pointer_cast<KSIcon>(y));
    });
    EXPECT_EQ(observed.list->indexOfNode(*a), 0u);
    EXPECT_EQ(observed.list->indexOfNode(*b), 1u);
    EXPECT_TRUE(observed.observer->events.empty());
}

TEST(KSIconIndexMutableListTests, IndexOfNodeComparesByEquality) {
    ObservedList observed;
    observed.list->addNode(app("A"));
    EXPECT_EQ(observed.list->indexOfNode(*app("A")), 0u) << "leaf icons with one identifier are equal";
    // A node that is not there is an ordinary answer here, KSNotFound, unlike the bad positions in
    // the misuse test, which throw.
    EXPECT_EQ(observed.list->indexOfNode(*app("B")), KSNotFound);
}

TEST(KSIconIndexMutableListTests, TheIndexListingNamesEachIdentifierWithItsHolders) {
    ObservedList observed;
    EXPECT_EQ(observed.list->indexDescriptionWithPrefix("> "), "> Index: ");

    observed.list->addNode(app("b"));
    observed.list->addNode(app("A"));
    // Rows are ordered by identifier and not by insertion, since b was added first. The prefix
    // opens each row, and seven spaces stand in for "Index: " so that the entries line up.
    EXPECT_EQ(observed.list->indexDescriptionWithPrefix("> "), "> Index: A -> A\n>        b -> b");

    // Two more entries bring the listing to four, which then fills downwards: A and b in the first
    // column, c and d in the second.
    for (const char* name : {"c", "d"}) {
        observed.list->addNode(app(name));
    }
    // Four short rows: as many columns as still leave two rows in each.
    EXPECT_EQ(observed.list->indexDescriptionWithPrefix(""),
              "Index: A -> A  |  c -> c\n       b -> b  |  d -> d");
}

TEST(KSIconIndexMutableListTests, MisuseIsRefused) {
    ObservedList observed;
    // An empty list accepts an insertion at 0 only, has no node to return at 0, and holds no node
    // that could report a removal.
    EXPECT_THROW(observed.list->insertNodeAtIndex(app("A"), 1), InternalInconsistencyException);
    EXPECT_THROW(observed.list->nodeAtIndex(0), InternalInconsistencyException);
    EXPECT_THROW(observed.list->nodeDidRemoveContainedNodeIdentifiers(app("A"), {"A"}),
                 InternalInconsistencyException);
}
