/*
 * Checks how a folder icon derives its badge, its download progress and its page grid images from
 * the icons inside its folder. The helpers build a folder, make its icon and then add the given
 * icons in order, so a test knows the slot of each one. A test then changes something below the
 * folder icon, such as a data source, a placeholder or a contained image, and reads the result
 * back from the folder icon or from an observer. Badge changes and finished downloads travel
 * through the default NotificationCenter, which must have delivered them by the time post returns,
 * since the tests read the result straight afterwards.
 */
#include "icons/KSFolderIcon.h"

#include "ApplicationTestSupport.h"
#include "IconTestSupport.h"
#include "applications/KSApplicationPlaceholder.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKImage.h"
#include "icons/KSApplicationIcon.h"
#include "icons/KSDownloadingIcon.h"
#include "icons/KSFolder.h"
#include "icons/KSFolderIconObserver.h"
#include "icons/KSIconGridImage.h"
#include "icons/KSRootFolder.h"
#include "welkin/WKApplicationLibrary.h"

#include <gtest/gtest.h>

using namespace icontest;

namespace {

// The name goes in twice, and one of the two ends up as the leaf identifier that DenyingDelegate
// compares. The badge is set before the source is attached, so the first read needs no change
// notification.
std::shared_ptr<KSLeafIcon> badged(const std::string& name, const Value& badge) {
    auto icon = std::make_shared<KSLeafIcon>(name, name);
    auto source = std::make_shared<TestDataSource>(name, 1);
    source->badge = badge;
    icon->addIconDataSource(source);
    return icon;
}

// A folder of one page of twelve slots, with its icon.
std::shared_ptr<KSFolderIcon> folderIconWith(const std::vector<std::shared_ptr<KSIcon>>& icons) {
    auto folder = KSFolder::withMaxListCountMaxIconCountInLists(3, 12);
    folder->setDisplayName("Games");
    auto folderIcon = KSFolderIcon::withFolder(folder);
    // The folder icon already exists when the icons arrive, so it has to pick them up as they are
    // added. They take the slots in order: ten icons fill slots 0 to 9 of the first page.
    for (const auto& icon : icons) {
        folder->addIcon(icon);
    }
    return folderIcon;
}

class DenyingDelegate : public KSRootFolderDelegate {
public:
    std::string denied;
    bool rootFolderShouldAllowBadgingForIcon(KSRootFolder&, const KSIcon& icon) override {
        return icon.leafIdentifier() != denied;
    }
};

// Keeps shared pointers to the grids it is told about, so an old grid stays alive and its address
// cannot be reused by a newer one it is compared with. A null grid is recorded too. Entries at the
// same position in grids and listIndexes come from the same call.
class RecordingFolderIconObserver : public KSFolderIconObserver {
public:
    int imageUpdates = 0;
    std::vector<std::shared_ptr<KSIconGridImage>> grids;
    std::vector<std::size_t> listIndexes;

    void iconImageDidUpdate(const std::shared_ptr<KSIcon>&) override { ++imageUpdates; }
    void folderIconDidUpdateGridImageForListIndexForContainedIconImageUpdate(
        const std::shared_ptr<KSFolderIcon>&, const std::shared_ptr<KSIconGridImage>& grid,
        std::size_t listIndex, const std::shared_ptr<KSIcon>&) override {
        grids.push_back(grid);
        listIndexes.push_back(listIndex);
    }
};

// The placeholder is looked up by bundle identifier, so useDevice has to set up a download profile
// under that identifier first.
std::shared_ptr<KSApplicationPlaceholder> download(const std::string& bundleIdentifier) {
    return KSApplicationPlaceholder::withProxy(
        WKApplicationLibrary::sharedInstance()->placeholderWithBundleIdentifier(bundleIdentifier),
        placeholderEnvironment());
}

// Announces one removed placeholder, wrapped in an array because the key carries a list. The
// notification only tells listeners; the caller invalidates the placeholder beforehand.
void postPlaceholdersRemoved(const std::shared_ptr<KSApplicationPlaceholder>& placeholder) {
    NotificationCenter::defaultCenter()->post(
        std::string(KSApplicationPlaceholdersDidChangeNotification), nullptr,
        Value{{std::string(KSApplicationPlaceholdersRemovedKey), Value::array({Value(placeholder)})}});
}

} // namespace

