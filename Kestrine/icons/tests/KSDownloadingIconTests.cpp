/*
 * Checks the icon shown for an application that is being downloaded, together with the placeholder
 * behind it. A test first describes the device with useDevice, then fetches the library's proxy
 * for a bundle identifier, wraps it in a KSApplicationPlaceholder and gives that to a
 * KSDownloadingIcon. Taps and cancellation go from the icon towards the proxy; progress, state and
 * images come back the other way. Much of that travels through the run loop, so a step is usually
 * followed by RunLoop::runUntilIdle or RunLoop::advance before its result is read. Images are
 * fetched by format: a first fetch gives null and starts the drawing, and a notification naming
 * the format follows once the image is stored.
 */
#include "icons/KSDownloadingIcon.h"

#include "ApplicationTestSupport.h"
#include "IconTestSupport.h"
#include "applications/KSApplicationPlaceholder.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SystemNotificationCenter.h"
#include "graphics/TKBezierPath.h"
#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "icons/KSApplicationIcon.h"
#include "icons/KSDownloadingIconTestApi.h"
#include "icons/KSIconImageFormat.h"
#include "icons/KSLeafIconDataSource.h"
#include "welkin/WKAppLibraryLogger.h"
#include "welkin/WKApplicationLibrary.h"
#include "welkin/WKApplicationPlaceholder.h"

#include <gtest/gtest.h>

#include <vector>

using namespace icontest;

namespace {

constexpr const char* kLexicon = "com.example.lexicon";

// The bundle identifier must belong to a downloadProfile already passed to useDevice, as the proxy
// is looked up in the library here. Every call asks for its environment separately; a test that
// needs two placeholders to share one builds them by hand.
std::shared_ptr<KSApplicationPlaceholder> download(const std::string& bundleIdentifier) {
    return KSApplicationPlaceholder::withProxy(
        WKApplicationLibrary::sharedInstance()->placeholderWithBundleIdentifier(bundleIdentifier),
        placeholderEnvironment());
}

} // namespace

TEST(KSDownloadingIconTests, ItsLeafIdentifierNeverEqualsTheApplicationIcons) {
    // The installed application and the download carry the same bundle identifier, so only the
    // prefix on the leaf identifier keeps their icons apart.
    useDevice({applicationProfile("x.y", "XY")}, {downloadProfile("x.y", {0.5})});
    const auto icon = KSDownloadingIcon::withApplicationPlaceholder(download("x.y"));
    EXPECT_EQ(icon->leafIdentifier(), "com.orvane.downloadingicon-x.y");
    EXPECT_EQ(icon->applicationBundleID(), "x.y");
    EXPECT_FALSE(icon->isEqual(*KSApplicationIcon::withApplication(registeredApplication("x.y"))));
    EXPECT_TRUE(icon->isDownloadingIcon());
    // The download profile is given no display name, and the bundle identifier stands in for it.
    EXPECT_EQ(icon->realDisplayName(), "x.y");
    const std::string description = icon->description();
    // The expected ending is 27 characters long, counting the space at each end. A description
    // shorter than that would make substr throw, since the unsigned subtraction wraps round.
    EXPECT_EQ(description.substr(description.size() - 27), " Associated bundle ID: x.y ");
}

