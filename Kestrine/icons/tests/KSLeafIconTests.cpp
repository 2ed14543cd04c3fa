/*
 * Exercises an icon that gets its name, images, badge and launch state from one of several data
 * sources. The source with the highest priority is active, and a change of active source drops the
 * cached images and notifies the icon's observers. Sources announce their own changes by
 * notification with themselves as sender, which the post helper imitates. Most tests read an
 * observer count, act once and compare with the earlier number, so updates made during preparation
 * do not matter.
 */
#include "icons/KSLeafIcon.h"

#include "IconTestSupport.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKImage.h"

#include <gtest/gtest.h>

using namespace icontest;

namespace {

// The observer is attached before any source is added, so its counts cover the whole life of the
// icon.
struct ObservedLeafIcon {
    std::shared_ptr<KSLeafIcon> icon = std::make_shared<KSLeafIcon>("com.example.maps", "com.example.maps");
    std::shared_ptr<RecordingIconObserver> observer = std::make_shared<RecordingIconObserver>();

    ObservedLeafIcon() { icon->addObserver(observer); }
};

// Nothing is drawn into the 4 by 4 bitmap. The tests compare image pointers, so it only has to be
// an object of its own.
std::shared_ptr<TKImage> solidImage() {
    auto context = TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(
        {4, 4}, 1, TKBitmapColorModel::RGB, true);
    return context->makeImage();
}

// The source is passed as the sender, which is how the icon can tell the active source's
// notifications from those of the others.
void post(std::string_view name, const std::shared_ptr<TestDataSource>& source, Value userInfo = Value()) {
    NotificationCenter::defaultCenter()->post(std::string(name), source, std::move(userInfo));
}

} // namespace

TEST(KSLeafIconTests, ADownloadOutranksTheApplicationAndGivesWayAgain) {
    ObservedLeafIcon observed;
    auto application = std::make_shared<TestDataSource>("Maps", 1);
    auto placeholder = std::make_shared<TestDataSource>("Loading…", 2);

    observed.icon->addIconDataSource(application);
    EXPECT_EQ(observed.icon->activeDataSource(), application);
    // Fills the cache for format 2, so that the later null shows that the image was dropped and
    // not merely never loaded.
    observed.icon->getIconImage(2);
    ASSERT_NE(observed.icon->getCachedIconImage(2), nullptr);
    const int imageUpdates = observed.observer->imageUpdates;

    observed.icon->addIconDataSource(placeholder);
    EXPECT_EQ(observed.icon->activeDataSource(), placeholder);
    EXPECT_EQ(observed.icon->displayName(), "Loading…");
    EXPECT_EQ(observed.icon->getCachedIconImage(2), nullptr) << "the image was reloaded";
    EXPECT_EQ(observed.observer->imageUpdates, imageUpdates + 1);
    // Two, because these counts start from zero: one update when the application became active and
    // one when the placeholder replaced it.
    EXPECT_EQ(observed.observer->accessoryUpdates, 2);
    EXPECT_EQ(observed.observer->launchUpdates, 2);

    observed.icon->removeIconDataSource(placeholder);
    EXPECT_EQ(observed.icon->activeDataSource(), application);
    EXPECT_EQ(observed.icon->displayName(), "Maps");
    // One more reload for the way back, since the application's image must replace the
    // placeholder's.
    EXPECT_EQ(observed.observer->imageUpdates, imageUpdates + 2);
}

TEST(KSLeafIconTests, EqualPrioritiesGoToTheSourceAddedFirst) {
    // Each run uses fresh objects. A choice that depended on their addresses could come out right
    // once by luck, but hardly twenty times.
    for (int run = 0; run < 20; ++run) {
        ObservedLeafIcon observed;
        auto first = std::make_shared<TestDataSource>("First", 1);
        auto second = std::make_shared<TestDataSource>("Second", 1);
        observed.icon->addIconDataSource(first);
        const int imageUpdates = observed.observer->imageUpdates;
        observed.icon->addIconDataSource(second);
        EXPECT_EQ(observed.icon->activeDataSource(), first) << "run " << run;
        EXPECT_EQ(observed.observer->imageUpdates, imageUpdates) << "nothing changed, nothing reloads";

        observed.icon->removeIconDataSource(first);
        EXPECT_EQ(observed.icon->activeDataSource(), second);
        // Adding the source again does not restore its old place: it now comes after the second
        // one.
        observed.icon->addIconDataSource(first);
        EXPECT_EQ(observed.icon->activeDataSource(), second) << "now the earlier of the two";
    }
}

