/*
 * Checks how a folder keeps icons on pages of fixed size: inserting, placing, removing, compacting
 * and sorting them, finding them by index path, and telling others about it. Most tests write the
 * pages as text through fillPages, run one operation and compare the text that pageNames gives
 * back, where "|" parts pages and "_" marks a hole. Index paths alternate page and slot and may
 * run on into folders inside the folder. The later tests watch the messages sent to the folder
 * icon and to observers, which can be gathered into batches.
 */
#include "icons/KSFolder.h"

#include "IconTestSupport.h"
#include "harness/TestEnvironment.h"
#include "icons/KSPlaceholderIcon.h"
#include "icons/KSRootFolder.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace icontest;

namespace {

// Fills the folder's pages from "A B C | D E" ("_" a hole), adding pages as needed.
void fillPages(KSFolder& folder, const std::string& pages) {
    std::istringstream words(pages);
    std::string word;
    std::size_t listIndex = 0;
    while (words >> word) {
        if (word == "|") {
            ++listIndex;
            continue;
        }
        // Icons go straight into the page's list and not through the folder's addIcon, which would
        // fill earlier holes and pick the page itself.
        auto list = folder.listAtIndex(listIndex);
        if (!list) {
            list = folder.addEmptyList();
        }
        // A hole is made by adding an icon named "_" and taking it out again. Removal by index
        // leaves the slot empty instead of closing up, so in "A _ C" the C still lands in slot 2.
        list->addIcon(app(word));
        if (word == "_") {
            list->removeIconAtIndex(list->numberOfIcons() - 1);
        }
    }
}

// names("a", 3) gives "a0 a1 a2", ready for fillPages.
std::string names(const std::string& prefix, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += (text.empty() ? "" : " ") + prefix + std::to_string(i);
    }
    return text;
}

} // namespace

TEST(KSFolderTests, CascadingInsertionFlowsThroughThePages) {
    struct Case {
        std::size_t maxListCount;
        std::size_t capacity;
        const char* pages;
        KSIndexPath path;
        const char* expectedPages;
        const char* expectedResult;
    };
    // The result is the icon that ended up on a newly made page, or none when the existing pages
    // took everything. In the first case X pushes C to page 1, which pushes F to page 2, where
    // there is room. Slot 9 is pulled back to the last slot, so X takes the place of C. In "A B C
    // | D _ F" the hole absorbs the push and F stays put. Page 4 does not exist, so X itself opens
    // a new page and is returned.
    const Case cases[] = {
        {15, 3, "A B C | D E F | G", {0, 1}, "A X B | C D E | F G", "none"},
        {15, 3, "A B C", {0, 9}, "A B X | C", "C"},
        {15, 3, "A B C | D _ F", {0, 0}, "X A B | C D F", "none"},
        {15, 3, "A B", {4, 0}, "A B | X", "X"},
        // At the page limit the last icon pushed out still gets a page of its own.
        {2, 3, "A B C | D E F", {0, 0}, "X A B | C D E | F", "F"},
    };
    for (const Case& test : cases) {
        auto folder = KSFolder::withMaxListCountMaxIconCountInLists(test.maxListCount, test.capacity);
        fillPages(*folder, test.pages);
        const auto result = folder->performCascadingIconInsertionIndexPath(app("X"), test.path);
        EXPECT_EQ(pageNames(*folder), test.expectedPages) << test.pages;
        EXPECT_EQ(slotName(result), test.expectedResult) << test.pages;
    }
}

TEST(KSFolderTests, AnInsertionIntoFullPagesCascadesAcrossThem) {
    auto folder = KSFolder::withMaxListCountMaxIconCountInLists(15, 9);
    fillPages(*folder, names("a", 9) + " | " + names("b", 9) + " | " + names("c", 5));
    // Pages of 9, 9 and 5 icons take one more without a new page. Each full page passes its last
    // icon to the head of the next, a8 and then b8, and the third page grows from 5 to 6.
    EXPECT_EQ(folder->performCascadingIconInsertionListIndexIconIndex(app("X"), 0, 3), nullptr);
    EXPECT_EQ(slotName(folder->listAtIndex(0)->iconAtIndex(3)), "X");
    EXPECT_EQ(slotName(folder->listAtIndex(1)->iconAtIndex(0)), "a8");
    EXPECT_EQ(slotName(folder->listAtIndex(2)->iconAtIndex(0)), "b8");
    EXPECT_EQ(folder->listAtIndex(2)->numberOfIcons(), 6u);
    EXPECT_EQ(folder->listCount(), 3u);
}