TEST(KSDownloadingIconTests, ANewPlaceholderTakesOverAndRedrawsTheHomeScreenImage) {
    useDevice({}, {downloadProfile(kLexicon, {0.5}), downloadProfile("com.example.tidepool", {0.5})});
    const auto first = download(kLexicon);
    const auto icon = KSDownloadingIcon::withApplicationPlaceholder(first);
    // The drawing happens in the background, so without this turn of the run loop the icon would
    // have no image of the placeholder's to cache.
    RunLoop::runUntilIdle();
    const auto image = icon->getCachedIconImage(2);
    ASSERT_NE(image, nullptr) << "the placeholder's image is drawn";
    EXPECT_EQ(image, first->fetchIconImageWithFormat(2));
    auto observer = std::make_shared<RecordingIconObserver>();
    icon->addObserver(observer);

    // Setting the placeholder the icon already has must change nothing: no update reaches the
    // observer and the cached image stays the same object.
    icon->setApplicationPlaceholder(first);
    EXPECT_EQ(observer->imageUpdates, 0);
    EXPECT_EQ(icon->getCachedIconImage(2), image);

    const auto second = download("com.example.tidepool");
    // The run loop does not turn between this call and the checks below, so the new data source,
    // the single image update and a replacement image must all be in place when the setter
    // returns.
    icon->setApplicationPlaceholder(second);
    EXPECT_EQ(icon->activeDataSource(), second);
    EXPECT_EQ(icon->appPlaceholder(), second);
    EXPECT_EQ(observer->imageUpdates, 1);
    ASSERT_NE(icon->getCachedIconImage(2), nullptr);
    EXPECT_NE(icon->getCachedIconImage(2), image);
    EXPECT_EQ(icon->homescreenIconImage()->size(), KSIconImageSizeForFormat(2));
}

TEST(KSDownloadingIconTests, ItFollowsTheDownload) {
    useDevice({}, {downloadProfile(kLexicon, {0.25, 0.5})});
    const auto icon = KSDownloadingIcon::withApplicationPlaceholder(download(kLexicon));
    EXPECT_EQ(icon->progressState(), KSIconProgressState::Waiting) << "nothing is loaded yet";
    auto observer = std::make_shared<RecordingIconObserver>();
    icon->addObserver(observer);
    // One second brings the download to the first figure in its profile, 0.25; the 0.5 after it is
    // not reached yet.
    RunLoop::advance(1);
    EXPECT_EQ(icon->progressState(), KSIconProgressState::Loading);
    EXPECT_DOUBLE_EQ(icon->progressPercent(), 0.25);
    // A lower bound, because the number of accessory updates sent on the way to 0.25 is not part
    // of what is checked.
    EXPECT_GE(observer->accessoryUpdates, 1);
    EXPECT_TRUE(icon->isUninstallSupported()) << "a download that can be cancelled";
    EXPECT_TRUE(icon->launchEnabled()) << "a tap acts on the download";
}

// The label says how the download stands; an alert names the application.
TEST(KSDownloadingIconTests, ItsLabelSaysHowTheDownloadStands) {
    useDevice({}, {downloadProfile(kLexicon, {0.25, 1})});
    const auto placeholder = download(kLexicon);
    const auto icon = KSDownloadingIcon::withApplicationPlaceholder(placeholder);
    // The display name is optional. An empty string in place of a missing one makes the comparison
    // fail with a readable value.
    const auto label = [&] { return icon->displayNameForLocation(KSIconLocation::HomeScreen).value_or(""); };
    EXPECT_EQ(label(), "Waiting…") << "nothing is loaded yet";
    EXPECT_EQ(icon->displayNameForLocation(KSIconLocation::AlertText), kLexicon);
    EXPECT_FALSE(icon->canEllipsizeLabel()) << "only a failed download's name is cut short";

    RunLoop::advance(1);
    EXPECT_EQ(label(), "Loading…");
    placeholder->pause();
    // The label follows the paused state only after the run loop has delivered it.
    RunLoop::runUntilIdle();
    EXPECT_EQ(label(), "Paused");
    EXPECT_EQ(icon->displayNameForLocation(KSIconLocation::AlertText), kLexicon);

    placeholder->resume();
    // Installing is a phase passed through on the way to completion, so the loop moves in half
    // seconds and stops as soon as it sees it. Four steps cover at most two seconds; if the phase
    // never comes, the assertion below fails and the loop does not hang.
    for (int step = 0; step < 4 && placeholder->proxy()->installPhase() != WKApplicationPlaceholderInstallPhase::Installing;
         ++step) {
        RunLoop::advance(0.5);
    }
    ASSERT_EQ(placeholder->proxy()->installPhase(), WKApplicationPlaceholderInstallPhase::Installing);
    EXPECT_EQ(label(), "Installing…");
}

