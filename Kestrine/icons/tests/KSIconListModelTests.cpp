/*
 * Exercises a list of icon slots with a fixed capacity: inserting, placing, removing, compacting,
 * and its part in the node tree. A fixture turns a string such as "A _ C" into a list, and
 * recording observers note the changes made afterwards. The tests then compare slot names,
 * returned icons, indexes and events. A removed icon leaves a placeholder in its slot, and much of
 * what is checked follows from how each operation treats such holes.
 */
#include "icons/KSIconListModel.h"

#include "IconTestSupport.h"
#include "foundation/LogCapture.h"
#include "harness/TestEnvironment.h"
#include "icons/KSPlaceholderIcon.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace icontest;

namespace {

// A list of the given capacity filled from "A B _ D" ("_" a hole).
struct ListFixture {
    std::shared_ptr<KSIconListModel> list;
    std::shared_ptr<RecordingListObserver> observer = std::make_shared<RecordingListObserver>();

    // A hole is made by adding an icon named "_" and removing it at once. The count includes holes
    // and new icons go after them, so the last index is the icon just added: "A _ C" ends with
    // three slots. The observer is attached last so that the filling leaves no events in its
    // record.
    ListFixture(std::size_t capacity, const std::string& slots) {
        list = KSIconListModel::withFolderMaxIconCount({}, capacity);
        std::istringstream names(slots);
        std::string name;
        while (names >> name) {
            list->addIcon(app(name));
            if (name == "_") {
                list->removeIconAtIndex(list->numberOfIcons() - 1);
            }
        }
        list->addListObserver(observer);
    }
};

} // namespace

// Each icon from the index onwards moves one slot along until a hole or the end takes the last
// one. In "A B _ D" with X at 0, B lands in the hole and D stays put. In a full list of four the
// last icon is handed back as overflow. An index past the last icon but within the capacity is
// lowered, as 3 becomes 2 in "A B". An index at or above the capacity changes nothing, and X
// itself comes back.
TEST(KSIconListModelTests, InsertionCascadesTowardsTheEnd) {
    struct Case {
        std::size_t capacity;
        const char* slots;
        std::size_t index;
        const char* expectedSlots;
        const char* expectedOverflow;
        std::size_t expectedIndex;
        std::vector<std::string> expectedEvents;
    };
    const Case cases[] = {
        {4, "A B C D", 1, "A X B C", "D", 1, {"replace B with X", "replace C with B", "replace D with C"}},
        {5, "A B _ D", 0, "X A B D", "none", 0, {"replace A with X", "replace B with A", "add B"}},
        {4, "A B", 3, "A B X", "none", 2, {"add X"}},
        {4, "A B", 7, "A B", "X", 7, {}},
        {3, "A B C", 3, "A B C", "X", 3, {}},
        {3, "", 0, "X", "none", 0, {"add X"}},
    };
    for (const Case& test : cases) {
        ListFixture fixture(test.capacity, test.slots);
        // The call takes the index by reference and writes back where the icon really went, so it
        // needs a copy that can change.
        std::size_t index = test.index;
        const auto overflow = fixture.list->insertIconAtIndex(app("X"), index);
        const std::string label = std::string(test.slots) + " + X at " + std::to_string(test.index);
        EXPECT_EQ(slotNames(*fixture.list), test.expectedSlots) << label;
        EXPECT_EQ(slotName(overflow), test.expectedOverflow) << label;
        EXPECT_EQ(index, test.expectedIndex) << label;
        EXPECT_EQ(fixture.observer->events, test.expectedEvents) << label;
        EXPECT_TRUE(fixture.list->isIconStateDirty()) << label;
    }
}

// Unlike insertion, placing moves no neighbour: the icon in the slot is handed back, and a hole
// counts as nothing displaced. Index 3 in "A B" is lowered to 2 here too. With four icons and
// index 4 the icon is refused, which shows only in the index becoming KSNotFound, since the
// returned icon is null as well.
TEST(KSIconListModelTests, PlacingReplacesOneSlot) {
    struct Case {
        const char* slots;
        std::size_t index;
        const char* expectedSlots;
        const char* expectedDisplaced;
        std::size_t expectedIndex;
        std::vector<std::string> expectedEvents;
    };
    const Case cases[] = {
        {"A B C", 1, "A X C", "B", 1, {"replace B with X"}},
        {"A _ C", 1, "A X C", "none", 1, {"add X"}},
        {"A B", 3, "A B X", "none", 2, {"add X"}},
        {"A B C D", 4, "A B C D", "none", KSNotFound, {}},
    };
    for (const Case& test : cases) {
        ListFixture fixture(4, test.slots);
        std::size_t index = test.index;
        const auto displaced = fixture.list->placeIconAtIndex(app("X"), index);
        EXPECT_EQ(slotNames(*fixture.list), test.expectedSlots) << test.slots;
        EXPECT_EQ(slotName(displaced), test.expectedDisplaced) << test.slots;
        EXPECT_EQ(index, test.expectedIndex) << test.slots;
        EXPECT_EQ(fixture.observer->events, test.expectedEvents) << test.slots;
    }
}