TEST(KSFolderTests, AFullFolderAtItsPageLimitKeepsTheIconPushedOut) {
    auto folder = KSFolder::withMaxListCountMaxIconCountInLists(2, 2);
    fillPages(*folder, "A B | C D");
    auto d = folder->listAtIndex(1)->iconAtIndex(1);
    // Called only to fill the image cache, so that the check after the move can show that going to
    // the extra page did not drop the image.
    d->getIconImage(2);
    ASSERT_NE(d->getCachedIconImage(2), nullptr);

    const auto result = folder->performCascadingIconInsertionListIndexIconIndex(app("X"), 0, 0);
    EXPECT_EQ(result, d);
    EXPECT_EQ(pageNames(*folder), "X A | B C | D");
    EXPECT_NE(d->getCachedIconImage(2), nullptr);
    EXPECT_EQ(folder->indexPathForIcon(*d), (KSIndexPath{2, 0}));
    // Going past the page limit is allowed here but must leave exactly one log record.
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("goes to an extra page").size(), 1u);
}

TEST(KSFolderTests, PlacingAndInsertingByPathMakeMissingPages) {
    auto folder = KSFolder::withMaxListCountMaxIconCountInLists(15, 4);
    fillPages(*folder, "A B");
    // The path is both input and output: the call rewrites it to where the icon really went. Page
    // 7 does not exist, so X opens page 1 at slot 0 and the path becomes {1, 0}.
    KSIndexPath path{7, 2};
    EXPECT_EQ(folder->placeIconAtIndexPath(app("X"), path), nullptr);
    EXPECT_EQ(path, (KSIndexPath{1, 0}));
    EXPECT_EQ(pageNames(*folder), "A B | X");

    // Set anew before each call, because the call before may have rewritten it. Placing on a taken
    // slot replaces the icon there and returns it, while inserting moves the later ones along.
    path = {0, 0};
    EXPECT_EQ(slotName(folder->placeIconAtIndexPath(app("Y"), path)), "A");
    path = {0, 1};
    EXPECT_EQ(folder->insertIconAtIndexPath(app("Z"), path), nullptr);
    EXPECT_EQ(pageNames(*folder), "Y Z B | X");

    // Removal leaves a hole, so B keeps slot 2. A path to a page that does not exist is ignored.
    folder->removeIconAtIndexPath({0, 1});
    folder->removeIconAtIndexPath({5, 0});
    EXPECT_EQ(pageNames(*folder), "Y _ B | X");
}

TEST(KSFolderTests, PathsReachIntoFoldersInsideTheFolder) {
    auto root = KSRootFolder::withMaxListCountMaxIconCountInLists(15, 4);
    auto inner = KSFolder::withMaxListCountMaxIconCountInLists(15, 9);
    auto innerIcon = KSFolderIcon::withFolder(inner);
    fillPages(*root, "A");
    root->addIcon(innerIcon);
    fillPages(*inner, "P Q");

    // Read in pairs: page 0, slot 1 of the root is the inner folder's icon, and page 0, slot 1
    // within it is the place between P and Q.
    KSIndexPath path{0, 1, 0, 1};
    EXPECT_EQ(root->insertIconAtIndexPath(app("X"), path), nullptr);
    EXPECT_EQ(path, (KSIndexPath{0, 1, 0, 1}));
    EXPECT_EQ(pageNames(*inner), "P X Q");
    EXPECT_EQ(inner->parentFolder(), root);
    EXPECT_EQ(root->indexPathForIcon(*app("Q")), (KSIndexPath{0, 1, 0, 2}));
    EXPECT_EQ(slotName(root->iconAtIndexPath({0, 1, 0, 2})), "Q");
    EXPECT_EQ(root->iconAtIndexPath({0, 1, 0, 7}), nullptr);
    EXPECT_EQ(root->iconAtIndexPath({0, 0, 0, 0}), nullptr) << "the path runs past a plain icon";
    EXPECT_EQ(root->iconAtIndexPath({3, 0}), nullptr);
    // Five nodes are the root plus one for each of the four indexes. A path that cannot be
    // followed to its end gives no nodes at all, not the part that worked.
    EXPECT_TRUE(KSFolderNodesAlongIndexPath(*root, {0, 1, 0, 2}).size() == 5);
    EXPECT_TRUE(KSFolderNodesAlongIndexPath(*root, {0, 0, 0, 0}).empty());

    // Receives what is left of the path once the containing folder is found: {0, 1, 0, 2} leads
    // into the inner folder and leaves {0, 2}.
    KSIndexPath relative;
    EXPECT_EQ(root->folderContainingIndexPathRelativeIndexPath({0, 1, 0, 2}, relative), inner);
    EXPECT_EQ(relative, (KSIndexPath{0, 2}));
    EXPECT_EQ(root->folderContainingIndexPathRelativeIndexPath({0, 0, 0, 2}, relative), nullptr);

    root->removeIconAtIndexPath({0, 1, 0, 0});
    EXPECT_EQ(pageNames(*inner), "_ X Q");
}

