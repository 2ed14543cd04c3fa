/*
 * Checks an application's icon against a simulated device: images drawn in the background, the
 * badge, the uninstall texts, uninstalling and copying. Each test installs its device profile
 * first and then takes the application from the registry that follows it. Image requests and
 * uninstalls are finished by running the run loop, so results are checked after it has gone idle.
 * Images are compared by pointer, which tells a kept image from one drawn again.
 */
#include "icons/KSApplicationIcon.h"

#include "ApplicationTestSupport.h"
#include "IconTestSupport.h"
#include "applications/KSApplicationPlaceholder.h"
#include "dispatch/DispatchQueue.h"
#include "graphics/TKImage.h"
#include "icons/KSIconGenerationQueue.h"
#include "icons/KSIconImageFormat.h"
#include "icons/KSIconStrings.h"
#include "welkin/WKApplicationLibrary.h"
#include "welkin/WKApplicationPlaceholder.h"

#include <gtest/gtest.h>

using namespace icontest;

namespace {

constexpr const char* kMaps = "com.example.maps";

// The device has to be set before the registry is asked, because the lookup finds only what the
// current profile installs. Calling this again replaces the whole device.
std::shared_ptr<KSApplicationIcon> mapsIcon() {
    useDevice({applicationProfile(kMaps, "Maps")});
    return KSApplicationIcon::withApplication(registeredApplication(kMaps));
}

// Where and with what a completion was called.
struct Delivery {
    int calls = 0;
    bool onMainThread = false;
    std::shared_ptr<TKImage> image;

    // The handler holds a plain pointer to this object, so a Delivery must stay where it is until
    // the run loop has delivered. The tests keep it as a local variable and run the loop before
    // leaving the scope.
    KSApplicationIcon::ImageCompletion completion() {
        return [this](const std::shared_ptr<TKImage>& delivered) {
            ++calls;
            // Noted inside the call, as the thread can no longer be found out afterwards.
            onMainThread = DispatchQueue::isMainThread();
            image = delivered;
        };
    }
};

} // namespace

TEST(KSApplicationIconTests, ImagesAreDrawnOffTheMainQueueAndInstalledOnIt) {
    auto icon = mapsIcon();
    // Priority 5 puts this source ahead of the application, so the image that arrives must be the
    // very pointer set on the next line.
    auto source = std::make_shared<TestDataSource>("Maps", 5);
    source->image = icon->getGenericIconImage(2);
    icon->addIconDataSource(source);
    auto observer = std::make_shared<RecordingIconObserver>();
    icon->addObserver(observer);
    Delivery delivery;

    icon->asynchronouslyRequestIconImageForFormatCompletionHandler(2, delivery.completion());
    // Checked before the run loop turns: the request has only been queued, so neither the source
    // nor the cache has been touched.
    EXPECT_EQ(source->imageRequests, 0) << "nothing is drawn before the queue runs";
    EXPECT_EQ(icon->getCachedIconImage(2), nullptr);
    RunLoop::runUntilIdle();

    // Comparing with a list of one label checks two things at once, that the image was drawn on
    // the generation queue and that it was drawn a single time.
    EXPECT_EQ(source->imageQueueLabels, std::vector<std::string>{std::string(KSIconGenerationQueueLabel)});
    EXPECT_EQ(delivery.calls, 1);
    EXPECT_TRUE(delivery.onMainThread);
    EXPECT_EQ(delivery.image, source->image);
    EXPECT_EQ(icon->getCachedIconImage(2), source->image);
    EXPECT_EQ(observer->imageUpdates, 0) << "the caller has the completion; observers are not told";

    // Nothing asked for the square image by name. It came with the background request for format
    // 2, so two calls in a row return the same pointer.
    const auto square = icon->getUnmaskedIconImage(2);
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(icon->getUnmaskedIconImage(2), square) << "the square image drawn in the background is kept";
    EXPECT_EQ(square->size(), KSIconImageVisibleSizeForFormat(2));
}