// A tap pauses a download under way and prioritizes one that waits or is
// paused, which the library takes as going on.
TEST(KSDownloadingIconTests, ATapPausesADownloadUnderWayAndLetsAPausedOneGoOn) {
    useDevice({}, {downloadProfile(kLexicon, {0.25, 0.5, 1})});
    const auto placeholder = download(kLexicon);
    const auto icon = KSDownloadingIcon::withApplicationPlaceholder(placeholder);
    // Reading the state turns the run loop first, so the effect of the tap just made has arrived
    // before the proxy is asked.
    const auto state = [&] {
        RunLoop::runUntilIdle();
        return placeholder->proxy()->installState();
    };
    icon->launchFromLocationContext(KSIconLocation::HomeScreen, nullptr);
    EXPECT_NE(state(), WKApplicationPlaceholderInstallState::Paused) << "nothing loaded: not paused";

    RunLoop::advance(1);
    // After one second the download stands at 0.25 and is under way, which is what makes this tap
    // pause where the earlier one did not. The next tap, made while paused, takes the other branch
    // again.
    icon->launchFromLocationContext(KSIconLocation::HomeScreen, nullptr);
    EXPECT_EQ(state(), WKApplicationPlaceholderInstallState::Paused);
    icon->launchFromLocationContext(KSIconLocation::HomeScreen, nullptr);
    EXPECT_NE(state(), WKApplicationPlaceholderInstallState::Paused);
}

TEST(KSDownloadingIconTests, CompletingAnUninstallActsOnlyForTheUsersDeletion) {
    useDevice({applicationProfile(kLexicon, "Lexicon")}, {downloadProfile(kLexicon, {0.5})});
    const auto library = WKApplicationLibrary::sharedInstance();
    const auto icon = KSDownloadingIcon::withApplicationPlaceholder(download(kLexicon));
    // Being marked uninstalled is not enough: without the user's flag, completeUninstall() must
    // leave the installed application alone.
    icon->setUninstalled();
    icon->completeUninstall();
    RunLoop::runUntilIdle();
    EXPECT_NE(library->installedApplicationWithBundleIdentifier(kLexicon), nullptr);

    // The flag is set before completeUninstall(), which acts on it. Cancelling ends the download
    // itself, while completing the uninstall removes the application installed under the same
    // bundle identifier.
    icon->setUninstalledByUser(true);
    icon->cancelDownload();
    icon->completeUninstall();
    RunLoop::runUntilIdle();
    EXPECT_EQ(icon->appPlaceholder()->proxy()->installState(),
              WKApplicationPlaceholderInstallState::Cancelled);
    EXPECT_EQ(library->installedApplicationWithBundleIdentifier(kLexicon), nullptr)
        << "the application the download had installed goes too";
    EXPECT_EQ(icon->uninstallAlertBody(), "Deleting this app will also delete its data.");

    // A copy takes over both deletion flags and refers to the same placeholder object, not to a
    // second one for the same download.
    const auto copy = std::dynamic_pointer_cast<KSDownloadingIcon>(icon->copy());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->uninstalledByUser());
    EXPECT_TRUE(copy->isUninstalled());
    EXPECT_EQ(copy->appPlaceholder(), icon->appPlaceholder());
}

