/*
 * Follows the icon model's registry from loading to layout. Loading gathers applications from the
 * data source, web clips from disk and downloads from the delegate, and registers one icon for
 * each identifier. Layout then turns a stored state into pages and reconciles the pages already
 * showing with the registry. The tests steer this by changing the delegate's fields before they
 * load. The device, the clips folder, the logger and the notification centre are shared outside
 * the model, so a test prepares them first or measures against what was there.
 */
#include "ApplicationTestSupport.h"
#include "IconStateTestSupport.h"
#include "applications/KSApplicationPlaceholder.h"
#include "foundation/NotificationCenter.h"
#include "icons/KSBookmarkIcon.h"
#include "icons/KSDownloadingIcon.h"
#include "toolkit/TKWebClip.h"
#include "welkin/WKAppLibraryLogger.h"

#include <gtest/gtest.h>

using namespace icontest;

namespace {

constexpr const char* kMaps = "com.orvane.maps";
constexpr const char* kGame = "com.example.game";

// Applications of the simulated device, downloads and clips as the delegate gives them.
class RegistryDataSource : public TestModelDataSource {
public:
    std::vector<std::shared_ptr<KSApplication>> allApplications() const override {
        std::vector<std::shared_ptr<KSApplication>> applications;
        for (const char* identifier : {kMaps, kGame}) {
            // An identifier the device has no record of is skipped, so the list holds no null
            // entries.
            if (auto application = registeredApplication(identifier)) {
                applications.push_back(application);
            }
        }
        return applications;
    }
};

class RegistryDelegate : public TestModelDelegate {
public:
    bool canAddWebClip(const TKWebClip& clip) const override { return clip.identifier() != refusedClip; }
    bool canAddDownloadingIconForApplication(const std::shared_ptr<KSApplication>&) const override {
        return allowsDownloads;
    }
    std::map<std::string, std::shared_ptr<KSApplicationPlaceholder>> placeholdersByDisplayIDForIconModel(
        KSIconModel&) const override {
        return placeholders;
    }
    std::string refusedClip;
    bool allowsDownloads = true;
    std::map<std::string, std::shared_ptr<KSApplicationPlaceholder>> placeholders;
};

// Starts with the game both installed and downloading: the device knows it as an application and
// the delegate has a placeholder for it. A test that wants only the application clears the
// placeholders before loading.
struct RegistryFixture {
    std::shared_ptr<RegistryDelegate> delegate = std::make_shared<RegistryDelegate>();
    std::shared_ptr<KSIconModel> model =
        std::make_shared<KSIconModel>(std::make_shared<KSIconModelMemoryStore>(), std::make_shared<RegistryDataSource>());

    RegistryFixture() {
        useDevice({applicationProfile(kMaps, "Maps"), applicationProfile(kGame, "Game")});
        model->setDelegate(delegate);
        for (const char* identifier : {"news", "shop"}) {
            TKWebClip::Description clip;
            clip.identifier = identifier;
            clip.title = identifier;
            clip.pageURL = std::string("https://example.com/") + identifier;
            // The call answers an error that is empty on success, so the false expected here means
            // the clip reached the disk, where loading looks for it.
            EXPECT_FALSE(TKWebClip(clip).writeToDisk());
        }
        delegate->placeholders[kGame] = KSApplicationPlaceholder::withBundleIdentifierDisplayNameProxy(
            kGame, "Game", nullptr, placeholderEnvironment());
    }
    // The identifiers keep the order in which the registry is walked, and the comparisons are
    // sensitive to order, so expected lists have to be written in that same order.
    std::vector<std::string> registered() const {
        std::vector<std::string> identifiers;
        for (const auto& [identifier, icon] : model->leafIconsByIdentifier()) {
            identifiers.push_back(identifier);
        }
        return identifiers;
    }
};

// This differs from the game's own identifier, so its application icon and its downloading icon
// can be registered side by side.
const std::string kGameDownload = KSDownloadingIcon::leafIdentifierForApplicationPlaceholderBundleID(kGame);

} // namespace

TEST(KSIconModelRegistryTests, LoadingRegistersClipsApplicationsAndDownloads) {
    RegistryFixture fixture;
    fixture.model->loadAllIcons();
    EXPECT_EQ(fixture.registered(), (std::vector<std::string>{kGameDownload, kMaps, "news", "shop"}))
        << "an application being downloaded is shown by its downloading icon alone";
    ASSERT_TRUE(fixture.model->bookmarkIconForWebClipIdentifier("news"));
    EXPECT_EQ(std::static_pointer_cast<KSBookmarkIcon>(fixture.model->bookmarkIconForWebClipIdentifier("news"))
                  ->launchURL(),
              "webapp:news");
    // Maps is registered, but as an application, and the lookup for clips must not hand out an
    // icon of another kind.
    EXPECT_FALSE(fixture.model->bookmarkIconForWebClipIdentifier(kMaps));
    EXPECT_EQ(fixture.model->downloadingIconForBundleIdentifier(kGame),
              fixture.model->addDownloadingIconForDownload(fixture.delegate->placeholders[kGame]))
        << "a second request for the same download answers the icon already registered";
}

