/*
 * Checks the conversions between an oriented frame, the device's reference space, a normalized
 * space from 0 to 1, scenes and views. The first tests pass orientation and frame by hand and fix
 * the arithmetic, mostly as round trips. The later ones take the same values from a scene's
 * settings or from a view's window, so they build on the first. They also fix the edge cases: a
 * null scene or view and a view without a window give zero, a side of length zero is not divided
 * by, and the shell's own scene is refused with an exception.
 */
#include "scenes/KSCoordinateSpaceConversionUtilities.h"
#include "scenes/tests/KSSceneManagerTesting.h"

#include "base/KSWindow.h"

#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKView.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKSMutableSceneClientSettings.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKScene.h"

#include <gtest/gtest.h>

namespace {

// Builds a scene directly, with an empty reference in place of a scene manager. The process passed
// in decides whether it counts as an application's scene or the shell's own, which the scene
// functions treat differently.
std::shared_ptr<WKScene> sceneOf(std::shared_ptr<WKProcess> process, const Rect& frame,
                                 TKInterfaceOrientation orientation) {
    auto settings = std::make_shared<WKSMutableSceneSettings>();
    settings->setFrame(frame);
    settings->setInterfaceOrientation(orientation);
    return std::make_shared<WKScene>("scene", "workspace", WKDisplayManager::sharedInstance()->mainDisplay(),
                                     settings, std::make_shared<WKSMutableSceneClientSettings>(),
                                     std::move(process), std::weak_ptr<WKSceneManager>());
}

} // namespace

TEST(KSCoordinateSpaceConversion, FrameBasedConversionsTurnAndOffsetWithinTheFrame) {
    struct Case {
        TKInterfaceOrientation orientation;
        Rect frame;
        Point inFrame;
        Point inDevice;
    };
    // Upright, only the frame's origin is added: (5, 5) in a frame at (10, 20) becomes (15, 25).
    // Upside down, the origin of the interface lands at the far corner, (300, 600).
    const Case cases[] = {
        {TKInterfaceOrientation::Portrait, Rect::make(10, 20, 300, 600), Point{5, 5}, Point{15, 25}},
        // Upside down, the frame's top left is the device's bottom right.
        {TKInterfaceOrientation::PortraitUpsideDown, Rect::make(0, 0, 300, 600), Point{0, 0}, Point{300, 600}},
    };
    for (const auto& c : cases) {
        const Point device = KSConvertPointFromOrientedFrameToDeviceReferenceSpace(c.orientation, c.frame, c.inFrame);
        EXPECT_EQ(device, c.inDevice) << TKInterfaceOrientationName(c.orientation);
        // Feeds the device point back in, so each row also proves that the two directions undo
        // each other.
        EXPECT_EQ(KSConvertPointFromDeviceReferenceSpaceToOrientedFrame(c.orientation, c.frame, device), c.inFrame)
            << "and back, " << TKInterfaceOrientationName(c.orientation);
    }
    // A landscape frame's corner lands on a corner of the portrait frame.
    const Point corner = KSConvertPointFromOrientedFrameToDeviceReferenceSpace(
        TKInterfaceOrientation::LandscapeLeft, Rect::make(0, 0, 300, 600), Point{0, 0});
    // Accepts any corner, so this line alone does not fix which way the turn goes.
    EXPECT_TRUE((corner.x == 0 || corner.x == 300) && (corner.y == 0 || corner.y == 600));
    // The frame is given in portrait measure, 300 by 600, while the interface inside it is 600 by
    // 300. A full-size rectangle has to swap its sides on the way out and swap them again on the
    // way back.
    const Rect landscape = Rect::make(0, 0, 600, 300);
    for (const auto orientation : {TKInterfaceOrientation::LandscapeRight, TKInterfaceOrientation::LandscapeLeft}) {
        const Rect device = KSConvertRectFromOrientedFrameToDeviceReferenceSpace(orientation, Rect::make(0, 0, 300, 600),
                                                                                 landscape);
        EXPECT_EQ(device, Rect::make(0, 0, 300, 600)) << "the whole landscape interface is the whole frame";
        EXPECT_EQ(KSConvertRectFromDeviceReferenceSpaceToOrientedFrame(orientation, Rect::make(0, 0, 300, 600), device),
                  landscape);
    }
}