TEST(KSDownloadingIconTests, TheDarkenedImageKeepsTransparentCornersTransparent) {
    EXPECT_EQ(KSDownloadingIconTestApi::darkenedIconImageForImage(nullptr), nullptr);
    // Twenty points at scale 2 make a bitmap of 40 by 40 pixels, so pixel (20, 20) used below lies
    // at the centre. The context is not opaque, which leaves the area outside the rounded corners
    // transparent.
    auto context = TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(
        {20, 20}, 2, TKBitmapColorModel::RGB, false);
    // The path's fill() takes no context and draws into the current one, so this context has to be
    // pushed before it and popped after.
    TKGraphicsPushContext(context);
    context->setFillColor(TKColor(1, 0.2, 0.2, 1));
    TKBezierPath::bezierPathWithRoundedRectCornerRadius(Rect::make(0, 0, 20, 20), 6)->fill();
    TKGraphicsPopContext();
    const auto darkened = KSDownloadingIconTestApi::darkenedIconImageForImage(context->makeImage());
    ASSERT_NE(darkened, nullptr);
    EXPECT_EQ(darkened->scale(), 2);
    // With a radius of 6 points, or 12 pixels, the corner pixel lies outside the arc and must not
    // pick up any of the black.
    EXPECT_EQ(darkened->pixelBuffer()->pixelAt(0, 0).alpha, 0);
    // Black at half strength over the opaque colour halves it.
    EXPECT_EQ(darkened->pixelBuffer()->pixelAt(20, 20), (TKPixel{127, 25, 25, 255}));

    useDevice({}, {downloadProfile(kLexicon, {0.5})});
    const auto cell = KSDownloadingIcon::withApplicationPlaceholder(download(kLexicon))->gridCellImage();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->pixelBuffer()->pixelAt(0, 0).alpha, 0);
    // Halfway along the top edge the shape has no rounding, so a few rows down it must be fully
    // opaque.
    EXPECT_EQ(cell->pixelBuffer()->pixelAt(cell->pixelWidth() / 2, 4).alpha, 255);
}

namespace {

// The image announcements of one placeholder, as the formats they name.
struct GeneratedImages {
    // Listens on two channels: the in-process notification, limited to this placeholder, and the
    // system-wide one. It must exist before the fetch that starts a drawing, or the announcement
    // may be missed.
    explicit GeneratedImages(const std::shared_ptr<KSApplicationPlaceholder>& placeholder)
        : token(NotificationCenter::defaultCenter()->addObserverForName(
              std::string(KSLeafIconDataSourceDidGenerateImageNotification), placeholder, nullptr,
              [this](const Notification& notification) {
                  // An announcement without a format is recorded as -1, so it still shows up in
                  // the comparison.
                  formats.push_back(
                      notification.userInfo()[KSLeafIconDataSourceDidGenerateImageFormatKey].integerValue(
                          -1));
              })),
          available(SystemNotificationCenter::sharedInstance()->registerCheck(
              "com.orvane.kestrine.iconImageAvailable")) {
        // This first check is discarded, so that announcedSystemWide() answers for what is posted
        // after construction.
        SystemNotificationCenter::sharedInstance()->check(available);
    }
    // The observer's block holds a bare pointer to this object and must be removed before
    // `formats` goes away.
    ~GeneratedImages() {
        NotificationCenter::defaultCenter()->removeObserver(token);
        SystemNotificationCenter::sharedInstance()->cancel(available);
    }
    bool announcedSystemWide() { return SystemNotificationCenter::sharedInstance()->check(available); }

    std::shared_ptr<Object> token;
    int available;
    std::vector<std::int64_t> formats;
};

} // namespace

// Icon images are drawn on the one queue all placeholders share and stored
// when they come back; each is announced with its format.
TEST(KSDownloadingIconTests, APlaceholdersIconImageIsDrawnInTheBackgroundAndAnnouncedWithItsFormat) {
    useDevice({}, {downloadProfile(kLexicon, {0.5}), downloadProfile("com.example.tidepool", {0.5})});
    const auto placeholder = download(kLexicon);
    GeneratedImages generated(placeholder);
    EXPECT_EQ(placeholder->environment()->imageQueue()->label(),
              "com.orvane.kestrine.downloadingicons.imagegeneration");

    EXPECT_EQ(placeholder->fetchIconImageWithFormat(2), nullptr) << "not drawn yet";
    // Nothing may be announced while the fetch is still on the stack; the format appears only
    // after the run loop has turned.
    EXPECT_TRUE(generated.formats.empty());
    RunLoop::runUntilIdle();
    EXPECT_EQ(generated.formats, (std::vector<std::int64_t>{2}));
    EXPECT_TRUE(generated.announcedSystemWide());
    const auto image = placeholder->fetchIconImageWithFormat(2);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), KSIconImageSizeForFormat(2));
    EXPECT_EQ(placeholder->fetchIconImageWithFormat(2), image) << "kept once stored";
    // Gives a needless second drawing the chance to finish and be counted; without this turn the
    // check below would prove little.
    RunLoop::runUntilIdle();
    EXPECT_EQ(generated.formats.size(), 1u) << "a stored image is not drawn again";

    // Its information changed: the home screen's image is drawn again.
    placeholder->placeholderDidChangeSignificantly(placeholder->proxy());
    RunLoop::runUntilIdle();
    EXPECT_EQ(generated.formats, (std::vector<std::int64_t>{2, 2}));
    ASSERT_NE(placeholder->fetchIconImageWithFormat(2), nullptr);
    // The earlier image is still held, so a different pointer means a newly stored image.
    EXPECT_NE(placeholder->fetchIconImageWithFormat(2), image);
    const auto entries = WKAppLibraryLogger::sharedInstance()->entries();
    // back() may not be called on an empty list, hence the assertion. The reload must be the
    // latest entry logged.
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back().bundleID, kLexicon);
    EXPECT_EQ(entries.back().description, "Reloading icon image.");
}