TEST(KSFolderIconTests, TheBadgeSumsTheBadgesInside) {
    struct Case {
        std::vector<Value> badges;
        Value expected;
    };
    // Numbers are added up and a trailing plus survives the sum: 3 + 12 + 5 gives "20+". Text
    // without a number, such as "!", wins over any sum. Zero and negative badges add nothing, so 0
    // and -4 leave no badge at all, and -1 does not disturb a lone "+". "7 new" counts as 7, and 7
    // + 1200 is written with a thousands separator.
    const Case cases[] = {
        {{Value(3), Value("12+"), Value(5)}, Value("20+")},
        {{Value(3), Value("12+"), Value(5), Value("!")}, Value("!")},
        {{Value("")}, Value("")},
        {{}, Value()},
        {{Value(0), Value(-4)}, Value()},
        {{Value("+"), Value(-1)}, Value("+")},
        {{Value("7 new"), Value(1200)}, Value("1,207")},
    };
    for (const Case& test : cases) {
        std::vector<std::shared_ptr<KSIcon>> icons;
        for (std::size_t i = 0; i < test.badges.size(); ++i) {
            icons.push_back(badged("app" + std::to_string(i), test.badges[i]));
        }
        EXPECT_EQ(folderIconWith(icons)->badgeNumberOrString(), test.expected) << test.expected.description();
    }
}

TEST(KSFolderIconTests, TheBadgeFollowsTheIconsAndTheRootFoldersDelegate) {
    auto inner = folderIconWith({badged("inner", Value(4))});
    // The badge of 4 is counted once, by way of the inner folder icon: 2 + 4 = 6.
    auto outer = folderIconWith({badged("a", Value(2)), inner});
    EXPECT_EQ(inner->badgeNumberOrString(), Value("4"));
    EXPECT_EQ(outer->badgeNumberOrString(), Value("6")) << "a folder icon inside adds nothing of its own";

    auto root = KSRootFolder::withMaxListCountMaxIconCountInLists(2, 20);
    // Only now is there a root folder above both folders, and so a delegate to ask about badging.
    root->addIcon(outer);
    auto delegate = std::make_shared<DenyingDelegate>();
    delegate->denied = "inner";
    root->setDelegate(delegate);
    EXPECT_EQ(outer->badgeNumberOrString(), Value("2"));
    EXPECT_EQ(inner->badgeNumberOrString(), Value())
        << "the delegate's answer reaches folders inside folders";

    // Slot 0 of the outer folder holds "a", the first icon added, and its active source is the
    // TestDataSource that badged gave it.
    auto source = std::dynamic_pointer_cast<TestDataSource>(
        std::static_pointer_cast<KSLeafIcon>(outer->folder()->listAtIndex(0)->iconAtIndex(0))
            ->activeDataSource());
    source->badge = Value(9);
    // The source itself is the sender, which is how listeners can tell whose badge changed. The
    // new total is 9, as "inner" is still denied.
    NotificationCenter::defaultCenter()->post(std::string(KSLeafIconDataSourceDidChangeNotification), source);
    EXPECT_EQ(outer->badgeNumberOrString(), Value("9"));
}

TEST(KSFolderIconTests, DownloadsAverageAndAFinishedOneCountsAsDoneUntilAllAre) {
    useDevice({},
              {downloadProfile("com.example.a", {0.2, 0.3}), downloadProfile("com.example.b", {0.6, 0.7})});
    const auto a = download("com.example.a");
    const auto b = download("com.example.b");
    // The third icon is no download and must stay out of the average, or the sums below would be
    // divided by three.
    auto folderIcon =
        folderIconWith({KSDownloadingIcon::withApplicationPlaceholder(a),
                        KSDownloadingIcon::withApplicationPlaceholder(b), badged("other", Value())});
    EXPECT_EQ(folderIcon->progressState(), KSIconProgressState::None)
        << "downloads that only wait show nothing";

    // After one step the downloads stand at 0.2 and 0.6, and (0.2 + 0.6) / 2 = 0.4.
    RunLoop::advance(1);
    EXPECT_EQ(folderIcon->progressState(), KSIconProgressState::Loading);
    EXPECT_DOUBLE_EQ(folderIcon->progressPercent(), 0.4);

    a->invalidate();
    postPlaceholdersRemoved(a);
    EXPECT_EQ(folderIcon->progressState(), KSIconProgressState::Loading);
    // The finished download now counts as 1 although its placeholder is gone: (1 + 0.6) / 2 = 0.8.
    // Without that the bar would fall back to 0.6, the share of the one still running.
    EXPECT_DOUBLE_EQ(folderIcon->progressPercent(), 0.8);

    b->invalidate();
    postPlaceholdersRemoved(b);
    EXPECT_EQ(folderIcon->progressState(), KSIconProgressState::None);
    EXPECT_EQ(folderIcon->progressPercent(), 0);
    // Finished identifiers are kept only while another download runs. Left behind, they would
    // count as done in the next average.
    EXPECT_TRUE(folderIcon->finishedDownloadIdentifiers().empty());
}