TEST(KSApplicationIconTests, ACachedImageIsHandedOverWithoutDrawing) {
    auto icon = mapsIcon();
    // This first call fills the cache while the application is still the source. The test source
    // comes later and with priority 0, so it does not take over, and its count shows whether
    // anything was drawn again.
    const auto cached = icon->getIconImage(2);
    auto source = std::make_shared<TestDataSource>("Maps", 0);
    icon->addIconDataSource(source);
    Delivery delivery;
    icon->asynchronouslyRequestIconImageForFormatCompletionHandler(2, delivery.completion());
    RunLoop::runUntilIdle();
    EXPECT_EQ(delivery.calls, 1);
    EXPECT_TRUE(delivery.onMainThread);
    // The cached image still arrives through the completion on the main thread, so callers need no
    // separate path for it.
    EXPECT_EQ(delivery.image, cached);
    EXPECT_EQ(source->imageRequests, 0);
}

TEST(KSApplicationIconTests, AnUncachedFormatIsAnsweredButNotKept) {
    auto icon = mapsIcon();
    Delivery delivery;
    // Format 8 is drawn and delivered in its own size, yet the cache stays empty for it, so a
    // later request cannot count on finding the image.
    icon->asynchronouslyRequestIconImageForFormatCompletionHandler(8, delivery.completion());
    RunLoop::runUntilIdle();
    ASSERT_NE(delivery.image, nullptr);
    EXPECT_EQ(delivery.image->size(), KSIconImageSizeForFormat(8));
    EXPECT_EQ(icon->getCachedIconImage(8), nullptr);
    // Both results stay alive until the comparison is over, so different addresses do mean two
    // separate images.
    EXPECT_NE(icon->getUnmaskedIconImage(2), icon->getUnmaskedIconImage(2))
        << "without a background request for format 2 the square image is drawn on each call";
}

TEST(KSApplicationIconTests, WithoutASourceTheCompletionGetsNone) {
    auto icon = mapsIcon();
    // The active source is the application itself. Once it is removed, the icon has nothing left
    // to draw from.
    icon->removeIconDataSource(icon->activeDataSource());
    Delivery delivery;
    // The field starts with an image, so finding null at the end proves that the completion wrote
    // it and was not merely skipped.
    delivery.image = icon->getGenericIconImage(2);
    icon->asynchronouslyRequestIconImageForFormatCompletionHandler(2, delivery.completion());
    RunLoop::runUntilIdle();
    EXPECT_EQ(delivery.calls, 1);
    EXPECT_TRUE(delivery.onMainThread);
    EXPECT_EQ(delivery.image, nullptr);
}

TEST(KSApplicationIconTests, TheIconShowsAndSetsTheApplicationsBadge) {
    auto icon = mapsIcon();
    auto observer = std::make_shared<RecordingIconObserver>();
    icon->addObserver(observer);
    icon->setBadge(Value(3));
    // The badge set on the icon lands in the application's record, and the icon reads it back from
    // there. The number 3 becomes the text "3" for the home screen.
    EXPECT_EQ(registeredApplication(kMaps)->badgeNumberOrString(), Value(3));
    EXPECT_EQ(icon->badgeNumberOrString(), Value(3));
    EXPECT_EQ(icon->accessoryTextForLocation(KSIconLocation::HomeScreen), "3");
    // Counted before the badge is cleared, so the one update belongs to the change from no badge
    // to 3.
    EXPECT_EQ(observer->accessoryUpdates, 1);
    icon->setBadge(Value(0));
    EXPECT_TRUE(icon->badgeNumberOrString().isNull()) << "0 clears the badge";
    EXPECT_EQ(icon->automationID(), "BTN com.example.maps");
    EXPECT_TRUE(icon->isApplicationIcon());
    EXPECT_EQ(icon->leafIdentifier(), kMaps);
}