TEST(KSDownloadingIconTests, AnInvalidatedPlaceholderDropsTheImageInFlightAndDrawsNoMore) {
    useDevice({}, {downloadProfile(kLexicon, {0.5})});
    const auto placeholder = download(kLexicon);
    GeneratedImages generated(placeholder);
    EXPECT_EQ(placeholder->fetchIconImageWithFormat(2), nullptr);
    // The drawing for format 2 has been requested but not delivered, as the run loop has not
    // turned since the fetch.
    placeholder->invalidate();
    RunLoop::runUntilIdle();
    EXPECT_EQ(placeholder->fetchIconImageWithFormat(2), nullptr) << "the image in flight is dropped";
    // A format not asked for before: after invalidation the fetch must not start a drawing either,
    // which the second run to idle would reveal.
    EXPECT_EQ(placeholder->fetchIconImageWithFormat(1), nullptr);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(generated.formats.empty());
    EXPECT_FALSE(generated.announcedSystemWide());
}

// Until its own image is drawn, a downloading icon shows the generic icon,
// drawn once for every placeholder in the home screen's format.
TEST(KSDownloadingIconTests, UntilItsImageIsDrawnTheIconShowsTheGenericIcon) {
    useDevice({}, {downloadProfile(kLexicon, {0.5}), downloadProfile("com.example.tidepool", {0.5})});
    // Both made by one controller: they share its environment.
    const auto environment = placeholderEnvironment();
    const auto library = WKApplicationLibrary::sharedInstance();
    const auto first = KSDownloadingIcon::withApplicationPlaceholder(
        KSApplicationPlaceholder::withProxy(library->placeholderWithBundleIdentifier(kLexicon), environment));
    const auto second = KSDownloadingIcon::withApplicationPlaceholder(KSApplicationPlaceholder::withProxy(
        library->placeholderWithBundleIdentifier("com.example.tidepool"), environment));
    // No run loop turn precedes this, so the generic image has to be available synchronously,
    // unlike the placeholder's own.
    const auto generic = first->appPlaceholder()->iconDefaultImageWithFormat(*first, 2);
    ASSERT_NE(generic, nullptr);
    EXPECT_EQ(generic->size(), KSIconImageSizeForFormat(2));
    // The same object must come back for the other placeholder, not just an equal picture.
    EXPECT_EQ(second->appPlaceholder()->iconDefaultImageWithFormat(*second, 2), generic);
    EXPECT_NE(first->appPlaceholder()->iconDefaultImageWithFormat(*first, 0), nullptr);
    EXPECT_EQ(first->homescreenIconImage(), generic) << "its own image is not drawn yet";

    RunLoop::runUntilIdle();
    ASSERT_NE(first->homescreenIconImage(), nullptr);
    EXPECT_NE(first->homescreenIconImage(), generic);
    // The icon's cache and the placeholder's store end up with one object: the icon does not draw
    // its own copy.
    EXPECT_EQ(first->getCachedIconImage(2), first->appPlaceholder()->fetchIconImageWithFormat(2))
        << "the icon takes the image when it is announced";
}