// Refusing the download does not lose the game. Its placeholder is still there, but since no
// downloading icon takes its place, the application's icon is registered instead.
TEST(KSIconModelRegistryTests, TheDelegateDecidesWhichClipsAndDownloadsGetIcons) {
    RegistryFixture fixture;
    fixture.delegate->refusedClip = "shop";
    fixture.delegate->allowsDownloads = false;
    fixture.model->loadAllIcons();
    EXPECT_EQ(fixture.registered(), (std::vector<std::string>{kGame, kMaps, "news"}));
    // The delegate is asked on this path too, so a stored layout cannot bring in a download it
    // refuses.
    EXPECT_FALSE(fixture.model->addDownloadingIconForBundleIDWithIdentifier(kGame, kGameDownload));

    fixture.delegate->allowsDownloads = true;
    const auto stored = fixture.model->addDownloadingIconForBundleIDWithIdentifier(kGame, kGameDownload);
    ASSERT_TRUE(stored) << "a stored layout's entry gets an icon without a placeholder";
    EXPECT_EQ(stored->applicationBundleID(), kGame);
    EXPECT_FALSE(fixture.model->addDownloadingIconForBundleIDWithIdentifier(kMaps, kMaps))
        << "the identifier belongs to an application icon";
    EXPECT_FALSE(fixture.model->addDownloadingIconForBundleIDWithIdentifier(kGame, ""));
}

// Layout has to replace an icon that the registry no longer holds. Page 0 shows Maps and the game,
// so the game sits at 0, 1. Once the placeholder returns and the icons are loaded again, the
// stored state still names the application, but the finished layout must show the download at 0,
// 1. The two cases differ in what happens before that, when a downloading icon already sits on a
// second page or none is laid out.
TEST(KSIconModelRegistryTests, AnApplicationGoingBackToDownloadingHandsItsPlaceToItsDownloadingIcon) {
    struct Case {
        const char* name;
        bool downloadingIconLaidOut;
    };
    for (const Case& scenario : {Case{"laid out on a later page", true}, Case{"not laid out", false}}) {
        SCOPED_TRACE(scenario.name);
        RegistryFixture fixture;
        // Without placeholders the first load registers the game as an application, which gives
        // the swap something to replace.
        fixture.delegate->placeholders.clear();
        fixture.model->loadAllIcons();
        Value pages = Value(Value::Array());
        pages.append(strings({kMaps, kGame}));
        std::shared_ptr<KSDownloadingIcon> downloading;
        if (scenario.downloadingIconLaidOut) {
            downloading = fixture.model->addDownloadingIconForBundleIDWithIdentifier(kGame, kGameDownload);
            ASSERT_TRUE(downloading);
            pages.append(Value(Value::Array{Value(kGameDownload)}));
        }
        std::static_pointer_cast<KSIconModelMemoryStore>(fixture.model->store())->setCurrentState(rootArchive(pages));
        fixture.model->layout();
        // Kept from before the second load, so the case without a swap can check that this very
        // icon is still showing.
        const auto staleAppIcon = fixture.model->rootFolder()->iconAtIndexPath({0, 1});
        ASSERT_TRUE(staleAppIcon && staleAppIcon->isApplicationIcon());

        // The game starts downloading again (an update): the registry swaps its icons, the laid-out
        // folder still shows the application's.
        fixture.delegate->placeholders[kGame] =
            KSApplicationPlaceholder::withBundleIdentifierDisplayNameProxy(kGame, "Game", nullptr,
                                                                           placeholderEnvironment());
        fixture.model->loadAllIcons();
        // The logger is shared and keeps entries from earlier work, including the other case, so
        // only what comes after this count belongs to the layout below.
        const std::size_t logged = WKAppLibraryLogger::sharedInstance()->entries().size();
        std::shared_ptr<KSIcon> shownAtLayout;
        std::size_t laterPageIconsAtLayout = 0;
        // The notification arrives during the layout call, before the new pages are in place.
        // Sampling the root folder inside the handler is the way to see the old pages after the
        // swap; once the call returns they show the new layout.
        const auto observation = NotificationCenter::defaultCenter()->addObserverForName(
            KSIconModel::KSIconModelWillLayoutIconStateNotification, fixture.model, nullptr, [&](const Notification&) {
                shownAtLayout = fixture.model->rootFolder()->iconAtIndexPath({0, 1});
                // In the case without a second page this list is null and the count is taken as
                // zero.
                const auto laterPage = fixture.model->rootFolder()->listAtIndex(1);
                laterPageIconsAtLayout = laterPage ? laterPage->numberOfIcons() : 0;
            });
        fixture.model->layout();
        // The handler captures locals of this loop pass by reference, so it must be gone before
        // they go out of scope.
        NotificationCenter::defaultCenter()->removeObserver(observation);

        const auto entries = WKAppLibraryLogger::sharedInstance()->entries();
        const std::vector<WKAppLibraryLogger::Entry> added(entries.begin() + static_cast<std::ptrdiff_t>(logged),
                                                           entries.end());
        if (scenario.downloadingIconLaidOut) {
            EXPECT_EQ(shownAtLayout, downloading) << "the pages showing drop the stale application icon";
            // The count includes holes, so zero means that the slot itself was removed and not
            // merely emptied.
            EXPECT_EQ(laterPageIconsAtLayout, 0U) << "the page the downloading icon left is compacted";
            ASSERT_EQ(added.size(), 1U);
            EXPECT_EQ(added[0].log, WKAppLibraryLogger::kInstallationLog);
            EXPECT_EQ(added[0].step, 0);
            EXPECT_TRUE(added[0].success);
            EXPECT_EQ(added[0].bundleID, kGame);
            EXPECT_EQ(added[0].description, "App icon replaced with downloading icon from layout.");
        } else {
            EXPECT_EQ(shownAtLayout, staleAppIcon) << "nothing to swap in";
            EXPECT_TRUE(added.empty());
        }
        const auto laidOut = fixture.model->rootFolder()->iconAtIndexPath({0, 1});
        ASSERT_TRUE(laidOut);
        EXPECT_EQ(laidOut->leafIdentifier(), kGameDownload) << "the new layout shows the download in the game's place";
    }
}