TEST(KSApplicationIconTests, UninstallTextsPickTheirKeys) {
    // Four applications cover the choice of texts. The two system ones are removed and the two
    // user ones deleted, and a bundle may name a strings file of its own that replaces single
    // texts.
    const std::string overridden = writeBundle(
        "Clock",
        Value{{"BundleIdentifier", "com.orvane.clock"},
              {std::string(KSApplicationIcon::kUninstallIconOverrideStringsFileKey), "ClockUninstall"}},
        {{"ClockUninstall", Value{{"UNINSTALL_ICON_TITLE_REMOVE_WITH_NAME", "Reset the %@ app?"},
                                  {"UNINSTALL_ICON_BUTTON_REMOVE", "Reset"}}}});
    // This user application names an override file too, and its key is the one for the deletion
    // title. The expected title is still the standard one, so the file must have no effect here.
    const std::string ignored = writeBundle(
        "Notes",
        Value{{"BundleIdentifier", "com.example.notes"},
              {std::string(KSApplicationIcon::kUninstallIconOverrideStringsFileKey), "ClockUninstall"}},
        {{"ClockUninstall", Value{{"UNINSTALL_ICON_TITLE_DELETE_WITH_NAME", "Not used %@"}}}});
    useDevice({applicationProfile(kMaps, "Maps"),
               applicationProfile("com.orvane.calendar", "Calendar", WKApplicationType::System),
               applicationProfile("com.orvane.clock", "Clock", WKApplicationType::System, overridden),
               applicationProfile("com.example.notes", "Notes", WKApplicationType::User, ignored)});
    struct Case {
        const char* bundleIdentifier;
        const char* title;
        const char* body;
        const char* cloudBody;
        const char* confirm;
    };
    // Clock's own table has only a title and a button text. Its title reads "Reset the Clock app?"
    // and its button "Reset", while both body texts fall back to the standard ones, so the
    // override works key by key.
    const Case cases[] = {
        {kMaps, "Delete “Maps”?", "Deleting this app will also delete its data.",
         "Deleting this app will also delete its data, but the documents and data it keeps in the cloud will "
         "not "
         "be deleted.",
         "Delete"},
        {"com.example.notes", "Delete “Notes”?", "Deleting this app will also delete its data.",
         "Deleting this app will also delete its data, but the documents and data it keeps in the cloud will "
         "not "
         "be deleted.",
         "Delete"},
        {"com.orvane.calendar", "Remove “Calendar”?", "Removing “Calendar” will also remove its data.",
         "Removing “Calendar” will also remove its data, but the documents and data it keeps in the cloud "
         "will not "
         "be removed.",
         "Remove"},
        {"com.orvane.clock", "Reset the Clock app?", "Removing “Clock” will also remove its data.",
         "Removing “Clock” will also remove its data, but the documents and data it keeps in the cloud will "
         "not be "
         "removed.",
         "Reset"},
    };
    for (const Case& test : cases) {
        const auto icon = KSApplicationIcon::withApplication(registeredApplication(test.bundleIdentifier));
        EXPECT_EQ(icon->uninstallAlertTitle(), test.title) << test.bundleIdentifier;
        EXPECT_EQ(icon->uninstallAlertBody(), test.body) << test.bundleIdentifier;
        EXPECT_EQ(icon->uninstallAlertBodyForAppWithDocumentsOrDataInCloud(), test.cloudBody)
            << test.bundleIdentifier;
        EXPECT_EQ(icon->uninstallAlertConfirmTitle(), test.confirm) << test.bundleIdentifier;
        // From here on the texts are the same for all four applications and do not depend on the
        // case.
        EXPECT_EQ(icon->uninstallAlertCancelTitle(), "Cancel") << test.bundleIdentifier;
        EXPECT_EQ(icon->uninstallAlertTitleNotAllowed(), "Cannot Delete App") << test.bundleIdentifier;
        EXPECT_EQ(icon->uninstallAlertBodyNotAllowed(), "This app cannot be deleted.")
            << test.bundleIdentifier;
    }
}

