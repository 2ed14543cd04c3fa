#include "switcher/KSAppSwitcherSnapshotView.h"

#include "animations/KSZoomableCrossfadeView.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationTestApi.h"
#include "applications/KSSnapshotDataProviderContext.h"
#include "applications/KSStateSettings.h"
#include "applications/KSUIImageDataProvider.h"
#include "icons/tests/DeviceScreenTestSupport.h"
#include "scenes/KSDisplayItem.h"
#include "switcher/KSAppSwitcherSnapshotViewTestApi.h"
#include "switcher/KSSwitcherSnapshotImageView.h"
#include "testsupport/KSTestDevice.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKImage.h"
#include "graphics/TKColor.h"
#include "graphics/TKPixelBuffer.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKScreen.h"
#include "vistage/VGApplicationSnapshot.h"
#include "vistage/VGApplicationSnapshotManifest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using Context = KSAppSwitcherSnapshotView::Context;

std::shared_ptr<TKImage> anImage() {
    return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(std::make_shared<TKPixelBuffer>(20, 10), 1.0,
                                                                  TKImageOrientation::Up,
                                                                  TKImageAlphaInfo::PremultipliedFirst);
}

// A card without an application: it loads nothing by itself, so every image
// it shows is one handed to it.
std::shared_ptr<KSAppSwitcherSnapshotView> emptyCard() {
    auto view = KSAppSwitcherSnapshotView::appSwitcherSnapshotViewForDisplayItem(
        KSDisplayItem::homeScreenDisplayItem(), TKInterfaceOrientation::Portrait, true, false, nullptr);
    view->setFrame(Rect{0, 0, 200, 100});
    view->layoutIfNeeded();
    return view;
}

std::shared_ptr<Context> show(KSAppSwitcherSnapshotView& view) {
    auto context = std::make_shared<Context>();
    KSAppSwitcherSnapshotViewTestApi::crossfadeToNewSnapshotImage(view, anImage(), context);
    return context;
}

} // namespace

TEST(KSAppSwitcherSnapshotView, AnImageArrivingDuringACrossfadeWaitsAndOnlyTheNewestIsShown) {
    const auto view = emptyCard();
    view->prepareToBecomeVisibleIfNecessary();
    view->setCornerRadius(12);

    const auto first = show(*view);
    EXPECT_EQ(view->snapshotContext(), first);
    EXPECT_EQ(first->snapshotImageView->superview(), view->containerView());
    EXPECT_EQ(view->updateCrossfadeView(), nullptr) << "the first image fades in, over nothing";
    RunLoop::advance(KSAppSwitcherSnapshotView::kFadeInDuration * 2);

    const auto second = show(*view);
    const auto crossfade = view->updateCrossfadeView();
    ASSERT_NE(crossfade, nullptr);
    EXPECT_EQ(view->snapshotContext(), second);
    EXPECT_EQ(crossfade->superview(), view->containerView());
    EXPECT_EQ(crossfade->frame(), view->containerView()->bounds());
    EXPECT_EQ(first->snapshotImageView->superview(), crossfade->startView());
    EXPECT_EQ(second->snapshotImageView->superview(), crossfade->endView());
    EXPECT_EQ(second->snapshotImageView->cornerRadius(), 12);

    const auto third = show(*view);
    const auto fourth = show(*view);
    EXPECT_EQ(view->snapshotContext(), second) << "the running crossfade is not interrupted";

    // The crossfade ends, then the newest waiting image crossfades in.
    RunLoop::advance(KSAppSwitcherSnapshotView::kCrossfadeDuration + 0.05);
    EXPECT_EQ(crossfade->superview(), nullptr);
    EXPECT_EQ(view->snapshotContext(), fourth);
    ASSERT_NE(view->updateCrossfadeView(), nullptr);
    EXPECT_EQ(second->snapshotImageView->superview(), view->updateCrossfadeView()->startView());
    RunLoop::advance(KSAppSwitcherSnapshotView::kCrossfadeDuration + 0.05);

    EXPECT_EQ(view->updateCrossfadeView(), nullptr);
    EXPECT_EQ(view->snapshotContext(), fourth);
    EXPECT_EQ(fourth->snapshotImageView->superview(), view->containerView());
    EXPECT_EQ(fourth->snapshotImageView->frame(), view->containerView()->bounds());
    EXPECT_EQ(third->snapshotImageView->superview(), nullptr) << "never shown";
}

