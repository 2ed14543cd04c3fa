#include "icons/KSRootFolderWithDock.h"

#include "IconTestSupport.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace icontest;

namespace {

std::vector<std::shared_ptr<KSIcon>> apps(std::initializer_list<const char*> names) {
    std::vector<std::shared_ptr<KSIcon>> icons;
    for (const char* name : names) {
        icons.push_back(app(name));
    }
    return icons;
}

void fillList(KSIconListModel& list, int count, const std::string& prefix) {
    for (int i = 0; i < count; ++i) {
        list.addIcon(app(prefix + std::to_string(i)));
    }
}

struct DockFixture {
    std::shared_ptr<KSRootFolderWithDock> root =
        KSRootFolderWithDock::withMaxListCountMaxIconCountInLists(15, 4);
    std::shared_ptr<KSIconListModel> dock = KSIconListModel::withFolderMaxIconCount(root, 4);
    std::shared_ptr<RecordingNodeObserver> observer = std::make_shared<RecordingNodeObserver>();

    DockFixture() {
        root->setDock(dock);
        root->addNodeObserver(observer);
    }
};

} // namespace

TEST(KSRootFolderTests, TheDockIsList10000) {
    DockFixture fixture;
    fixture.dock->addIcon(app("Phone"));
    fixture.root->addIcon(app("Mail"));

    EXPECT_EQ(fixture.root->listAtIndex(KSDockListIndex), fixture.dock);
    EXPECT_EQ(fixture.root->indexOfList(fixture.dock.get()), 10000u);
    EXPECT_EQ(fixture.root->indexOfList(nullptr), KSNotFound);
    EXPECT_EQ(fixture.root->listCount(), 1u) << "the dock is not a page";

    std::vector<std::string> enumerated;
    fixture.root->enumerateAllIconsUsingBlock([&](const auto& icon, const KSIndexPath& path, bool&) {
        enumerated.push_back(slotName(icon) + " " + std::to_string(path[0]) + "," + std::to_string(path[1]));
    });
    EXPECT_EQ(enumerated, (std::vector<std::string>{"Mail 0,0", "Phone 10000,0"}));

    EXPECT_EQ(fixture.root->indexPathForIcon(*app("Phone")), (KSIndexPath{10000, 0}));
    EXPECT_EQ(slotName(fixture.root->iconAtIndexPath({10000, 0})), "Phone");
    EXPECT_EQ(fixture.root->listContainingLeafIconWithIdentifier("Phone"), fixture.dock);
    EXPECT_TRUE(fixture.root->containsNodeIdentifier("Phone"));
    EXPECT_EQ(fixture.root->children().back(), fixture.dock);

    KSIndexPath path{10000, 1};
    fixture.root->insertIconAtIndexPath(app("Music"), path);
    EXPECT_EQ(slotNames(*fixture.dock), "Phone Music");
    fixture.root->removeIconAtIndexPath({10000, 0});
    EXPECT_EQ(slotNames(*fixture.dock), "_ Music");
}

TEST(KSRootFolderTests, TheDockStaysThroughListRemoval) {
    DockFixture fixture;
    fixture.root->removeEmptyList(fixture.dock);
    EXPECT_EQ(fixture.root->dock(), fixture.dock);
    fixture.root->removeEmptyList(fixture.root->listAtIndex(0));
    EXPECT_EQ(fixture.root->listCount(), 0u);
}

TEST(KSRootFolderTests, AnIdentifierInPagesAndDockIsReportedWhenItEntersAndWhenItLeaves) {
    DockFixture fixture;
    const auto first = app("Mail");
    const auto second = app("Mail");

    fixture.root->addIcon(first);
    fixture.dock->addIcon(second);
    EXPECT_EQ(fixture.observer->added, (std::vector<std::vector<std::string>>{{"Mail"}}));

    fixture.root->removeIconAtIndexPath({0, 0});
    EXPECT_TRUE(fixture.observer->removed.empty()) << "the dock still holds it";
    fixture.dock->removeIconAtIndex(0);
    EXPECT_EQ(fixture.observer->removed, (std::vector<std::vector<std::string>>{{"Mail"}}));
}

TEST(KSRootFolderTests, ANewDockChangesWhatTheRootHoldsSilently) {
    DockFixture fixture;
    auto other = KSIconListModel::withFolderMaxIconCount(fixture.root, 4);
    other->addIcon(app("Camera"));
    fixture.root->setDock(other);
    EXPECT_TRUE(fixture.observer->added.empty());
    EXPECT_TRUE(fixture.root->containsNodeIdentifier("Camera"));

    fixture.dock->addIcon(app("Phone"));
    EXPECT_FALSE(fixture.root->containsNodeIdentifier("Phone")) << "the old dock is no longer heard";
    EXPECT_TRUE(fixture.observer->added.empty());
}

TEST(KSRootFolderTests, ARootFolderWithoutDockRefusesOne) {
    auto root = KSRootFolder::withMaxListCountMaxIconCountInLists(15, 4);
    EXPECT_FALSE(root->supportsDock());
    root->setDock(nullptr);
    EXPECT_THROW(root->setDock(KSIconListModel::withFolderMaxIconCount(root, 4)),
                 InternalInconsistencyException);
    EXPECT_TRUE(root->nodeIdentifier().isNone());
    EXPECT_FALSE(root->containsNodeIdentifier({}));
    EXPECT_FALSE(root->canRemoveIcons());
    EXPECT_FALSE(root->canEditDisplayName());
}