TEST(KSCoordinateSpaceConversion, NormalizesOverTheOrientedBoundsAndNeverDividesByZero) {
    // Both landscape orientations swap the sides of the frame. An unknown orientation keeps them,
    // as portrait does.
    EXPECT_EQ(KSOrientedBoundsForFrameSize(TKInterfaceOrientation::LandscapeRight, Size{300, 600}),
              Rect::make(0, 0, 600, 300));
    EXPECT_EQ(KSOrientedBoundsForFrameSize(TKInterfaceOrientation::LandscapeLeft, Size{300, 600}),
              Rect::make(0, 0, 600, 300));
    EXPECT_EQ(KSOrientedBoundsForFrameSize(TKInterfaceOrientation::Unknown, Size{300, 600}),
              Rect::make(0, 0, 300, 600));
    // The origin of (40, 40) must not enter into the normalized values, because they are measured
    // within the frame.
    const Rect frame = Rect::make(40, 40, 300, 600);
    // In landscape the bounds are 600 by 300, so (300, 150) gives 300/600 and 150/300, the middle.
    // The expected Point stands in parentheses because the preprocessor would otherwise split the
    // macro's arguments at the comma inside the braces.
    EXPECT_EQ(KSConvertPointFromOrientedFrameToNormalizedSpace(TKInterfaceOrientation::LandscapeRight, frame,
                                                               Point{300, 150}),
              (Point{0.5, 0.5}));
    EXPECT_EQ(KSConvertPointFromNormalizedSpaceToOrientedFrame(TKInterfaceOrientation::LandscapeRight, frame,
                                                               Point{0.5, 0.5}),
              (Point{300, 150}));
    // Size is divided like position: 150/300 and 300/600 give 0.5 each, 30/300 and 60/600 give 0.1
    // each.
    EXPECT_EQ(KSConvertRectFromOrientedFrameToNormalizedSpace(TKInterfaceOrientation::Portrait, frame,
                                                              Rect::make(150, 300, 30, 60)),
              Rect::make(0.5, 0.5, 0.1, 0.1));
    EXPECT_EQ(KSConvertRectFromNormalizedSpaceToOrientedFrame(TKInterfaceOrientation::Portrait, frame,
                                                              Rect::make(0.5, 0.5, 0.1, 0.1)),
              Rect::make(150, 300, 30, 60));
    // With a width of zero, the x position and the width come out as 0 whatever was passed in. The
    // height is still usable, so 300/600 and 60/600 are worked out as usual.
    const Rect flat = Rect::make(0, 0, 0, 600);
    EXPECT_EQ(KSConvertPointFromOrientedFrameToNormalizedSpace(TKInterfaceOrientation::Portrait, flat, Point{7, 300}),
              (Point{0, 0.5}));
    EXPECT_EQ(KSConvertRectFromOrientedFrameToNormalizedSpace(TKInterfaceOrientation::Portrait, flat,
                                                              Rect::make(7, 300, 5, 60)),
              Rect::make(0, 0.5, 0, 0.1));
}