// The icon is both the old and the new content of its slot. It must keep the list as its parent,
// which a replacement that detached the old icon last would clear.
TEST(KSIconListModelTests, PlacingTheSameIconAgainTellsNobody) {
    ListFixture fixture(4, "A");
    const auto a = fixture.list->iconAtIndex(0);
    std::size_t index = 0;
    EXPECT_EQ(fixture.list->placeIconAtIndex(a, index), a);
    EXPECT_TRUE(fixture.observer->events.empty());
    EXPECT_EQ(a->parent(), fixture.list);
}

TEST(KSIconListModelTests, RemovalLeavesAHoleUntilCompaction) {
    ListFixture fixture(4, "A B C");
    const auto b = fixture.list->iconAtIndex(1);
    fixture.list->removeIcon(b.get());

    EXPECT_EQ(slotNames(*fixture.list), "A _ C");
    EXPECT_EQ(fixture.list->numberOfIcons(), 3u);
    // The two accessors differ on holes: the public one answers null, while the underscored one
    // gives the placeholder that fills the slot.
    EXPECT_EQ(fixture.list->iconAtIndex(1), nullptr);
    EXPECT_TRUE(fixture.list->_iconAtIndex(1)->isEmptyPlaceholder());
    EXPECT_FALSE(fixture.list->isEmpty());
    EXPECT_TRUE(fixture.list->needsCompacting());
    EXPECT_EQ(b->parent(), nullptr);
    // The placeholder is reached without naming a list, yet its parent is the list that took it
    // last.
    EXPECT_EQ(KSPlaceholderIcon::emptyPlaceholder()->parent(), fixture.list);
    EXPECT_EQ(fixture.observer->events, std::vector<std::string>{"remove B"});

    EXPECT_EQ(fixture.list->compactIcons(), 1u);
    EXPECT_EQ(slotNames(*fixture.list), "A C");
    EXPECT_FALSE(fixture.list->needsCompacting());
    EXPECT_EQ(fixture.observer->events, (std::vector<std::string>{"remove B", "remove _"}));
    // A second compaction finds no hole and answers KSNotFound, not zero.
    EXPECT_EQ(fixture.list->compactIcons(), KSNotFound);
}

// Index 5 lies past the end and index 1 is already a hole; neither may reach the observer as a
// removal.
TEST(KSIconListModelTests, RemovingNothingChangesNothing) {
    ListFixture fixture(4, "A _");
    fixture.list->removeIconAtIndex(5);
    fixture.list->removeIconAtIndex(1);
    EXPECT_EQ(slotNames(*fixture.list), "A _");
    EXPECT_TRUE(fixture.observer->events.empty());
}

TEST(KSIconListModelTests, AListOfHolesIsEmpty) {
    EXPECT_TRUE(ListFixture(4, "").list->isEmpty());
    EXPECT_TRUE(ListFixture(4, "_ _").list->isEmpty());
    EXPECT_FALSE(ListFixture(4, "_ A").list->isEmpty());
}

TEST(KSIconListModelTests, TheFirstFreeSlotIsThefirstPlaceholderOrTheEnd) {
    EXPECT_EQ(ListFixture(4, "A B C D").list->firstFreeSlotIndex(), KSNotFound);
    EXPECT_TRUE(ListFixture(4, "A B C D").list->isFull());
    EXPECT_EQ(ListFixture(4, "A B").list->firstFreeSlotIndex(), 2u);
    EXPECT_EQ(ListFixture(4, "A _ C D").list->firstFreeSlotIndexForType(1), 1u);

    // A slot holding the grabbed-icon placeholder counts as free although the list has four
    // entries, so an icon can be dropped back where it was picked up.
    ListFixture grabbed(4, "A B C D");
    std::size_t index = 2;
    grabbed.list->placeIconAtIndex(KSPlaceholderIcon::grabbedIconPlaceholder(), index);
    EXPECT_EQ(grabbed.list->firstFreeSlotIndex(), 2u);
}

