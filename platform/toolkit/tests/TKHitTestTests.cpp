/*
 * Checks which view or window receives a touch at a given point. The first tests ask a single
 * window, whose answer depends on visibility, alpha, interaction, layer settings, bounds and
 * transforms. The later ones ask the shared window list, which goes through shown windows by level
 * and screen until one answers. Views are told apart by the names given to the recording views,
 * and a plain window answers as "TKWindow".
 */
#include "TKViewTestDoubles.h"

#include "toolkit/TKLayer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"
#include "toolkit/TKWindowList.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>

namespace {

// A window with a 100 x 100 panel at (50, 50); in the panel, a 20 x 20 button
// at (10, 10) and an overhang view at (90, 90) reaching 30 points past the
// panel's bounds; the panel does not clip (views do not by default).
struct Scene {
    std::shared_ptr<TKEventLog> log = std::make_shared<TKEventLog>();
    std::shared_ptr<TKWindow> window = std::make_shared<TKWindow>();
    std::shared_ptr<TKRecordingView> panel =
        std::make_shared<TKRecordingView>("panel", log, Rect::make(50, 50, 100, 100));
    std::shared_ptr<TKRecordingView> button =
        std::make_shared<TKRecordingView>("button", log, Rect::make(10, 10, 20, 20));
    std::shared_ptr<TKRecordingView> overhang =
        std::make_shared<TKRecordingView>("overhang", log, Rect::make(90, 90, 40, 40));

    Scene() {
        window->setHidden(false);
        window->addSubview(panel);
        panel->addSubview(button);
        panel->addSubview(overhang);
    }
};

} // namespace

TEST(TKHitTestTest, SkippedViewsAndBounds) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
        Point point; // in the window
        std::string expected;
    };
    // The point (65, 65) is (15, 15) in the panel and (5, 5) in the button. The overhang is hit at
    // (145, 145), which is (95, 95) in the panel, but not at (160, 160), which is (110, 110) and
    // past the panel's 100 points. With the bounds origin moved to (0, 10), window point (65, 55)
    // becomes (15, 5 + 10) = (15, 15) in the panel and lands on the button.
    const std::vector<Case> cases = {
        {"the button", [](Scene&) {}, {65, 65}, "button"},
        {"the panel around it", [](Scene&) {}, {55, 55}, "panel"},
        {"outside everything but the window", [](Scene&) {}, {10, 10}, "TKWindow"},
        {"hidden button: the panel", [](Scene& s) { s.button->setHidden(true); }, {65, 65}, "panel"},
        {"transparent button: the panel", [](Scene& s) { s.button->setAlpha(0.009); }, {65, 65}, "panel"},
        {"alpha 0.01 still takes touches", [](Scene& s) { s.button->setAlpha(0.01); }, {65, 65}, "button"},
        {"button without interaction: the panel",
         [](Scene& s) { s.button->setUserInteractionEnabled(false); },
         {65, 65},
         "panel"},
        {"panel without interaction: the window",
         [](Scene& s) { s.panel->setUserInteractionEnabled(false); },
         {65, 65},
         "TKWindow"},
        {"hidden panel hides its button", [](Scene& s) { s.panel->setHidden(true); }, {65, 65}, "TKWindow"},
        {"button whose layer refuses hit testing: the panel",
         [](Scene& s) { s.button->layer()->setAllowsHitTesting(false); },
         {65, 65},
         "panel"},
        {"panel whose layer refuses hit testing: the window",
         [](Scene& s) { s.panel->layer()->setAllowsHitTesting(false); },
         {65, 65},
         "TKWindow"},
        {"overhang inside the panel", [](Scene&) {}, {145, 145}, "overhang"},
        {"overhang outside the panel is never reached", [](Scene&) {}, {160, 160}, "TKWindow"},
        {"front subview first",
         [](Scene& s) { s.overhang->setFrame(Rect::make(0, 0, 40, 40)); },
         {65, 65},
         "overhang"},
        {"a hidden front subview lets the one behind answer",
         [](Scene& s) {
             // The overhang was added after the button and so lies in front of it. This frame
             // makes both cover (15, 15) in the panel.
             s.overhang->setFrame(Rect::make(0, 0, 40, 40));
             s.overhang->setHidden(true);
         },
         {65, 65},
         "button"},
        {"a moved bounds origin moves the content",
         [](Scene& s) { s.panel->setBounds(Rect::make(0, 10, 100, 100)); },
         {65, 55},
         "button"},
        {"a turned subview answers in its own space",
         [](Scene& s) {
             // New bounds keep the button's centre at (20, 20) in the panel. Turned a quarter, the
             // 60 x 4 strip covers x 18 to 22 and y -10 to 50, so (70, 95) in the window, which is
             // (20, 45) in the panel, hits it. Unturned, the strip would end at y 22 and miss.
             s.button->setBounds(Rect::make(0, 0, 60, 4));
             s.button->setTransform(AffineTransform::makeRotation(std::numbers::pi / 2));
         },
         {70, 50 + 20 + 25},
         "button"},
    };
    for (const Case& test : cases) {
        // A new scene for each case keeps one case's changes out of the next.
        Scene scene;
        test.change(scene);
        std::shared_ptr<TKView> hit = scene.window->hitTestWithEvent(test.point, nullptr);
        EXPECT_EQ(TKNameOf(hit), test.expected) << test.name;
    }
}