TEST(KSLeafIconTests, AddingNothingOrTwiceChangesNothing) {
    ObservedLeafIcon observed;
    auto source = std::make_shared<TestDataSource>("Maps", 1);
    observed.icon->addIconDataSource(nullptr);
    observed.icon->addIconDataSource(source);
    observed.icon->addIconDataSource(source);
    EXPECT_EQ(observed.icon->dataSources().size(), 1u);
    // This source was never added, so its removal has no effect, whatever its priority.
    observed.icon->removeIconDataSource(std::make_shared<TestDataSource>("Other", 5));
    EXPECT_EQ(observed.icon->activeDataSource(), source);
}

TEST(KSLeafIconTests, AGeneratedImageReplacesOneFormatOrAll) {
    ObservedLeafIcon observed;
    auto source = std::make_shared<TestDataSource>("Maps", 1);
    observed.icon->addIconDataSource(source);
    // Formats 0 and 2 are both cached first, so that replacing one can be told apart from
    // replacing all.
    const auto oldSwitcherImage = observed.icon->getIconImage(0);
    observed.icon->getIconImage(2);

    source->image = solidImage();
    // The format in the user info limits the change to one cache entry: format 2 now holds the new
    // image itself, without another request to the icon.
    post(KSLeafIconDataSourceDidGenerateImageNotification, source,
         Value{{"kKSLeafIconDataSourceDidGenerateImageFormatKey", 2}});
    EXPECT_EQ(observed.icon->getCachedIconImage(2), source->image);
    EXPECT_EQ(observed.icon->getCachedIconImage(0), oldSwitcherImage) << "the other formats stay";

    post(KSLeafIconDataSourceDidGenerateImageNotification, source,
         Value{{"kKSLeafIconDataSourceDidGenerateImageFormatKey", 8}});
    EXPECT_EQ(observed.icon->getCachedIconImage(8), source->image)
        << "kept even where it is not normally cached";

    // Taken after the two single-format posts, so only the posts that follow are counted.
    const int updates = observed.observer->imageUpdates;
    // With no format given, every cached image is dropped, but the observers hear of it once and
    // not once per format.
    post(KSLeafIconDataSourceDidGenerateImageNotification, source);
    EXPECT_EQ(observed.icon->getCachedIconImage(2), nullptr);
    EXPECT_EQ(observed.icon->getCachedIconImage(0), nullptr);
    EXPECT_EQ(observed.observer->imageUpdates, updates + 1);

    post(KSLeafIconDataSourceDidGenerateImageNotification, source,
         Value{{"kKSLeafIconDataSourceDidGenerateImageFormatKey", 40}});
    EXPECT_EQ(observed.observer->imageUpdates, updates + 2) << "an unknown format reloads every image";
}

TEST(KSLeafIconTests, OnlyTheActiveSourcesChangesAreHeard) {
    ObservedLeafIcon observed;
    auto active = std::make_shared<TestDataSource>("Maps", 2);
    auto inactive = std::make_shared<TestDataSource>("Other", 1);
    observed.icon->addIconDataSource(active);
    observed.icon->addIconDataSource(inactive);
    const int accessoryUpdates = observed.observer->accessoryUpdates;

    post(KSLeafIconDataSourceDidChangeNotification, inactive);
    EXPECT_EQ(observed.observer->accessoryUpdates, accessoryUpdates);
    post(KSLeafIconDataSourceDidChangeNotification, active);
    EXPECT_EQ(observed.observer->accessoryUpdates, accessoryUpdates + 1);

    const int imageUpdates = observed.observer->imageUpdates;
    // An invalidated source is removed from the icon even when it is not the active one. The list
    // shrinks from two to one while the display stays the same.
    post(KSLeafIconDataSourceDidInvalidateNotification, inactive);
    EXPECT_EQ(observed.icon->dataSources().size(), 1u);
    EXPECT_EQ(observed.icon->activeDataSource(), active);
    EXPECT_EQ(observed.observer->imageUpdates, imageUpdates) << "what the icon shows did not change";

    // The last source goes, so there is nothing left to make active.
    post(KSLeafIconDataSourceDidInvalidateNotification, active);
    EXPECT_EQ(observed.icon->activeDataSource(), nullptr);
}

