/*
 * Checks the zoom view built from an application's snapshot: which way up the picture and its fake
 * status bar lie, when a bar is drawn at all, and in what style. Most tests make a snapshot from a
 * blank PNG the size of the screen, pass it to the zoom view factory through the fixture's helper,
 * then search the resulting view tree for the bar. Before each test the fixture installs two
 * applications and a 375 by 667 phone screen, and the expected sizes follow from that screen. The
 * last test calls the geometry helpers directly, with no view.
 */
#include "animations/KSUIControllerAnimations.h"
#include "animations/KSUIControllerAnimationsTestApi.h"
#include "animations/KSZoomView.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSShellServices.h"
#include "core/KSCommonInitialize.h"
#include "homescreen/KSUIController.h"
#include "scenes/KSAppViewStatusBarDescriptor.h"
#include "statusbar/KSFakeStatusBarView.h"
#include "testsupport/KSTestDevice.h"
#include "vistage/VGApplicationSnapshot.h"
#include "vistage/VGMutableStatusBarSettings.h"

#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelSurface.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKStatusBarStyleRequest.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

const std::string kNotes = "com.example.notes";
// Differs from Notes in two ways set up below: it reports SDK 6.0 and declares no launch
// storyboard. The legacy bar cases depend on it.
const std::string kOld = "com.example.old";

// Builds a snapshot that covers the main screen exactly, so the screen must be set before this is
// called. The orientation is the enum's underlying value. Content type 0 is used for a real
// snapshot and 1 for a generated image, which decides whose status bar settings count.
std::shared_ptr<VGApplicationSnapshot> snapshotOfScreen(std::int64_t orientation, std::int64_t contentType = 0,
                                                        std::int64_t style = 0, bool hidden = false,
                                                        bool holdsStatusBar = false) {
    const Size size = TKScreen::mainScreen()->bounds().size;
    const auto surface = TKPixelSurface::surfaceWithPixelSize(static_cast<int>(size.width), static_cast<int>(size.height));
    // The path is the same for each call, so snapshots that live side by side in a case table
    // share one file. That works because nothing is drawn on the surface and the screen size stays
    // the same, so the picture written is the same too.
    const std::string path = FileManager::temporaryDirectory() + "/snapshot.png";
    FileManager::writeAtomically(path, *TKImage::imageWithPixelSurfaceScaleOpaque(*surface, 1, true)->pngData());
    auto snapshot = std::make_shared<VGApplicationSnapshot>("snapshot", "group", Date());
    snapshot->_setImage(path, 1, true);
    // The factory holds this against the snapshot size it is given and throws when they differ, so
    // it has to be the size that the fixture's helper passes, the main screen's.
    snapshot->setReferenceSize(size);
    snapshot->setContentFrame(Rect{{0, 0}, size});
    snapshot->setInterfaceOrientation(orientation);
    snapshot->setContentType(contentType);
    auto settings = std::make_shared<VGMutableStatusBarSettings>();
    settings->setStyle(style);
    settings->setHidden(hidden);
    snapshot->setStatusBarSettings(settings);
    // When true the picture already contains a bar, and the zoom view adds no fake one on top.
    snapshot->setHoldsStatusBar(holdsStatusBar);
    return snapshot;
}

// The fake status bar of a zoom view, inside its transformed container; null when it has none.
std::shared_ptr<KSFakeStatusBarView> fakeStatusBar(const std::shared_ptr<TKView>& zoomView) {
    for (const auto& subview : zoomView->subviews()) {
        // Only the first child of each direct subview is looked at, so a bar nested deeper or
        // placed second would count as missing. The emptiness check keeps the index below within
        // range.
        if (!subview->subviews().empty()) {
            if (auto bar = std::dynamic_pointer_cast<KSFakeStatusBarView>(subview->subviews()[0])) {
                return bar;
            }
        }
    }
    return nullptr;
}

class KSUIControllerZoomViewTests : public ::testing::Test {
protected:
    // The profiles are edited before they are installed, and the screen is set before any test
    // body runs, because snapshots and zoom views both read their size from the main screen.
    void SetUp() override {
        using KSTestDevice::application;
        ApplicationProfile old = application(kOld);
        old.sdkVersion = "6.0";
        // Notes is drawn for the screen (it has a launch interface), so it runs in no compatibility mode.
        ApplicationProfile notes = application(kNotes);
        notes.infoDictionary.set("TKLaunchStoryboardName", Value("Launch"));
        KSTestDevice::install({notes, old}, false);
        TKScreen::setMainScreen(TKScreen::withSizeScaleIdiom(Size{375, 667}, 2, TKUserInterfaceIdiom::Phone));
        KSCommonInitialize();
    }