TEST(KSIconListModelTests, AddingStopsAtTheCapacityAndAtRefusedIcons) {
    class NoFoldersList : public KSIconListModel {
    public:
        // The base class's factory gives a plain list, so the subclass constructs itself and
        // passes through the same finishing step.
        static std::shared_ptr<NoFoldersList> make() {
            return _finishCreating(std::shared_ptr<NoFoldersList>(new NoFoldersList({}, 2)));
        }
        bool allowsAddingIcon(const KSIcon& icon) const override { return !icon.isFolderIcon(); }

    private:
        using KSIconListModel::KSIconListModel;
    };
    auto list = NoFoldersList::make();
    // The false argument keeps the list from being marked as changed.
    EXPECT_TRUE(list->addIconAsDirty(app("A"), false));
    EXPECT_FALSE(list->isIconStateDirty());
    EXPECT_FALSE(
        list->addIcon(KSFolderIcon::withFolder(KSFolder::withMaxListCountMaxIconCountInLists(1, 1))));
    EXPECT_TRUE(TestEnvironment::logs()
                    .recordsContaining("ERROR: icon of class KSFolderIcon cannot be added")
                    .size() == 1);
    EXPECT_TRUE(list->addIcon(app("B")));
    // A and B fill the capacity of two, so C is turned away. The refused folder used up no slot,
    // or B would not have fitted.
    EXPECT_FALSE(list->addIcon(app("C")));
    EXPECT_EQ(slotNames(*list), "A B");
}

// Node observers see the hole as a node of its own: removing A reports A as removed and the empty
// placeholder as added, while a list observer hears a single removal.
TEST(KSIconListModelTests, NodeObserversHearIdentifiersOfTheList) {
    ListFixture fixture(4, "A");
    auto observer = std::make_shared<RecordingNodeObserver>();
    fixture.list->addNodeObserver(observer);

    fixture.list->addIcon(app("B"));
    fixture.list->removeIconAtIndex(0);
    EXPECT_EQ(observer->added, (std::vector<std::vector<std::string>>{{"B"}, {"Placeholder: Empty"}}));
    EXPECT_EQ(observer->removed, (std::vector<std::vector<std::string>>{{"A"}}));
    EXPECT_THROW(fixture.list->addNodeObserver(nullptr), InternalInconsistencyException);
    EXPECT_THROW(fixture.list->addListObserver(nullptr), InternalInconsistencyException);
}

TEST(KSIconListModelTests, TheListIsANodeOfTheTree) {
    ListFixture fixture(4, "A B");
    const auto b = fixture.list->iconAtIndex(1);
    // The prefix is the path to the list itself. B in slot 1 is therefore found at 3, 1, and the
    // list's own identifier answers the bare prefix.
    EXPECT_EQ(fixture.list->indexPathsForContainedNodeIdentifierPrefixPath("B", {3}),
              (KSIndexPathSet{{3, 1}}));
    EXPECT_EQ(
        fixture.list->indexPathsForContainedNodeIdentifierPrefixPath(fixture.list->nodeIdentifier(), {3}),
        (KSIndexPathSet{{3}}));
    // No index is consumed yet, so index 1 is looked up in this list; the result starts with the
    // list and ends with B.
    const auto nodes = fixture.list->nodesAlongIndexPathConsumedIndexes({1}, 0);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0], fixture.list);
    EXPECT_EQ(nodes[1], b);
    EXPECT_EQ(fixture.list->children().size(), 2u);
    EXPECT_EQ(fixture.list->indexForLeafIconWithIdentifier("B"), 1u);
    EXPECT_EQ(fixture.list->indexForLeafIconWithIdentifier("Z"), KSNotFound);
}

TEST(KSIconListModelTests, WarmingUpDrawsTheImagesTheIconsKeep) {
    ListFixture fixture(4, "A B");
    // The car display goes first because its check is for a missing image; the home screen pass
    // then has to leave one on each icon.
    fixture.list->warmUpIconImagesForLocation(KSIconLocation::CarDisplay);
    EXPECT_EQ(fixture.list->iconAtIndex(0)->getCachedIconImage(8), nullptr) << "the car format is not kept";
    fixture.list->warmUpIconImagesForLocation(KSIconLocation::HomeScreen);
    for (const auto& icon : fixture.list->icons()) {
        EXPECT_NE(icon->getCachedIconImage(2), nullptr) << slotName(icon);
    }
}