TEST(KSFolderTests, AFolderCannotHoldItsOwnIcon) {
    auto folder = KSFolder::withMaxListCountMaxIconCountInLists(15, 9);
    auto icon = KSFolderIcon::withFolder(folder);
    KSIndexPath path{0, 0};
    // Each way in has to refuse on its own. A folder below itself would turn the tree into a loop,
    // and a walk down through it would not end.
    EXPECT_THROW(folder->addIcon(icon), InternalInconsistencyException);
    EXPECT_THROW(folder->placeIconAtIndexPath(icon, path), InternalInconsistencyException);
    EXPECT_THROW(folder->insertIconAtIndexPath(icon, path), InternalInconsistencyException);
}

TEST(KSFolderTests, AddingFillsTheFirstFreeSlot) {
    auto folder = KSFolder::withMaxListCountMaxIconCountInLists(2, 3);
    // Two pages of three slots hold six icons. A and C are there, so X, Y, Z and W fill the rest,
    // with Y opening the second page, and V finds neither a slot nor room for a page.
    fillPages(*folder, "A _ C");
    EXPECT_EQ(folder->addIcon(app("X")), (KSIndexPath{0, 1})) << "a hole is filled where it is";
    EXPECT_EQ(folder->addIcon(app("Y")), (KSIndexPath{1, 0}));
    EXPECT_EQ(folder->addIcon(app("Z")), (KSIndexPath{1, 1}));
    EXPECT_EQ(folder->addIcon(app("W")), (KSIndexPath{1, 2}));
    // A full folder reports failure through an empty optional and does not throw. Unlike a
    // cascading insertion, adding makes no page beyond the limit.
    EXPECT_EQ(folder->addIcon(app("V")), std::nullopt);
    EXPECT_FALSE(folder->canAddIcon());
    EXPECT_TRUE(folder->isFull());
    EXPECT_EQ(pageNames(*folder), "A X C | Y Z W");
}

TEST(KSFolderTests, TheFirstFreeSlotAvoidingTheFirstPage) {
    struct Case {
        std::size_t maxListCount;
        const char* pages;
        bool avoidFirstList;
        std::optional<KSIndexPath> expected;
    };
    // The first page is avoided only as long as there is another choice: a free slot on a later
    // page, or room for a new page, as in {2, 0}. Otherwise its own free slot is given, {0, 1} in
    // "A _ | C D". With everything full the answers differ: nothing when not avoiding, but page 0
    // with KSNotFound as the slot when avoiding, so a caller must check the slot as well.
    const Case cases[] = {
        {3, "A _", false, KSIndexPath{0, 1}},      {3, "A _ | B", true, KSIndexPath{1, 1}},
        {2, "A B | C D", false, std::nullopt},     {2, "A B | C D", true, KSIndexPath{0, KSNotFound}},
        {2, "A _ | C D", true, KSIndexPath{0, 1}}, {3, "A B | C D", true, KSIndexPath{2, 0}},
    };
    for (const Case& test : cases) {
        auto folder = KSFolder::withMaxListCountMaxIconCountInLists(test.maxListCount, 2);
        fillPages(*folder, test.pages);
        EXPECT_EQ(folder->indexPathForFirstFreeSlotAvoidingFirstList(test.avoidFirstList), test.expected)
            << test.pages << (test.avoidFirstList ? " avoiding" : "");
    }
}