TEST(KSAppSwitcherSnapshotView, AnInvisibleCardSwapsImagesWithoutAnimation) {
    const auto view = emptyCard();
    show(*view);
    const auto second = show(*view);
    ASSERT_NE(view->updateCrossfadeView(), nullptr);
    RunLoop::advance(0.01);
    EXPECT_EQ(view->updateCrossfadeView(), nullptr);
    EXPECT_EQ(second->snapshotImageView->superview(), view->containerView());
    EXPECT_EQ(second->snapshotImageView->alpha(), 1);
}

TEST(KSAppSwitcherSnapshotView, ACornerRadiusChangeReachesTheImageShown) {
    const auto view = emptyCard();
    const auto context = show(*view);
    view->setCornerRadius(9);
    EXPECT_EQ(view->cornerRadius(), 9);
    EXPECT_EQ(context->snapshotImageView->cornerRadius(), 9);
    ASSERT_NE(view->backstopLayer(), nullptr);
    EXPECT_EQ(view->backstopLayer()->cornerRadius(), 9);
}

TEST(KSAppSwitcherSnapshotView, AWhiteBackstopStandsInForAMissingSnapshotAndTheWallpaperFollowsTheSnapshot) {
    const auto view = emptyCard();
    const auto& backstop = view->backstopLayer();
    ASSERT_NE(backstop, nullptr) << "a card without an application has no snapshot";
    EXPECT_EQ(view->layer()->sublayers().front(), backstop);
    ASSERT_NE(backstop->backgroundColor(), nullptr);
    EXPECT_TRUE(backstop->backgroundColor()->isEqual(*TKColor::whiteColor()));
    const double pixel = 1 / TKScreen::mainScreen()->scale();
    EXPECT_EQ(backstop->frame(), view->bounds().insetBy(pixel, pixel));
    EXPECT_EQ(view->wallpaperStyle(), KSWallpaperStyleHidden);

    const struct {
        std::int64_t backgroundStyle;
        KSWallpaperStyle wallpaperStyle;
    } cases[] = {{0, KSWallpaperStyleHidden}, {2, 9}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.backgroundStyle);
        const auto context = std::make_shared<Context>();
        context->snapshot = std::make_shared<VGApplicationSnapshot>("snapshot", "scene", Date());
        context->snapshot->setBackgroundStyle(testCase.backgroundStyle);
        KSAppSwitcherSnapshotViewTestApi::crossfadeToNewSnapshotImage(*view, anImage(), context);
        RunLoop::advance(1);
        EXPECT_EQ(view->backstopLayer(), nullptr);
        EXPECT_EQ(view->wallpaperStyle(), testCase.wallpaperStyle);
    }
}