TEST(KSRootFolderTests, SortingSortsPagesAndDockApart) {
    DockFixture fixture;
    for (const auto& icon : apps({"b", "a"})) {
        fixture.dock->addIcon(icon);
    }
    for (const auto& icon : apps({"d", "c"})) {
        fixture.root->addIcon(icon);
    }
    fixture.root->sort();
    EXPECT_EQ(pageNames(*fixture.root), "c d");
    EXPECT_EQ(slotNames(*fixture.dock), "a b");
}

TEST(KSRootFolderTests, DirtinessCoversTheDock) {
    DockFixture fixture;
    fixture.root->markIconStateClean();
    fixture.dock->addIcon(app("Phone"));
    EXPECT_TRUE(fixture.root->isIconStateDirty());
    fixture.root->markIconStateClean();
    EXPECT_FALSE(fixture.root->isIconStateDirty());
    EXPECT_EQ(fixture.root->leafIcons().size(), 1u);
}

TEST(KSRootFolderTests, TheDescriptionShowsDockAndPages) {
    DockFixture fixture;
    fixture.dock->addIcon(app("Phone"));
    const std::string description = fixture.root->nodeDescriptionWithPrefix("");
    EXPECT_EQ(description.rfind("KSRootFolderWithDock-0x", 0), 0u);
    EXPECT_NE(description.find("\n   R Dock:\n"), std::string::npos);
    EXPECT_NE(description.find("\n   R Pages:\n"), std::string::npos);
    EXPECT_NE(description.find("   R    L Phone"), std::string::npos);
}

TEST(KSRootFolderTests, IconsForTheFirstPageGoAtItsEnd) {
    auto root = KSRootFolder::withMaxListCountMaxIconCountInLists(15, 20);
    fillList(*root->listAtIndex(0), 18, "a");
    root->placeIconsOnFirstPage(apps({"X", "Y", "Z"}));

    ASSERT_EQ(root->listCount(), 2u);
    const auto firstPage = root->listAtIndex(0);
    EXPECT_EQ(slotName(firstPage->iconAtIndex(16)), "a16");
    EXPECT_EQ(slotName(firstPage->iconAtIndex(17)), "X");
    EXPECT_EQ(slotName(firstPage->iconAtIndex(18)), "Y");
    EXPECT_EQ(slotName(firstPage->iconAtIndex(19)), "Z");
    EXPECT_EQ(slotNames(*root->listAtIndex(1)), "a17");
}

TEST(KSRootFolderTests, IconsThatFitStayWhereThereIsRoom) {
    auto root = KSRootFolder::withMaxListCountMaxIconCountInLists(15, 4);
    fillList(*root->listAtIndex(0), 1, "a");
    root->placeIconsOnFirstPage(apps({"X", "Y"}));
    EXPECT_EQ(pageNames(*root), "a0 X Y");
}

TEST(KSRootFolderTests, MoreFirstPageIconsThanAPageHoldsKeepTheirOrder) {
    auto root = KSRootFolder::withMaxListCountMaxIconCountInLists(15, 3);
    fillList(*root->listAtIndex(0), 2, "a");
    root->placeIconsOnFirstPage(apps({"P", "Q", "R", "S", "T"}));
    EXPECT_EQ(pageNames(*root), "P Q R | S T a0 | a1");
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("5 icons are meant for the first page").size(), 1u);
}

TEST(KSRootFolderTests, TheDelegateChangeReachesEveryFolderIcon) {
    class DelegateHearingFolderIcon : public KSFolderIcon {
    public:
        static std::shared_ptr<DelegateHearingFolderIcon> withFolder(std::shared_ptr<KSFolder> folder) {
            return _attachToFolder(
                std::shared_ptr<DelegateHearingFolderIcon>(new DelegateHearingFolderIcon(folder)));
        }
        int changes = 0;
        void rootFolderDelegateDidChange(const std::shared_ptr<KSRootFolderDelegate>& previous) override {
            ++changes;
            KSFolderIcon::rootFolderDelegateDidChange(previous);
        }

    private:
        using KSFolderIcon::KSFolderIcon;
    };
    class Delegate : public KSRootFolderDelegate {
    public:
        bool rootFolderShouldAllowBadgingForIcon(KSRootFolder&, const KSIcon&) override { return true; }
    };
    DockFixture fixture;
    auto outer = DelegateHearingFolderIcon::withFolder(KSFolder::withMaxListCountMaxIconCountInLists(15, 4));
    auto inner = DelegateHearingFolderIcon::withFolder(KSFolder::withMaxListCountMaxIconCountInLists(15, 4));
    auto docked = DelegateHearingFolderIcon::withFolder(KSFolder::withMaxListCountMaxIconCountInLists(15, 4));
    outer->folder()->addIcon(inner);
    fixture.root->addIcon(outer);
    fixture.dock->addIcon(docked);

    auto delegate = std::make_shared<Delegate>();
    fixture.root->setDelegate(delegate);
    fixture.root->setDelegate(delegate);
    EXPECT_EQ(fixture.root->delegate(), delegate);
    EXPECT_EQ(outer->changes, 1);
    EXPECT_EQ(inner->changes, 1);
    EXPECT_EQ(docked->changes, 1);
}