    // Looks the application up among the installed ones, so only the two identifiers given to
    // SetUp are of use here.
    static std::shared_ptr<KSApplication> app(const std::string& bundleIdentifier) {
        return KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
            bundleIdentifier);
    }

    // The default screen is evaluated at each call, so it is the one SetUp put in place. The
    // snapshot size passed on is the main screen's even when another screen is given, which lets a
    // test change the screen without tripping the size check.
    static std::shared_ptr<KSZoomView>
    zoomView(const std::shared_ptr<VGApplicationSnapshot>& snapshot, TKInterfaceOrientation orientation,
             const std::string& bundleIdentifier = kNotes,
             const std::shared_ptr<const KSAppViewStatusBarDescriptor>& descriptor = nullptr,
             std::shared_ptr<TKScreen> screen = TKScreen::mainScreen()) {
        return KSUIControllerAnimations::zoomViewForApplicationScreenInterfaceOrientationSnapshotSnapshotSizeStatusBarDescriptorDecodeImage(
            app(bundleIdentifier), screen, orientation, snapshot, TKScreen::mainScreen()->bounds().size, descriptor,
            false);
    }
};

} // namespace

// The requested orientation wins when it is of the same class as the snapshot's, portrait or
// landscape; otherwise the snapshot's own is kept. LandscapeLeft asked of a LandscapeRight picture
// gives LandscapeLeft, while Portrait asked of the same picture leaves it LandscapeRight.
TEST_F(KSUIControllerZoomViewTests, ASnapshotOfTheOtherOrientationClassShowsAsItWasTaken) {
    using O = TKInterfaceOrientation;
    const Size size = TKScreen::mainScreen()->bounds().size;
    const double bar = 20;
    struct Case {
        O requested;
        O snapshot;
        O shown;
        // Where the bar should lie on the unrotated screen. Only its midpoint is compared below.
        Rect statusBarFrame;
    };
    // With a 375 by 667 screen, the upside-down bar starts at y 647 and its midpoint is (187.5,
    // 657). The LandscapeRight bar is a strip 20 wide from x 355, with its midpoint at (365,
    // 333.5).
    const std::vector<Case> cases = {
        {O::Portrait, O::Portrait, O::Portrait, Rect::make(0, 0, size.width, bar)},
        {O::PortraitUpsideDown, O::Portrait, O::PortraitUpsideDown, Rect::make(0, size.height - bar, size.width, bar)},
        {O::Portrait, O::LandscapeRight, O::LandscapeRight, Rect::make(size.width - bar, 0, bar, size.height)},
        {O::LandscapeLeft, O::Portrait, O::Portrait, Rect::make(0, 0, size.width, bar)},
        {O::LandscapeLeft, O::LandscapeRight, O::LandscapeLeft, Rect::make(0, 0, bar, size.height)},
    };
    for (const Case& test : cases) {
        // Puts the requested orientation in the tens and the snapshot's in the units, so a failure
        // names the pair.
        SCOPED_TRACE(static_cast<int>(test.requested) * 10 + static_cast<int>(test.snapshot));
        const auto view = zoomView(snapshotOfScreen(static_cast<std::int64_t>(test.snapshot)), test.requested);
        const auto statusBar = fakeStatusBar(view);
        // Stops the test here, since the checks that follow dereference the bar.
        ASSERT_NE(statusBar, nullptr);
        EXPECT_EQ(statusBar->orientation(), test.shown);
        // The bar lies upright in its container, which turns it onto its edge.
        EXPECT_EQ(statusBar->bounds().size, (Size{TKInterfaceOrientationIsLandscape(test.shown) ? size.height : size.width, bar}));
        // The container carries the rotation, and turning a view about its centre leaves the
        // centre in place, so this locates the bar without undoing the transform.
        EXPECT_EQ(statusBar->superview()->center(), (Point{test.statusBarFrame.midX(), test.statusBarFrame.midY()}));
    }
}