TEST(KSAppSwitcherSnapshotView, TheImageTakesTheSnapshotsContentFrameInItsReferenceFrame) {
    const struct {
        const char* what;
        Rect contentFrame;
        Rect referenceFrame;
        Rect imageFrame;
    } cases[] = {
        {"placed by the content frame", {0, 20, 200, 80}, {10, 5, 320, 568}, {10, 25, 200, 80}},
        {"no content frame: the whole screen the container stands for", {}, {10, 5, 320, 568}, {}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        const auto view = emptyCard();
        const auto context = std::make_shared<Context>();
        context->snapshot = std::make_shared<VGApplicationSnapshot>("snapshot", "scene", Date());
        context->snapshot->setContentFrame(testCase.contentFrame);
        context->snapshotReferenceFrame = testCase.referenceFrame;
        KSAppSwitcherSnapshotViewTestApi::crossfadeToNewSnapshotImage(*view, anImage(), context);
        view->layoutIfNeeded();
        EXPECT_EQ(context->snapshotImageView->frame(),
                  testCase.imageFrame.isEmpty() ? view->containerView()->bounds() : testCase.imageFrame);
    }
}

namespace {

constexpr const char* kNotes = "com.example.notes";

// An installed application whose suspend snapshots the tests store, on a phone.
class KSAppSwitcherSnapshotViewWithApplicationTests : public ::testing::Test {
protected:
    void SetUp() override {
        useDevice(0, kScreenSize, 1);
        registry = KSTestDevice::install({KSTestDevice::application(kNotes)}, false);
        application = registry->applicationWithBundleIdentifier(kNotes);
        ASSERT_NE(application, nullptr);
        item = KSDisplayItem::displayItemWithTypeDisplayIdentifier(KSDisplayItemTypeApp, kNotes);
    }

    // Stores a suspend snapshot of the main scene taken in `orientation`, and
    // its smaller switcher copy when asked.
    // The snapshots stored before are gone.
    std::shared_ptr<VGApplicationSnapshot> storeSnapshot(std::int64_t orientation, bool downscaled) {
        const auto manifest = KSApplicationTestApi::snapshotManifest(*application);
        manifest->deleteSnapshotsForGroupIDPredicateBuilder(application->scenes().mainSceneID(), nullptr);
        auto snapshot = manifest->createSnapshotWithGroupID(application->scenes().mainSceneID());
        snapshot->setName(std::string(KSAppSwitcherSnapshotView::kSnapshotImageName));
        snapshot->setReferenceSize(application->defaultLaunchingSizeForScreen(*TKScreen::mainScreen()));
        snapshot->setFullScreen(true);
        snapshot->setInterfaceOrientation(orientation);
        const Size taken = orientation >= 3 ? Size{kScreenSize.height, kScreenSize.width} : kScreenSize;
        snapshot->setContentFrame(Rect{Point{}, taken});
        auto context = std::make_shared<KSSnapshotDataProviderContext>();
        context->setScale(1);
        context->setSceneID(application->scenes().mainSceneID());
        KSUIImageDataProvider provider(
            TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(
                std::make_shared<TKPixelBuffer>(static_cast<int>(taken.width), static_cast<int>(taken.height)), 1.0,
                TKImageOrientation::Up, TKImageAlphaInfo::None),
            context, 1);
        EXPECT_TRUE(manifest->saveSnapshotWithDataProvider(snapshot, provider));
        if (downscaled)
            application->snapshots().createDownscaledSnapshotFromFullSizeSnapshotForMainScene();
        RunLoop::runUntilIdle();
        // Let go from memory, as the pictures of an application used a while
        // ago are: the cards read their files.
        snapshot->purgeImage();
        if (const auto variant = snapshot->variantWithIdentifier(std::string(KSApplicationSnapshots::kDownscaledSnapshotVariantIdentifier)))
            variant->purgeImage();
        return snapshot;
    }

    std::shared_ptr<KSAppSwitcherSnapshotView> card(TKInterfaceOrientation orientation, bool preferDownscaled,
                                                    bool async) {
        auto view = KSAppSwitcherSnapshotView::appSwitcherSnapshotViewForDisplayItem(item, orientation,
                                                                                    preferDownscaled, async, queue);
        view->setFrame(Rect{Point{}, view->sizeThatFits(Size{})});
        view->layoutIfNeeded();
        return view;
    }

    static constexpr Size kScreenSize{375, 667};
    std::shared_ptr<KSApplicationController> registry;
    std::shared_ptr<KSApplication> application;
    std::shared_ptr<const KSDisplayItem> item;
    std::shared_ptr<DispatchQueue> queue = DispatchQueue::global(QualityOfService::UserInitiated);
};

} // namespace

TEST_F(KSAppSwitcherSnapshotViewWithApplicationTests, CardsShowTheSmallerCopyAndGoingIntoOneLoadsTheFullImage) {
    storeSnapshot(1, true);
    const struct {
        const char* what;
        bool preferDownscaled;
        bool intoThisCard;
        bool zoomsUp;
    } cases[] = {
        {"a smaller copy, going into this card", true, true, true},
        {"a smaller copy, going into another card", true, false, false},
        {"the full image already shows", false, true, false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        const auto view = card(TKInterfaceOrientation::Portrait, testCase.preferDownscaled, false);
        ASSERT_NE(view->snapshotContext(), nullptr);
        const auto& shown = view->snapshotContext()->snapshot;
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->variantID().has_value(), testCase.preferDownscaled);
        EXPECT_EQ(view->needsZoomUpImage(), testCase.preferDownscaled);
        EXPECT_EQ(shown->cachedImageForInterfaceOrientation(0), nullptr) << "the card keeps the only copy";

        const auto other = KSDisplayItem::displayItemWithTypeDisplayIdentifier(KSDisplayItemTypeApp, "com.other");
        view->viewDismissing(testCase.intoThisCard ? item : other, false, 0, nullptr);
        if (!testCase.zoomsUp) {
            EXPECT_EQ(view->zoomUpCrossfadeView(), nullptr);
            continue;
        }
        const auto& crossfade = view->zoomUpCrossfadeView();
        ASSERT_NE(crossfade, nullptr);
        ASSERT_NE(view->zoomUpSnapshotContext(), nullptr);
        EXPECT_EQ(view->zoomUpSnapshotContext()->snapshot->variantID(), std::nullopt) << "the full image";
        EXPECT_EQ(crossfade->superview(), view->containerView());
        EXPECT_EQ(view->snapshotContext()->snapshotImageView->superview(), crossfade->startView());
        EXPECT_EQ(view->zoomUpSnapshotContext()->snapshotImageView->superview(), crossfade->endView());
        EXPECT_TRUE(crossfade->isCrossfaded());
        RunLoop::advance(KSAppSwitcherSnapshotView::kZoomUpCrossfadeDuration + 0.05);
        EXPECT_EQ(crossfade->endView()->alpha(), 1);
        EXPECT_EQ(crossfade->startView()->alpha(), 0);
    }
}

TEST_F(KSAppSwitcherSnapshotViewWithApplicationTests, ASavedSnapshotReloadsTheCardOncePerSequenceNumber) {
    storeSnapshot(1, false);
    const auto view = card(TKInterfaceOrientation::Portrait, false, true);
    EXPECT_EQ(view->snapshotContext(), nullptr) << "the file is read on the queue";
    RunLoop::runUntilIdle();
    ASSERT_NE(view->snapshotContext(), nullptr);
    EXPECT_TRUE(view->hasLoadedImage());

    // The application announces its own changes, numbered.
    std::vector<std::int64_t> numbers;
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSApplicationSnapshotChangedNotification), application, nullptr,
        [&numbers](const Notification& notification) {
            numbers.push_back(
                notification.userInfo()[std::string(KSApplicationSnapshotChangedSequenceUserInfoKey)].integerValue());
        });
    auto shownAfter = [&](const std::function<void()>& change) {
        const auto before = view->snapshotContext();
        change();
        RunLoop::runUntilIdle();
        RunLoop::advance(1);
        return view->snapshotContext() != before;
    };
    EXPECT_TRUE(shownAfter([&] { application->snapshots().createDownscaledSnapshotFromFullSizeSnapshotForMainScene(); }));
    EXPECT_EQ(numbers, (std::vector<std::int64_t>{1}));
    NotificationCenter::defaultCenter()->removeObserver(token);

    const auto post = [&](Value userInfo) {
        NotificationCenter::defaultCenter()->post(std::string(KSApplicationSnapshotChangedNotification), application,
                                                  std::move(userInfo));
    };
    Value same(Value::Dictionary{});
    same.set(std::string(KSApplicationSnapshotChangedSequenceUserInfoKey), Value(std::int64_t{1}));
    EXPECT_FALSE(shownAfter([&] { post(same); })) << "the number it has seen";
    EXPECT_TRUE(shownAfter([&] { post(Value()); })) << "no number always reloads";
    EXPECT_FALSE(shownAfter([&] {
        NotificationCenter::defaultCenter()->post(std::string(KSApplicationSnapshotChangedNotification), nullptr,
                                                  Value());
    })) << "another sender's change";
}