TEST(KSFolderTests, CompactionKeepsOneListAndTheRootsFirstPage) {
    auto root = KSRootFolder::withMaxListCountMaxIconCountInLists(15, 4);
    root->addEmptyList();
    root->addEmptyList();
    // The root's first list has to survive as the same object, not merely as an empty page in the
    // same place.
    auto firstPage = root->listAtIndex(0);
    EXPECT_TRUE(root->compactLists());
    EXPECT_EQ(root->listCount(), 1u);
    EXPECT_EQ(root->listAtIndex(0), firstPage);

    auto folder = KSFolder::withMaxListCountMaxIconCountInLists(15, 4);
    // Holding the old list keeps its address taken, so the later comparison cannot be fooled by a
    // new list at the same address. A plain folder drops its one empty list and makes a fresh one,
    // and as the number of pages stays at 1 the call returns false.
    auto oldList = folder->listAtIndex(0);
    EXPECT_FALSE(folder->compactLists());
    EXPECT_EQ(folder->listCount(), 1u);
    EXPECT_NE(folder->listAtIndex(0), oldList);
    EXPECT_TRUE(folder->listAtIndex(0)->isEmpty());
}

TEST(KSFolderTests, CompactingIconsAndListsClosesEveryGap) {
    auto folder = KSFolder::withMaxListCountMaxIconCountInLists(15, 3);
    fillPages(*folder, "A _ C | _ _ | D");
    folder->compactIconsAndLists();
    // Holes close within each page and the empty page goes, but D is not drawn forward into the
    // free slot of the first page.
    EXPECT_EQ(pageNames(*folder), "A C | D");
}

TEST(KSFolderTests, ChangeBatchesTellTheFolderIconOnceWhenTheLastCloses) {
    auto folder = KSFolder::withMaxListCountMaxIconCountInLists(15, 4);
    auto icon = RecordingFolderIcon::withFolder(folder);
    fillPages(*folder, "A B");
    // Filling the pages has already sent notes, which would otherwise mix with those of the batch.
    icon->notes.clear();
    // The shared pointer keeps the icon alive while it is out of the list.
    const auto a = folder->listAtIndex(0)->iconAtIndex(0);

    // A removal undone inside the batch leaves nothing gathered but an empty set of removals.
    folder->startCoalescingContentChangesWithRequestID(KSCompactIconsCoalesceID);
    folder->listAtIndex(0)->removeIcon(a.get());
    folder->listAtIndex(0)->addIcon(a);
    EXPECT_TRUE(icon->notes.empty());
    folder->stopCoalescingContentChangesForRequestID(KSCompactIconsCoalesceID);
    // "none" stands for no set at all and "{}" for a set that was filled and emptied again. One
    // note is sent even then.
    EXPECT_EQ(icon->notes, std::vector<std::string>{"added none removed {}"});

    icon->notes.clear();
    folder->startCoalescingContentChangesWithRequestID(KSCompactIconsCoalesceID);
    folder->startCoalescingContentChangesWithRequestID(KSGrabbedIconCoalesceID);
    folder->listAtIndex(0)->removeIcon(a.get());
    folder->stopCoalescingContentChangesForRequestID(KSGrabbedIconCoalesceID);
    // No batch was opened under this ID, so closing it must not end the one that is still open.
    folder->stopCoalescingContentChangesForRequestID(KSUninstallIconCoalesceID);
    EXPECT_TRUE(icon->notes.empty()) << "another batch is still open";
    folder->stopCoalescingContentChangesForRequestID(KSCompactIconsCoalesceID);
    EXPECT_EQ(icon->notes, std::vector<std::string>{"added none removed {A}"});

    icon->notes.clear();
    folder->startCoalescingContentChangesWithRequestID(KSGrabbedIconCoalesceID);
    folder->listAtIndex(0)->addIcon(app("C"));
    folder->startCoalescingContentChangesWithRequestID(KSIconIntoFolderCoalesceID);
    // A forced close sends what has been gathered so far although the grab batch is open. The
    // gathered changes are then used up, which is why closing that batch later sends no second
    // note.
    folder->stopCoalescingContentChangesForRequestIDForceReload(KSIconIntoFolderCoalesceID, true);
    EXPECT_EQ(icon->notes, std::vector<std::string>{"added {C} removed none"})
        << "forced while a batch is open";
    folder->stopCoalescingContentChangesForRequestID(KSGrabbedIconCoalesceID);
    EXPECT_EQ(icon->notes.size(), 1u) << "nothing left to tell";
}

