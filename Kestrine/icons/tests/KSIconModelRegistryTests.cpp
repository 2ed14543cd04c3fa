#include "ApplicationTestSupport.h"
#include "IconStateTestSupport.h"
#include "applications/KSApplicationPlaceholder.h"
#include "foundation/NotificationCenter.h"
#include "icons/KSBookmarkIcon.h"
#include "icons/KSDownloadingIcon.h"
#include "toolkit/TKWebClip.h"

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
            EXPECT_FALSE(TKWebClip(clip).writeToDisk());
        }
        delegate->placeholders[kGame] = KSApplicationPlaceholder::withBundleIdentifierDisplayNameProxy(
            kGame, "Game", nullptr, placeholderEnvironment());
    }
    std::vector<std::string> registered() const {
        std::vector<std::string> identifiers;
        for (const auto& [identifier, icon] : model->leafIconsByIdentifier()) {
            identifiers.push_back(identifier);
        }
        return identifiers;
    }
};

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
    EXPECT_FALSE(fixture.model->bookmarkIconForWebClipIdentifier(kMaps));
    EXPECT_EQ(fixture.model->downloadingIconForBundleIdentifier(kGame),
              fixture.model->addDownloadingIconForDownload(fixture.delegate->placeholders[kGame]))
        << "a second request for the same download answers the icon already registered";
}

TEST(KSIconModelRegistryTests, TheDelegateDecidesWhichClipsAndDownloadsGetIcons) {
    RegistryFixture fixture;
    fixture.delegate->refusedClip = "shop";
    fixture.delegate->allowsDownloads = false;
    fixture.model->loadAllIcons();
    EXPECT_EQ(fixture.registered(), (std::vector<std::string>{kGame, kMaps, "news"}));
    EXPECT_FALSE(fixture.model->addDownloadingIconForBundleIDWithIdentifier(kGame, kGameDownload));

    fixture.delegate->allowsDownloads = true;
    const auto stored = fixture.model->addDownloadingIconForBundleIDWithIdentifier(kGame, kGameDownload);
    ASSERT_TRUE(stored) << "a stored layout's entry gets an icon without a placeholder";
    EXPECT_EQ(stored->applicationBundleID(), kGame);
    EXPECT_FALSE(fixture.model->addDownloadingIconForBundleIDWithIdentifier(kMaps, kMaps))
        << "the identifier belongs to an application icon";
    EXPECT_FALSE(fixture.model->addDownloadingIconForBundleIDWithIdentifier(kGame, ""));
}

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
    void localeChanged() override {
        ++changes;
        KSLeafIcon::localeChanged();
    }
    int changes = 0;
};

} // namespace

TEST(KSIconModelRegistryTests, ALocaleChangeReachesEveryIconOnceWhileTheModelLives) {
    ModelFixture fixture(std::make_shared<KSIconModelMemoryStore>());
    const auto laidOut = std::make_shared<LocaleCountingIcon>("a", "a");
    const auto unplaced = std::make_shared<LocaleCountingIcon>("b", "b");
    fixture.model->addIcon(laidOut);
    fixture.model->addIcon(unplaced);
    fixture.dataSource->defaultState = rootArchive(Value::array({strings({"a"})}));
    fixture.model->layout();

    NotificationCenter::defaultCenter()->post(KSIconModel::KSCurrentLocaleDidChangeNotification);
    EXPECT_EQ(laidOut->changes, 1) << "registered and laid out, told once";
    EXPECT_EQ(unplaced->changes, 1);

    fixture.model.reset();
    NotificationCenter::defaultCenter()->post(KSIconModel::KSCurrentLocaleDidChangeNotification);
    EXPECT_EQ(laidOut->changes, 1) << "a destroyed model observes nothing";
}