// Any one of four things removes the bar: hidden settings, a descriptor that forces it hidden, a
// screen other than the main one, or a picture that holds its own bar. When a bar is drawn, its
// style comes from the snapshot and is then altered by a breadcrumb or by an old application.
TEST_F(KSUIControllerZoomViewTests, TheFakeStatusBarFollowsTheSnapshotTheApplicationAndTheDescriptor) {
    const auto forcedHidden = KSAppViewStatusBarDescriptor::statusBarDescriptorWithForceHidden(true);
    const auto breadcrumb = std::make_shared<const KSAppViewStatusBarDescriptor>(false, "Mail", "");
    const auto otherScreen = TKScreen::withSizeScaleIdiom(Size{800, 480}, 1, TKUserInterfaceIdiom::Phone);
    struct Case {
        const char* name;
        std::shared_ptr<VGApplicationSnapshot> snapshot;
        std::string application;
        std::shared_ptr<const KSAppViewStatusBarDescriptor> descriptor;
        bool onOtherScreen;
        bool hasBar;
        // Compared only when a bar is found, so the value in a row without one has no effect.
        std::int64_t style;
        // Follows the opacity of the bar under the breadcrumb, not the final style: styles 1 and 2
        // both become 2001 with a breadcrumb, yet only the row that began as 2 expects true.
        // Without a fake bar it stays false, even for style 2.
        bool groupOpacity;
    };
    // The breadcrumb rows fix the mapping 0 to 2000, 1 to 2001 and 2 to 2001, while 4 stays 4. The
    // old application turns style 0 into 1 and makes the bar opaque.
    const std::vector<Case> cases = {
        {"translucent style", snapshotOfScreen(1, 0, 0), kNotes, nullptr, false, true, 0, false},
        {"opaque style", snapshotOfScreen(1, 0, 2), kNotes, nullptr, false, true, 2, true},
        {"hidden bar", snapshotOfScreen(1, 0, 0, true), kNotes, nullptr, false, false, 0, false},
        {"forced hidden", snapshotOfScreen(1), kNotes, forcedHidden, false, false, 0, false},
        {"breadcrumb over style 0", snapshotOfScreen(1, 0, 0), kNotes, breadcrumb, false, true, 2000, false},
        {"breadcrumb over style 1", snapshotOfScreen(1, 0, 1), kNotes, breadcrumb, false, true, 2001, false},
        {"breadcrumb over style 2", snapshotOfScreen(1, 0, 2), kNotes, breadcrumb, false, true, 2001, true},
        {"breadcrumb over style 4", snapshotOfScreen(1, 0, 4), kNotes, breadcrumb, false, true, 4, false},
        {"legacy bar", snapshotOfScreen(1, 0, 0), kOld, nullptr, false, true, 1, true},
        {"another screen", snapshotOfScreen(1), kNotes, nullptr, true, false, 0, false},
        {"a picture with its own bar", snapshotOfScreen(1, 0, 2, false, true), kNotes, nullptr, false, false, 2,
         false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto view = zoomView(test.snapshot, TKInterfaceOrientation::Portrait, test.application, test.descriptor,
                                   test.onOtherScreen ? otherScreen : TKScreen::mainScreen());
        const auto statusBar = fakeStatusBar(view);
        EXPECT_EQ(statusBar != nullptr, test.hasBar);
        EXPECT_EQ(view->layer()->allowsGroupOpacity(), test.groupOpacity);
        if (statusBar) {
            EXPECT_EQ(statusBar->styleRequest()->style(), test.style);
            EXPECT_FALSE(statusBar->persistentAnimationsEnabled());
            EXPECT_TRUE(statusBar->showsForegroundView()) << "it draws the bar's items";
            // Without a descriptor the title must be empty, so a breadcrumb can't appear unasked.
            EXPECT_EQ(statusBar->overrideBreadcrumbTitle(), test.descriptor ? test.descriptor->breadcrumbTitle() : "");
        }
    }
    // A legacy bar sits on black where the bar is.
    const auto legacy = zoomView(snapshotOfScreen(1), TKInterfaceOrientation::Portrait, kOld);
    // Holds the list in one variable so that both iterators, and the end compared against later,
    // belong to the same container.
    const auto subviews = legacy->subviews();
    const auto black = std::find_if(subviews.begin(), subviews.end(), [](const auto& subview) {
        // A view may have no background colour, so the pointer is tested before the comparison.
        return subview->backgroundColor() && subview->backgroundColor()->isEqual(*TKColor::blackColor());
    });
    ASSERT_NE(black, subviews.end());
    EXPECT_EQ((*black)->frame().size.height, 20);
}

TEST_F(KSUIControllerZoomViewTests, GeneratedImagesShowTheApplicationsDefaultStatusBar) {
    // Set to 2 so that it differs from the style 1 carried by both snapshots below; the result
    // then shows which source was used.
    KSApplication::setDefaultValueForKeyBundleIdentifier(Value(2), std::string(KSDefaultStatusBarStyleKey), kNotes);
    // A real snapshot keeps its own bar; a generated image gets the application's.
    EXPECT_EQ(KSUIControllerAnimationsTestApi::effectiveStatusBarSettingsForSnapshotApplication(
                  snapshotOfScreen(1, 0, 1), app(kNotes))
                  ->style(),
              1);
    // The snapshot says style 1 and hidden, and content type 1 marks it as generated. Both of its
    // values are passed over: the style becomes the default 2, and the bar is visible because no
    // hidden default is set yet.
    const auto generated = KSUIControllerAnimationsTestApi::effectiveStatusBarSettingsForSnapshotApplication(
        snapshotOfScreen(1, 1, 1, true), app(kNotes));
    EXPECT_EQ(generated->style(), 2);
    EXPECT_FALSE(generated->isHidden());

    // Now the application's default hides the bar, although the snapshot itself asks for a visible
    // one, and the zoom view must come out without any.
    KSApplication::setDefaultValueForKeyBundleIdentifier(Value(true), std::string(KSDefaultStatusBarHiddenKey), kNotes);
    const auto view = zoomView(snapshotOfScreen(1, 1), TKInterfaceOrientation::Portrait);
    EXPECT_EQ(fakeStatusBar(view), nullptr);
}

TEST_F(KSUIControllerZoomViewTests, WithoutASnapshotThePictureIsBlackAndAMismatchedOneIsRefused) {
    // A null snapshot is accepted: the view still fills the screen, in plain black.
    const auto view = zoomView(nullptr, TKInterfaceOrientation::Portrait);
    EXPECT_EQ(view->frame(), TKScreen::mainScreen()->bounds());
    EXPECT_TRUE(view->backgroundColor()->isEqual(*TKColor::blackColor()));

    const auto snapshot = snapshotOfScreen(1);
    // The helper passes 375 by 667 as the snapshot size, so a reference size of 10 by 10 can't
    // match and building the view throws.
    snapshot->setReferenceSize(Size{10, 10});
    EXPECT_THROW(zoomView(snapshot, TKInterfaceOrientation::Portrait), InternalInconsistencyException);
}

// The scale factor multiplies the rotation. A turn of minus a quarter has the matrix 0, -1, 1, 0,
// so at scale 0.5 the last case expects 0, -0.5, 0.5, 0 with no translation.
TEST_F(KSUIControllerZoomViewTests, StatusBarTransformsTurnTheBarOntoItsEdge) {
    using O = TKInterfaceOrientation;
    struct Case {
        O orientation;
        double scale;
        AffineTransform transform;
    };
    const std::vector<Case> cases = {
        {O::Portrait, 1, AffineTransform::identity()},
        {O::PortraitUpsideDown, 1, AffineTransform::makeRotation(std::numbers::pi)},
        {O::LandscapeRight, 1, AffineTransform::makeRotation(std::numbers::pi / 2)},
        {O::LandscapeLeft, 1, AffineTransform::makeRotation(-std::numbers::pi / 2)},
        {O::LandscapeLeft, 0.5, AffineTransform{0, -0.5, 0.5, 0, 0, 0}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.orientation));
        EXPECT_EQ(KSUIControllerAnimationsTestApi::transformForStatusBarWithOrientationScaleFactor(
                      test.orientation, test.scale),
                  test.transform);
    }
    // Filled in by the call with what is left of the frame once the bar's strip is cut off. Upside
    // down, the strip comes from the bottom: of a height of 200 the bar takes 180 to 200 and the
    // remainder keeps 0 to 180. A null style request still gives a bar 20 high.
    Rect remainder;
    const Rect slice = KSUIControllerAnimations::statusBarFrameForSnapshotFrameRemainderFrameOrientationStatusBarStyleRequestHidden(
        Rect::make(0, 0, 100, 200), &remainder, O::PortraitUpsideDown, nullptr, false);
    EXPECT_EQ(slice, Rect::make(0, 180, 100, 20));
    EXPECT_EQ(remainder, Rect::make(0, 0, 100, 180));
    // A hidden bar takes up no height at all, even though the orientation and frame would leave
    // room for one.
    EXPECT_EQ(KSUIControllerAnimations::statusBarFrameForSnapshotFrameOrientationStatusBarStyleRequestHidden(
                  Rect::make(0, 0, 100, 200), O::Portrait, nullptr, true)
                  .size.height,
              0);
}