// The format comes from a bundle, so it may hold specifiers for which there is no argument. The
// first %@ becomes "Clock" and %% becomes a single percent sign, while %s, %d, %n, the later
// placeholders and the lone % at the end stay as written.
TEST(KSApplicationIconTests, AnApplicationsTextFillsOnlyItsOnePlaceholder) {
    const std::string bundle = writeBundle(
        "Clock",
        Value{{"BundleIdentifier", "com.orvane.clock"},
              {std::string(KSApplicationIcon::kUninstallIconOverrideStringsFileKey), "ClockUninstall"}},
        {{"ClockUninstall",
          Value{{"UNINSTALL_ICON_TITLE_REMOVE_WITH_NAME", "%@ %s %d %n %@ 100%% %1$@ %"}}}});
    useDevice({applicationProfile("com.orvane.clock", "Clock", WKApplicationType::System, bundle)});
    const auto icon = KSApplicationIcon::withApplication(registeredApplication("com.orvane.clock"));
    EXPECT_EQ(icon->uninstallAlertTitle(), "Clock %s %d %n %@ 100% %1$@ %");

    struct Case {
        const char* format;
        const char* expected;
    };
    // The same rules on the function itself. "50%% of %@" gives "50% of Ann", but in "%%@" the two
    // percent signs are taken as a pair, which leaves a plain @ and no placeholder. Empty text
    // stays empty.
    const Case cases[] = {
        {"%1$@ is here", "Ann is here"},
        {"no placeholder", "no placeholder"},
        {"50%% of %@", "50% of Ann"},
        {"%", "%"},
        {"%%@", "%@"},
        {"", ""},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(KSIconStringWithName(test.format, "Ann"), test.expected) << test.format;
    }
}

TEST(KSApplicationIconTests, DeletingAnIconWhoseUpdateDownloadsUninstallsTheApplication) {
    // The same identifier is both installed and downloading, which is how an update looks. Its
    // steps 0.3 and 0.6 are a second apart.
    useDevice({applicationProfile(kMaps, "Maps")}, {downloadProfile(kMaps, {0.3, 0.6})});
    const auto library = WKApplicationLibrary::sharedInstance();
    const auto icon = KSApplicationIcon::withApplication(registeredApplication(kMaps));
    const auto update = KSApplicationPlaceholder::withProxy(library->placeholderWithBundleIdentifier(kMaps),
                                                            placeholderEnvironment());
    icon->addIconDataSource(update);
    // One second brings the download to its first step. The checks after it make sure that the
    // placeholder, not the application, is now the icon's active source.
    RunLoop::advance(1);
    ASSERT_EQ(icon->activeDataSource(), update);
    EXPECT_EQ(icon->progressState(), KSIconProgressState::Loading);

    // The icon is marked as uninstalled before the uninstall is completed, and the run loop then
    // carries out what was started.
    icon->setUninstalled();
    icon->completeUninstall();
    RunLoop::runUntilIdle();

    // Both halves have to go: the download is cancelled and the installed application is removed,
    // even though only the placeholder was active.
    EXPECT_EQ(update->proxy()->installState(), WKApplicationPlaceholderInstallState::Cancelled);
    EXPECT_EQ(library->installedApplicationWithBundleIdentifier(kMaps), nullptr);
}

TEST(KSApplicationIconTests, DeletingAnIconUninstallsItsApplication) {
    const auto icon = mapsIcon();
    icon->setUninstalled();
    icon->completeUninstall();
    RunLoop::runUntilIdle();
    EXPECT_EQ(WKApplicationLibrary::sharedInstance()->installedApplicationWithBundleIdentifier(kMaps),
              nullptr);
}

TEST(KSApplicationIconTests, ACopyIsAnIconOfTheSameApplication) {
    const auto icon = mapsIcon();
    // The copy comes back as a general icon, so the cast also checks its type and gives null for
    // any other kind.
    const auto copy = std::dynamic_pointer_cast<KSApplicationIcon>(icon->copy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->application(), icon->application());
    EXPECT_TRUE(copy->isEqual(*icon));
}