TEST(KSLeafIconTests, TheUninstallGoesToTheSourceActiveWhenItWasMarked) {
    ObservedLeafIcon observed;
    auto application = std::make_shared<TestDataSource>("Maps", 1);
    auto placeholder = std::make_shared<TestDataSource>("Loading…", 2);
    observed.icon->addIconDataSource(application);
    // Marking the icon fixes which source will be told. The placeholder added next has the higher
    // priority and becomes active, but it must not receive the uninstall.
    observed.icon->setUninstalled();
    observed.icon->addIconDataSource(placeholder);

    observed.icon->completeUninstall();
    EXPECT_EQ(application->completedUninstalls, 1);
    EXPECT_EQ(placeholder->completedUninstalls, 0);
    // The second call finds the uninstall already reported, so the count stays at 1. The icon
    // remains marked as uninstalled.
    observed.icon->completeUninstall();
    EXPECT_EQ(application->completedUninstalls, 1) << "told once";
    EXPECT_TRUE(observed.icon->isUninstalled());
}

TEST(KSLeafIconTests, ACopyIsEqualAndChoosesItsOwnSource) {
    auto icon = std::make_shared<KSLeafIcon>("com.example.maps", "com.example.maps");
    auto application = std::make_shared<TestDataSource>("Maps", 1);
    icon->addIconDataSource(application);
    icon->setUninstalled();

    // The copy is another object with the same sources. It also takes over the uninstall mark
    // together with the source to be told, so completing the uninstall on the copy reaches the
    // application.
    const auto copy = icon->copy();
    EXPECT_NE(copy, icon);
    EXPECT_TRUE(copy->isEqual(*icon));
    EXPECT_EQ(copy->hash(), icon->hash());
    EXPECT_EQ(copy->activeDataSource(), application);
    EXPECT_TRUE(copy->isUninstalled());
    copy->completeUninstall();
    EXPECT_EQ(application->completedUninstalls, 1);

    // The identifier differs, and this icon has no bundle identifier at all.
    EXPECT_FALSE(icon->isEqual(*std::make_shared<KSLeafIcon>("com.example.other", std::nullopt)));
    EXPECT_EQ(icon->nodeIdentifier(), KSNodeIdentifier("com.example.maps"));
    EXPECT_NE(icon->description().find(" com.example.maps"), std::string::npos);
}

TEST(KSLeafIconTests, WithoutASourceTheIconAnswersNothing) {
    ObservedLeafIcon observed;
    auto source = std::make_shared<TestDataSource>("Maps", 1);
    // The badge is set before the source is added, so it is in place at the first question for
    // accessory text.
    source->badge = Value("3");
    observed.icon->addIconDataSource(source);
    EXPECT_EQ(observed.icon->accessoryTextForLocation(KSIconLocation::HomeScreen), "3");
    EXPECT_TRUE(observed.icon->launchEnabled());

    observed.icon->removeIconDataSource(source);
    EXPECT_EQ(observed.icon->activeDataSource(), nullptr);
    EXPECT_EQ(observed.icon->displayName(), std::nullopt);
    EXPECT_FALSE(observed.icon->launchEnabled());
    EXPECT_FALSE(observed.icon->isUninstallSupported());
    EXPECT_FALSE(observed.icon->canEllipsizeLabel());
    EXPECT_EQ(observed.icon->accessoryTextForLocation(KSIconLocation::HomeScreen), std::nullopt);
    // Unlike the name and the badge, an image is still given without a source.
    EXPECT_NE(observed.icon->getIconImage(2), nullptr) << "the generic image";
    EXPECT_TRUE(observed.icon->isLeafIcon());
}