TEST(KSFolderTests, OutsideABatchTheFolderIconHearsEachChange) {
    auto folder = KSFolder::withMaxListCountMaxIconCountInLists(15, 4);
    auto icon = RecordingFolderIcon::withFolder(folder);
    fillPages(*folder, "A B");
    KSIndexPath path{0, 0};
    folder->placeIconAtIndexPath(app("X"), path);
    folder->removeIconAtIndexPath({0, 1});
    // Placing over A gives a single replacement note, not an addition and a removal. The first two
    // notes come from fillPages, as the icon was already listening.
    EXPECT_EQ(icon->notes, (std::vector<std::string>{"added {A} removed none", "added {B} removed none",
                                                     "replaced A with X", "added none removed {B}"}));

    icon->notes.clear();
    path = {0, 0};
    folder->insertIconAtIndexPath(app("Y"), path);
    // X moves on into the hole: one batch in which it left and came back.
    EXPECT_EQ(icon->notes, std::vector<std::string>{"added {Y} removed {}"})
        << "a cascading insertion is one batch";
}

TEST(KSFolderTests, SortingOrdersByNameDropsHolesAndKeepsAList) {
    auto folder = KSFolder::withMaxListCountMaxIconCountInLists(15, 3);
    fillPages(*folder, "c _ item10 | B | item9");
    folder->sort();
    // Names compare without regard to case, so B comes before c, and digits compare as numbers, so
    // item9 comes before item10. The four icons are then packed anew, three to a page, and the
    // third page disappears.
    EXPECT_EQ(pageNames(*folder), "B c item9 | item10");

    auto empty = KSFolder::withMaxListCountMaxIconCountInLists(15, 3);
    fillPages(*empty, "_ _");
    empty->sort();
    // Even with nothing left to sort, the folder keeps one empty page, so code that asks for page
    // 0 still finds one.
    EXPECT_EQ(empty->listCount(), 1u);
    EXPECT_TRUE(empty->listAtIndex(0)->isEmpty());
}

TEST(KSFolderTests, SortingSortsTheFoldersInside) {
    auto folder = KSFolder::withMaxListCountMaxIconCountInLists(15, 4);
    auto inner = KSFolder::withMaxListCountMaxIconCountInLists(15, 4);
    inner->setDisplayName("Games");
    auto innerIcon = KSFolderIcon::withFolder(inner);
    fillPages(*inner, "Z Y");
    fillPages(*folder, "Mail");
    // The inner folder sorts by its display name, so "Games" goes ahead of "Mail".
    folder->addIcon(innerIcon);
    folder->sort();
    EXPECT_EQ(pageNames(*folder), "Games Mail");
    EXPECT_EQ(pageNames(*inner), "Y Z");
    // Sorting takes the icons out and puts them back in a new order, and the link from the inner
    // folder to its parent has to hold afterwards.
    EXPECT_EQ(inner->parentFolder(), folder);
}

TEST(KSFolderTests, NodeObserversHearWhatComesAndGoesBelow) {
    auto folder = KSFolder::withMaxListCountMaxIconCountInLists(15, 4);
    auto observer = std::make_shared<RecordingNodeObserver>();
    folder->addNodeObserver(observer);
    folder->addIcon(app("A"));
    folder->removeIconAtIndexPath({0, 0});
    // The hole left by a removal is a node of its own: taking A out reports A as removed and an
    // empty placeholder as added.
    EXPECT_EQ(observer->added, (std::vector<std::vector<std::string>>{{"A"}, {"Placeholder: Empty"}}));
    EXPECT_EQ(observer->removed, (std::vector<std::vector<std::string>>{{"A"}}));
    EXPECT_THROW(folder->addNodeObserver(nullptr), InternalInconsistencyException);
}