TEST(KSCoordinateSpaceConversion, SceneFunctionsReadTheSceneSettingsAndRefuseTheShellsOwnScene) {
    WKSceneTesting::installSceneTestDevice();
    const auto mail = WKSceneTesting::launchApplication(WKSceneTesting::kMail);
    const auto scene = sceneOf(mail, Rect::make(10, 20, 100, 200), TKInterfaceOrientation::Portrait);
    // The same numbers as in the portrait row of the first test, now read from the scene's frame
    // and orientation.
    EXPECT_EQ(KSConvertPointFromSceneSpaceToDeviceReferenceSpace(scene, Point{5, 5}), (Point{15, 25}));
    EXPECT_EQ(KSConvertPointFromDeviceReferenceSpaceToSceneSpace(scene, Point{15, 25}), (Point{5, 5}));
    EXPECT_EQ(KSConvertRectFromSceneSpaceToDeviceReferenceSpace(scene, Rect::make(5, 5, 10, 10)),
              Rect::make(15, 25, 10, 10));
    EXPECT_EQ(KSConvertRectFromDeviceReferenceSpaceToSceneSpace(scene, Rect::make(15, 25, 10, 10)),
              Rect::make(5, 5, 10, 10));
    // The scene is 100 by 200, so 50/100 gives 0.5 and 50/200 gives 0.25. The rectangle's size of
    // 10 by 20 becomes 0.1 by 0.1 in the same way.
    EXPECT_EQ(KSConvertPointFromSceneSpaceToNormalizedSceneSpace(scene, Point{50, 50}), (Point{0.5, 0.25}));
    EXPECT_EQ(KSConvertPointFromNormalizedSceneSpaceToSceneSpace(scene, Point{0.5, 0.25}), (Point{50, 50}));
    EXPECT_EQ(KSConvertRectFromSceneSpaceToNormalizedSceneSpace(scene, Rect::make(50, 50, 10, 20)),
              Rect::make(0.5, 0.25, 0.1, 0.1));
    EXPECT_EQ(KSConvertRectFromNormalizedSceneSpaceToSceneSpace(scene, Rect::make(0.5, 0.25, 0.1, 0.1)),
              Rect::make(50, 50, 10, 20));
    // A null scene gives a zero result and does not throw, unlike the shell's own scene below.
    EXPECT_EQ(KSConvertPointFromSceneSpaceToDeviceReferenceSpace(nullptr, Point{5, 5}), Point{});
    EXPECT_EQ(KSConvertRectFromNormalizedSceneSpaceToSceneSpace(nullptr, Rect::make(0, 0, 1, 1)), Rect{});

    // Differs from the mail scene mainly in its process, and that is what gets it refused.
    const auto shell = sceneOf(WKProcessManager::sharedInstance()->systemApplicationProcess(),
                               Rect::make(0, 0, 100, 200), TKInterfaceOrientation::Portrait);
    try {
        // The result is not needed, since the call has to throw. If it returns, FAIL() ends the
        // test.
        KSConvertPointFromSceneSpaceToDeviceReferenceSpace(shell, Point{5, 5});
        FAIL() << "the shell's own scene is refused";
    } catch (const InternalInconsistencyException& exception) {
        EXPECT_NE(std::string(exception.what()).find("Scene can't be of class WKSystemAppScene"), std::string::npos);
    }
}

TEST(KSCoordinateSpaceConversion, ViewsConvertThroughTheirWindowsScene) {
    WKSceneTesting::installSceneTestDevice();
    // Never added to a window, so there is no scene or orientation to convert through, and both
    // directions answer with zero.
    const auto loose = std::make_shared<TKView>(Rect::make(0, 0, 10, 10));
    EXPECT_EQ(KSConvertPointFromDeviceReferenceSpaceToView(loose, Point{5, 5}), Point{})
        << "a view in no window has no device space to come from";
    EXPECT_EQ(KSConvertPointFromViewToDeviceReferenceSpace(loose, Point{5, 5}), Point{});
    EXPECT_EQ(KSConvertRectFromViewToScreenSpace(nullptr, Rect::make(0, 0, 1, 1)), Rect{});

    // A view in a window of the shell's own scene: through the window's
    // orientation over the scene's frame, without the assertion.
    const auto shell = sceneOf(WKProcessManager::sharedInstance()->systemApplicationProcess(),
                               Rect::make(0, 0, 120, 200), TKInterfaceOrientation::LandscapeRight);
    // The scene is set to landscape right, but the window has its own orientation, portrait. That
    // makes it visible which of the two the conversion uses.
    const auto window = KSWindow::withScreenLayoutStrategyDebugNameScene(nullptr, nullptr, "conversion", shell);
    window->setFrame(Rect::make(0, 0, 120, 200));
    const auto view = std::make_shared<TKView>(Rect::make(10, 20, 30, 40));
    window->addSubview(view);
    // The view sits at (10, 20) in a window at the origin, so (1, 2) becomes (11, 22). Had the
    // scene's landscape orientation been used, the point would have been turned as well.
    const Point device = KSConvertPointFromViewToDeviceReferenceSpace(view, Point{1, 2});
    EXPECT_EQ(device, (Point{11, 22})) << "a portrait window of the shell converts as portrait";
    EXPECT_EQ(KSConvertPointFromDeviceReferenceSpaceToView(view, device), (Point{1, 2}));
    EXPECT_EQ(KSConvertRectFromDeviceReferenceSpaceToView(
                  view, KSConvertRectFromViewToDeviceReferenceSpace(view, Rect::make(1, 2, 3, 4))),
              Rect::make(1, 2, 3, 4));
}