TEST_F(KSAppSwitcherSnapshotViewWithApplicationTests, AnInvalidatedCardTakesNoImageFromTheQueue) {
    storeSnapshot(1, false);
    const auto view = card(TKInterfaceOrientation::Portrait, false, true);
    view->invalidate();
    RunLoop::runUntilIdle();
    EXPECT_EQ(view->snapshotContext(), nullptr);
    EXPECT_FALSE(view->hasLoadedImage());
}

TEST_F(KSAppSwitcherSnapshotViewWithApplicationTests, TheImagesStandAsTakenAndTheContainerTurnsThemIntoTheCard) {
    const struct {
        std::int64_t taken;
        TKInterfaceOrientation card;
        TKInterfaceOrientation transform;
        double angle;
    } cases[] = {
        {1, TKInterfaceOrientation::Portrait, TKInterfaceOrientation::Portrait, 0},
        {3, TKInterfaceOrientation::Portrait, TKInterfaceOrientation::LandscapeRight, std::numbers::pi / 2},
        // Half a turn apart: laid out in the card's own orientation.
        {3, TKInterfaceOrientation::LandscapeLeft, TKInterfaceOrientation::LandscapeLeft, 0},
        {1, TKInterfaceOrientation::LandscapeRight, TKInterfaceOrientation::Portrait, -std::numbers::pi / 2},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.taken);
        SCOPED_TRACE(TKInterfaceOrientationName(testCase.card));
        const auto snapshot = storeSnapshot(testCase.taken, false);
        const auto view = card(testCase.card, false, false);
        EXPECT_EQ(view->snapshotContext()->snapshot, snapshot);
        EXPECT_EQ(static_cast<std::int64_t>(view->_containerOrientation()), testCase.taken);
        EXPECT_EQ(KSAppSwitcherSnapshotViewTestApi::transformOrientation(*view), testCase.transform);
        const Size container = view->containerView()->bounds().size;
        EXPECT_EQ(container, testCase.taken >= 3 ? (Size{kScreenSize.height, kScreenSize.width}) : kScreenSize);
        const AffineTransform turn = view->containerView()->transform();
        EXPECT_NEAR(std::atan2(turn.b, turn.a), testCase.angle, 1e-9);
        EXPECT_EQ(view->containerView()->center(), (Point{view->bounds().midX(), view->bounds().midY()}));
    }
}