// The point test is plain geometry: hidden, transparent and disabled views still answer it.
// Skipping them is the work of the hit test, as the last check shows on the same transparent
// panel.
TEST(TKHitTestTest, PointInsideAnswersForSkippedViews) {
    Scene scene;
    scene.button->setHidden(true);
    scene.panel->setAlpha(0);
    scene.overhang->setUserInteractionEnabled(false);
    EXPECT_TRUE(scene.button->pointInsideWithEvent({5, 5}, nullptr));
    EXPECT_TRUE(scene.panel->pointInsideWithEvent({99, 99}, nullptr));
    // The range is half open: in a panel 100 wide, 99 is inside and 100 is not.
    EXPECT_FALSE(scene.panel->pointInsideWithEvent({100, 100}, nullptr)) << "the max edges are outside";
    EXPECT_TRUE(scene.overhang->pointInsideWithEvent({0, 0}, nullptr));
    EXPECT_EQ(scene.panel->hitTestWithEvent({15, 15}, nullptr), nullptr);
}

namespace {

// Lets touches on its empty area fall through to the windows below.
class PassThroughWindow : public TKWindow {
public:
    std::shared_ptr<TKView> hitTestWithEvent(const Point& point,
                                             const std::shared_ptr<TKEvent>& event) override {
        std::shared_ptr<TKView> hit = TKWindow::hitTestWithEvent(point, event);
        // Only the window itself is turned into null. A hit on one of its subviews is returned
        // unchanged, so those still take touches.
        return hit.get() == this ? nullptr : hit;
    }
};

} // namespace

TEST(TKHitTestTest, AWindowAnsweringNothingPassesTheTouchBelow) {
    auto log = std::make_shared<TKEventLog>();
    auto bottom = std::make_shared<TKWindow>();
    auto overlay = std::make_shared<PassThroughWindow>();
    // The higher level has the overlay asked before the bottom window.
    overlay->setWindowLevel(TKWindowLevelAlert);
    auto badge = std::make_shared<TKRecordingView>("badge", log, Rect::make(0, 0, 50, 50));
    overlay->addSubview(badge);
    // Has the highest level but is never unhidden, so the hits below also show that hidden windows
    // are passed over.
    auto hiddenTop = std::make_shared<TKWindow>();
    hiddenTop->setWindowLevel(TKWindowLevelAlert + 1);
    bottom->setHidden(false);
    overlay->setHidden(false);

    TKWindowList& list = *TKWindowList::sharedInstance();
    TKWindowHit onBadge = list.hitTestWithEvent({10, 10}, nullptr, nullptr);
    EXPECT_EQ(onBadge.window, overlay);
    EXPECT_EQ(onBadge.view, badge);

    // This point misses the 50 x 50 badge. The overlay would be its own hit, answers null instead,
    // and the search goes on to the bottom window.
    TKWindowHit elsewhere = list.hitTestWithEvent({200, 200}, nullptr, nullptr);
    EXPECT_EQ(elsewhere.window, bottom);
    EXPECT_EQ(elsewhere.view, bottom);

    bottom->setHidden(true);
    // With the bottom window hidden, the overlay is the only one of these left to ask, and its
    // null leaves both fields of the result empty.
    TKWindowHit nothing = list.hitTestWithEvent({200, 200}, TKScreen::mainScreen(), nullptr);
    EXPECT_EQ(nothing.window, nullptr);
    EXPECT_EQ(nothing.view, nullptr);
}

TEST(TKHitTestTest, TouchesReachTurnedWindowsInTheirOwnSpace) {
    auto log = std::make_shared<TKEventLog>();
    // A landscape window on the 375 x 667 screen: its top left is the screen's top right.
    auto landscape = std::make_shared<TKWindow>();
    // The bounds are the screen's size with its sides swapped. The quarter turn about the centre
    // makes them cover the 375 x 667 screen again.
    landscape->setBounds(Rect::make(0, 0, 667, 375));
    landscape->setTransform(AffineTransform::makeRotation(std::numbers::pi / 2));
    auto corner = std::make_shared<TKRecordingView>("corner", log, Rect::make(0, 0, 40, 40));
    landscape->addSubview(corner);
    landscape->setHidden(false);

    TKWindowHit hit = TKWindowList::sharedInstance()->hitTestWithEvent({370, 5}, nullptr, nullptr);
    EXPECT_EQ(hit.view, corner);
    // With this turn, window point (x, y) lies at screen point (375 - y, x), so (5, 5) and (370,
    // 5) are the same spot.
    EXPECT_EQ(landscape->convertPointFromScreen({370, 5}), (Point{5, 5}));
    EXPECT_EQ(landscape->convertPointToScreen({5, 5}), (Point{370, 5}));
}

TEST(TKHitTestTest, WindowsOnOtherScreensAreNotAsked) {
    auto external = TKScreen::withSizeScaleIdiom({1920, 1080}, 1, TKUserInterfaceIdiom::Unspecified);
    TKScreen::addScreen(external);
    auto window = std::make_shared<TKWindow>();
    window->setScreen(external);
    window->setHidden(false);
    TKWindowList& list = *TKWindowList::sharedInstance();
    // A null screen does not mean every screen: the shown window on the external screen is found
    // only when that screen is named.
    EXPECT_EQ(list.hitTestWithEvent({10, 10}, nullptr, nullptr).window, nullptr);
    EXPECT_EQ(list.hitTestWithEvent({10, 10}, external, nullptr).window, window);
}