TEST(KSFolderTests, FolderObserversHearListsComeAndGo) {
    class Observer : public KSFolderObserver {
    public:
        std::vector<std::string> events;
        void folderDidAddList(KSFolder& folder, const std::shared_ptr<KSIconListModel>& list) override {
            // The index is looked up during the call, so the list must already be in the folder
            // when observers hear of it.
            events.push_back("add " + std::to_string(folder.indexOfList(list.get())));
        }
        void folderDidRemoveListsAtIndexes(KSFolder&,
                                           const std::vector<std::shared_ptr<KSIconListModel>>& lists,
                                           const std::set<std::size_t>& indexes) override {
            events.push_back("remove " + std::to_string(lists.size()) + " at " +
                             std::to_string(*indexes.begin()));
        }
    };
    auto folder = KSFolder::withMaxListCountMaxIconCountInLists(15, 4);
    auto observer = std::make_shared<Observer>();
    folder->addFolderObserver(observer);
    // A null folder observer is passed over quietly, whereas a null node observer throws.
    folder->addFolderObserver(nullptr);
    folder->addEmptyList();
    folder->compactLists();
    // The new folder already has list 0, so the added one gets index 1. Compaction then removes
    // both empty lists in one message, with 0 as the lowest index, and adds a fresh list at 0.
    EXPECT_EQ(observer->events, (std::vector<std::string>{"add 1", "remove 2 at 0", "add 0"}));
}

TEST(KSFolderTests, RenamingMarksTheFolderChanged) {
    auto folder = KSFolder::withMaxListCountMaxIconCountInLists(15, 4);
    auto icon = KSFolderIcon::withFolder(folder);
    auto observer = std::make_shared<RecordingIconObserver>();
    icon->addObserver(observer);
    // A default name does not count as a change the user's layout must record, so the folder stays
    // clean.
    folder->setDefaultDisplayName("FOLDER_GAMES");
    EXPECT_FALSE(folder->isIconStateDirty());

    // A name of its own pushes out the default one, marks the folder changed and has the icon tell
    // its observers once.
    folder->setDisplayName("Games");
    EXPECT_EQ(folder->displayName(), "Games");
    EXPECT_EQ(icon->displayName(), "Games");
    EXPECT_EQ(folder->defaultDisplayName(), std::nullopt);
    EXPECT_TRUE(folder->isIconStateDirty());
    EXPECT_EQ(observer->accessoryUpdates, 1);

    // Setting the same name again is no change, so the count stays at 1.
    folder->setDisplayName("Games");
    EXPECT_EQ(observer->accessoryUpdates, 1);
    folder->markIconStateClean();
    EXPECT_FALSE(folder->isIconStateDirty());
}

TEST(KSFolderTests, AFolderIsItsIconInTheTree) {
    auto folder = KSFolder::withMaxListCountMaxIconCountInLists(15, 4);
    // Without an icon the folder stands for itself in the tree. Once an icon is made, both share
    // the icon's identifier, so one fetched before that moment no longer matches the folder.
    EXPECT_EQ(folder->nodeIdentifier().object(), folder.get());
    auto icon = KSFolderIcon::withFolder(folder);
    EXPECT_EQ(folder->nodeIdentifier().object(), icon.get());
    EXPECT_EQ(icon->nodeIdentifier(), folder->nodeIdentifier());
    // A list's parent is the folder icon and not the folder, so a walk up the tree passes through
    // icons.
    EXPECT_EQ(folder->listAtIndex(0)->parent(), icon);
    EXPECT_TRUE(folder->containsNodeIdentifier(icon->nodeIdentifier()));
    // The empty path means the folder itself, which differs from not being found.
    EXPECT_EQ(folder->indexPathForNodeIdentifier(icon->nodeIdentifier()), (KSIndexPath{}));
    EXPECT_NE(folder->nodeDescriptionWithPrefix("").find("   F "), std::string::npos);
}

TEST(KSFolderTests, SettingListsReplacesThemAll) {
    auto folder = KSFolder::withMaxListCountMaxIconCountInLists(15, 4);
    auto inner = KSFolder::withMaxListCountMaxIconCountInLists(15, 4);
    auto list = KSIconListModel::withFolderMaxIconCount(folder, 4);
    // The list is filled before the folder owns it, so setLists has to link what is already
    // inside: the inner folder must get its parent and be found among the folder icons.
    list->addIcon(KSFolderIcon::withFolder(inner));
    folder->setLists({list, KSIconListModel::withFolderMaxIconCount(folder, 4)});
    // Two lists and not three, because the page the folder began with is replaced as well.
    EXPECT_EQ(folder->listCount(), 2u);
    EXPECT_EQ(folder->listAtIndex(0), list);
    EXPECT_EQ(inner->parentFolder(), folder);
    EXPECT_EQ(folder->folderIcons().size(), 1u);
}