// The folder has the name and the property list file of a clip, but its content cannot be parsed.
// Listing must go on past it and still give the two clips written by the fixture.
TEST(KSIconModelRegistryTests, AClipFolderThatCannotBeReadIsLeftOut) {
    RegistryFixture fixture;
    const std::string broken = FileManager::join(TKWebClip::webClipsDirectory(), "broken.webclip");
    ASSERT_FALSE(FileManager::createDirectory(broken));
    ASSERT_FALSE(FileManager::writeAtomically(FileManager::join(broken, "Info.plist"), std::string("garbage")));
    std::vector<std::string> clips;
    for (const auto& clip : TKWebClip::installedWebClips()) {
        clips.push_back(clip->identifier());
    }
    EXPECT_EQ(clips, (std::vector<std::string>{"news", "shop"}));
}

namespace {

class LocaleCountingIcon : public KSLeafIcon {
public:
    using KSLeafIcon::KSLeafIcon;
    // Counts the call and then passes it on, so the icon still does its usual work on a locale
    // change.
    void localeChanged() override {
        ++changes;
        KSLeafIcon::localeChanged();
    }
    int changes = 0;
};

} // namespace

// One icon can be reached both through the registry and through the root folder, the other through
// the registry alone. Each must be told exactly once, so the two routes may not add up.
TEST(KSIconModelRegistryTests, ALocaleChangeReachesEveryIconOnceWhileTheModelLives) {
    ModelFixture fixture(std::make_shared<KSIconModelMemoryStore>());
    const auto laidOut = std::make_shared<LocaleCountingIcon>("a", "a");
    const auto unplaced = std::make_shared<LocaleCountingIcon>("b", "b");
    fixture.model->addIcon(laidOut);
    fixture.model->addIcon(unplaced);
    // Only "a" is named in the default state, which leaves "b" registered without a place.
    fixture.dataSource->defaultState = rootArchive(Value::array({strings({"a"})}));
    fixture.model->layout();

    NotificationCenter::defaultCenter()->post(KSIconModel::KSCurrentLocaleDidChangeNotification);
    EXPECT_EQ(laidOut->changes, 1) << "registered and laid out, told once";
    EXPECT_EQ(unplaced->changes, 1);

    // The test's own pointers keep the icons alive after the model is gone, so a late call would
    // still show in their counters.
    fixture.model.reset();
    NotificationCenter::defaultCenter()->post(KSIconModel::KSCurrentLocaleDidChangeNotification);
    EXPECT_EQ(laidOut->changes, 1) << "a destroyed model observes nothing";
}