TEST(KSFolderIconTests, BadgedApplicationsAreOrderedByImportance) {
    useDevice(
        {applicationProfile("com.example.five", "Five"), applicationProfile("com.example.capped", "Capped"),
         applicationProfile("com.example.alert", "Alert"), applicationProfile("com.example.zero", "Zero"),
         applicationProfile("com.example.bee", "Bee"), applicationProfile("com.example.ant", "Ant")});
    const std::pair<const char*, Value> badges[] = {
        {"com.example.five", Value(5)},    {"com.example.capped", Value("3+")},
        {"com.example.alert", Value("!")}, {"com.example.zero", Value("0")},
        {"com.example.bee", Value(1)},     {"com.example.ant", Value(1)},
    };
    std::vector<std::shared_ptr<KSIcon>> icons;
    for (const auto& [bundleIdentifier, badge] : badges) {
        registeredApplication(bundleIdentifier)->setBadge(badge);
        icons.push_back(KSApplicationIcon::withApplication(registeredApplication(bundleIdentifier)));
    }
    icons.push_back(badged("not an application", Value(50)));
    std::vector<std::string> names;
    for (const auto& icon : folderIconWith(icons)->applicationIconsWithBadgesSortedByImportance()) {
        names.push_back(icon->displayName().value_or(""));
    }
    // The order runs from the lowest number up. Ant and Bee tie at 1 and go by name, "3+" ranks as
    // 3, and 5 comes last. "!" and "0" give no number above zero and drop out, and the 50 belongs
    // to a leaf icon that is not an application icon.
    EXPECT_EQ(names, (std::vector<std::string>{"Ant", "Bee", "Capped", "Five"}));
    EXPECT_TRUE(folderIconWith({})->applicationIconsWithBadgesSortedByImportance().empty());
}

TEST(KSFolderIconTests, AnImageChangeInsideIsPatchedIntoItsPagesGrid) {
    std::vector<std::shared_ptr<KSIcon>> icons;
    // Ten icons fit on the twelve-slot page, but its grid has nine cells, so the icon at index 9
    // falls just outside the picture.
    for (int i = 0; i < 10; ++i) {
        icons.push_back(app("app" + std::to_string(i)));
    }
    auto folderIcon = folderIconWith(icons);
    EXPECT_EQ(folderIcon->generateIconImage(2), nullptr);
    ASSERT_EQ(folderIcon->gridImages().size(), 1u);
    const auto grid = folderIcon->gridImages()[0];
    EXPECT_EQ(grid->numberOfCells(), 9u);
    auto observer = std::make_shared<RecordingFolderIconObserver>();
    // Added after the first grid exists, so only the reloads below are recorded.
    folderIcon->addObserver(observer);

    icons[9]->reloadIconImage();
    EXPECT_EQ(folderIcon->gridImages()[0], grid) << "the tenth icon is beyond the grid";
    // The observer is told even though nothing was redrawn, and it gets the unchanged grid.
    EXPECT_EQ(observer->grids, std::vector<std::shared_ptr<KSIconGridImage>>{grid});
    EXPECT_EQ(observer->imageUpdates, 0);

    icons[1]->reloadIconImage();
    const auto patched = folderIcon->gridImages()[0];
    // Patching yields a new grid object and leaves the old one alone, so whoever compares pointers
    // sees the change.
    EXPECT_NE(patched, grid);
    EXPECT_EQ(observer->grids.back(), patched);
    EXPECT_EQ(observer->listIndexes.back(), 0u);
    EXPECT_EQ(observer->imageUpdates, 1);
    EXPECT_EQ(folderIcon->miniGridCellImageForIcon(*icons[1])->size(), KSIconGridImage::cellSize());
    EXPECT_EQ(folderIcon->miniGridCellImageForIcon(*icons[9])->size(), KSIconGridImage::cellSize())
        << "an icon outside the grid is drawn at a cell's size";

    // With the grids purged there is nothing to patch, and the observer gets a null grid it must
    // be able to handle.
    folderIcon->purgeCachedImages();
    icons[1]->reloadIconImage();
    EXPECT_EQ(observer->grids.back(), nullptr) << "without grids the folder icon reloads instead";
}

TEST(KSFolderIconTests, LaunchingAFolderOnNoHomeScreenPageOpensNothing) {
    // Opening and closing on the home screen: KSIconEditingTests.
    auto folderIcon = folderIconWith({app("A")});
    folderIcon->launchFromLocationContext(KSIconLocation::HomeScreen, nullptr);
    EXPECT_FALSE(folderIcon->folder()->isOpen());
    EXPECT_TRUE(folderIcon->shouldAnimateProgress());
    EXPECT_EQ(folderIcon->displayNameForLocation(KSIconLocation::Dock), "Games");
}