TEST_F(KSAppSwitcherSnapshotViewWithApplicationTests, ClassicAndTranslucentApplicationsShowTheirImagesTheirWay) {
    const struct {
        const char* what;
        std::int64_t classicMode;
        std::int64_t backgroundStyle;
        bool stretched;
        bool opaque;
        bool rounded;
        bool blackBackstop;
    } cases[] = {
        {"plain", 0, 0, false, true, true, false},
        {"classic: stretched into square black bars", 2, 0, true, true, false, true},
        {"translucent", 0, 2, false, false, true, false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        application->classic().setDefaultClassicModeOverride(testCase.classicMode);
        application->setObjectForStateSetting(Value(testCase.backgroundStyle), kKSStateSettingBackgroundStyle);
        EXPECT_EQ(application->isTranslucent(), !testCase.opaque);
        storeSnapshot(1, false);
        const auto view = KSAppSwitcherSnapshotView::appSwitcherSnapshotViewForDisplayItem(
            item, TKInterfaceOrientation::Portrait, false, false, queue);
        view->setCornerRadius(10);
        ASSERT_NE(view->snapshotContext(), nullptr) << "a snapshot of the size the application launches at";
        const auto& imageView = view->snapshotContext()->snapshotImageView;
        EXPECT_EQ(imageView->usesNonuniformScaling(), testCase.stretched);
        EXPECT_EQ(imageView->hasOpaqueContents(), testCase.opaque);
        EXPECT_EQ(imageView->cornerRadius(), testCase.rounded ? 10 : 0);
        EXPECT_EQ(view->backstopLayer() != nullptr, testCase.blackBackstop);
        if (testCase.blackBackstop) {
            EXPECT_TRUE(view->backstopLayer()->backgroundColor()->isEqual(*TKColor::blackColor()));
        }
    }
}
