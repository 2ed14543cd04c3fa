#include "TKViewTestDoubles.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "graphics/InterfaceOrientation.h"
#include "harness/TestEnvironment.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKWindow.h"
#include "toolkit/TKWindowList.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

std::vector<std::string> namesOf(const std::vector<std::shared_ptr<TKWindow>>& windows) {
    std::vector<std::string> names;
    for (const auto& window : windows) {
        names.push_back(TKNameOf(window));
    }
    return names;
}

TKWindowList& windowList() {
    return *TKWindowList::sharedInstance();
}

} // namespace

TEST(TKWindowTest, LevelOrder) {
    // Each step shows (+), hides (-) or re-levels (=) a window; the list is back to front.
    struct Step {
        char action;
        std::string window;
        TKWindowLevel level;
        std::vector<std::string> expected;
    };
    const std::vector<Step> steps = {
        {'+', "a", TKWindowLevelNormal, {"a"}},
        {'+', "alert", TKWindowLevelAlert, {"a", "alert"}},
        {'+', "bar", TKWindowLevelStatusBar, {"a", "bar", "alert"}},
        {'+', "b", TKWindowLevelNormal, {"a", "b", "bar", "alert"}},
        {'-', "a", TKWindowLevelNormal, {"b", "bar", "alert"}},
        {'+', "a", TKWindowLevelNormal, {"b", "a", "bar", "alert"}},
        {'=', "b", TKWindowLevelNormal, {"b", "a", "bar", "alert"}},
        {'=', "b", 1.5, {"a", "b", "bar", "alert"}},
        {'=', "b", TKWindowLevelNormal, {"a", "b", "bar", "alert"}},
        {'=', "alert", -1, {"alert", "a", "b", "bar"}},
    };
    auto log = std::make_shared<TKEventLog>();
    std::map<std::string, std::shared_ptr<TKWindow>> windows;
    for (const Step& step : steps) {
        auto& window = windows[step.window];
        if (!window) {
            window = std::make_shared<TKRecordingWindow>(step.window, log);
        }
        window->setWindowLevel(step.level);
        if (step.action != '=') {
            window->setHidden(step.action == '-');
        }
        EXPECT_EQ(namesOf(windowList().windows()), step.expected)
            << step.action << step.window << " at " << step.level;
    }
}

TEST(TKWindowTest, WindowsStartHiddenAndLeaveTheListWhenReleased) {
    auto log = std::make_shared<TKEventLog>();
    auto window = std::make_shared<TKRecordingWindow>("a", log);
    EXPECT_TRUE(window->isHidden());
    EXPECT_TRUE(windowList().windows().empty());
    window->setHidden(false);
    EXPECT_EQ(windowList().windows().size(), 1u);
    window.reset();
    EXPECT_TRUE(windowList().windows().empty());
}

TEST(TKWindowTest, KeyWindowStack) {
    // Each step acts on a window; then the key window and the hooks it caused are checked.
    struct Step {
        std::string action;
        std::string window;
        std::string expectedKey;
        TKEventLog expectedHooks;
    };
    const std::vector<Step> steps = {
        {"makeKeyAndVisible", "a", "a", {"a: becomeKeyWindow"}},
        {"makeKeyAndVisible", "b", "b", {"a: resignKeyWindow", "b: becomeKeyWindow"}},
        {"makeKeyAndVisible", "c", "c", {"b: resignKeyWindow", "c: becomeKeyWindow"}},
        {"makeKeyWindow", "c", "c", {}},
        {"hide", "c", "b", {"c: resignKeyWindow", "b: becomeKeyWindow"}},
        {"hide", "a", "b", {}},
        // a, key before b, is hidden now: nobody takes over.
        {"release", "b", "none", {}},
        {"makeKeyAndVisible", "a", "a", {"a: becomeKeyWindow"}},
        {"makeKeyAndVisible", "c", "c", {"a: resignKeyWindow", "c: becomeKeyWindow"}},
        {"release", "c", "a", {"a: becomeKeyWindow"}},
        {"refuseKey", "d", "a", {}},
        {"makeKeyAndVisible", "d", "a", {}},
        // d cannot become key, so it does not take over either.
        {"hide", "a", "none", {"a: resignKeyWindow"}},
    };
    auto log = std::make_shared<TKEventLog>();
    std::map<std::string, std::shared_ptr<TKRecordingWindow>> windows;
    for (const char* name : {"a", "b", "c", "d"}) {
        windows[name] = std::make_shared<TKRecordingWindow>(name, log);
    }
    for (const Step& step : steps) {
        log->clear();
        auto& window = windows[step.window];
        if (step.action == "makeKeyAndVisible") {
            window->makeKeyAndVisible();
        } else if (step.action == "makeKeyWindow") {
            window->makeKeyWindow();
        } else if (step.action == "hide") {
            window->setHidden(true);
        } else if (step.action == "release") {
            window.reset();
        } else if (step.action == "refuseKey") {
            window->canBecomeKey = false;
        }
        const std::string context = step.action + " " + step.window;
        EXPECT_EQ(TKNameOf(windowList().keyWindow()), step.expectedKey) << context;
        EXPECT_EQ(*log, step.expectedHooks) << context;
        for (const auto& [name, each] : windows) {
            if (each) {
                EXPECT_EQ(each->isKeyWindow(), name == step.expectedKey) << context << ": " << name;
            }
        }
    }
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("cannot become key").empty());
}

TEST(TKWindowTest, ConversionBetweenTurnedWindows) {
    // A portrait window and one turned to each orientation, at different
    // levels; a rect in a view of the turned window lands where the
    // orientation helpers put it on the screen.
    const Size screen = TKScreen::mainScreen()->bounds().size;
    auto portrait = std::make_shared<TKWindow>();
    auto inPortrait = std::make_shared<TKView>(Rect::make(20, 30, 100, 100));
    portrait->addSubview(inPortrait);
    for (TKInterfaceOrientation orientation :
         {TKInterfaceOrientation::Portrait, TKInterfaceOrientation::PortraitUpsideDown,
          TKInterfaceOrientation::LandscapeRight, TKInterfaceOrientation::LandscapeLeft}) {
        auto turned = std::make_shared<TKWindow>();
        turned->setWindowLevel(TKWindowLevelAlert);
        turned->setBounds({{0, 0}, TKSizeForInterfaceOrientation(screen, orientation)});
        turned->setTransform(TKInterfaceOrientationTransform(orientation));
        auto inTurned = std::make_shared<TKView>(Rect::make(10, 15, 200, 100));
        turned->addSubview(inTurned);

        const Rect rect = Rect::make(5, 5, 30, 10);
        const Rect onScreen =
            TKRectFromInterfaceOrientationToPortrait(rect.offsetBy(10, 15), screen, orientation);
        const int name = static_cast<int>(orientation);
        EXPECT_EQ(inTurned->convertRectToView(rect, portrait), onScreen) << name;
        EXPECT_EQ(inTurned->convertRectToView(rect, inPortrait), onScreen.offsetBy(-20, -30)) << name;
        EXPECT_EQ(inPortrait->convertRectFromView(rect, inTurned), onScreen.offsetBy(-20, -30)) << name;
        EXPECT_EQ(portrait->convertRectToView(onScreen, inTurned), rect) << name;
        EXPECT_EQ(inTurned->convertPointFromView(inTurned->convertPointToView({7, 9}, portrait), portrait),
                  (Point{7, 9}))
            << name;
        EXPECT_EQ(inTurned->convertRectToView(rect, nullptr), rect.offsetBy(10, 15)) << "nil is the window";
    }
}

TEST(TKWindowTest, TheRootViewControllersViewFillsTheWindow) {
    auto window = std::make_shared<TKWindow>(Rect::make(0, 0, 300, 400));
    auto first = std::make_shared<TKFakeViewController>();
    auto second = std::make_shared<TKFakeViewController>();
    window->setRootViewController(first);
    EXPECT_EQ(window->rootViewController(), first);
    EXPECT_EQ(first->view()->superview(), window);
    EXPECT_EQ(first->view()->frame(), Rect::make(0, 0, 300, 400));
    EXPECT_EQ(first->view()->nextResponder(), first);

    window->setBounds(Rect::make(0, 0, 400, 300));
    EXPECT_EQ(first->view()->frame(), Rect::make(0, 0, 400, 300)) << "it follows the bounds";

    window->setRootViewController(second);
    EXPECT_EQ(first->view()->superview(), nullptr);
    EXPECT_EQ(second->view()->superview(), window);
    window->setRootViewController(nullptr);
    EXPECT_EQ(second->view()->superview(), nullptr);
    EXPECT_EQ(window->rootViewController(), nullptr);
}

namespace {

class FocusView : public TKView {
public:
    bool canBecomeFirstResponder() const override { return true; }
    bool canResignFirstResponder() const override { return resignable; }
    bool resignable = true;
};

class SecureWindow : public TKWindow {
public:
    bool _isSecure() const override { return true; }
};

} // namespace

TEST(TKWindowTest, TheWindowTracksItsFirstResponder) {
    auto window = std::make_shared<TKWindow>();
    auto field = std::make_shared<FocusView>();
    auto other = std::make_shared<FocusView>();
    auto plain = std::make_shared<TKView>();
    EXPECT_FALSE(field->becomeFirstResponder()) << "not in a window";

    auto container = std::make_shared<TKView>();
    window->addSubview(container);
    container->addSubview(field);
    window->addSubview(other);
    window->addSubview(plain);
    EXPECT_FALSE(plain->becomeFirstResponder());
    EXPECT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(window->firstResponder(), field);

    field->resignable = false;
    EXPECT_FALSE(other->becomeFirstResponder());
    EXPECT_EQ(window->firstResponder(), field);
    field->resignable = true;
    EXPECT_TRUE(other->becomeFirstResponder());
    EXPECT_FALSE(field->isFirstResponder());

    EXPECT_TRUE(field->becomeFirstResponder());
    field->resignable = false;
    container->removeFromSuperview();
    EXPECT_EQ(window->firstResponder(), nullptr) << "a responder that leaves the window loses the status";
    EXPECT_FALSE(field->isFirstResponder());
}

TEST(TKWindowTest, TheResponderChainEndsAtTheWindow) {
    auto window = std::make_shared<TKWindow>();
    auto parent = std::make_shared<TKView>();
    auto child = std::make_shared<TKView>();
    window->addSubview(parent);
    parent->addSubview(child);
    EXPECT_EQ(child->nextResponder(), parent);
    EXPECT_EQ(parent->nextResponder(), window);
    EXPECT_EQ(window->nextResponder(), nullptr);
}

TEST(TKWindowTest, ContextIdentifiersAndTheSecureHook) {
    std::set<std::uint32_t> identifiers;
    std::vector<std::shared_ptr<TKWindow>> windows;
    for (int i = 0; i < 5; ++i) {
        windows.push_back(std::make_shared<TKWindow>());
        identifiers.insert(windows.back()->_contextId());
    }
    EXPECT_EQ(identifiers.size(), 5u);
    EXPECT_EQ(identifiers.count(0), 0u);
    EXPECT_FALSE(windows.front()->_isSecure());
    EXPECT_TRUE(SecureWindow()._isSecure());
}

TEST(TKWindowTest, WindowListChangesAreMainThreadOnly) {
    auto window = std::make_shared<TKWindow>();
    bool raised = false;
    DispatchQueue::global()->async([&] {
        try {
            window->setHidden(false);
        } catch (const InternalInconsistencyException& exception) {
            raised = exception.reason() == "this call must be made on the main thread";
        }
    });
    RunLoop::runUntilIdle();
    EXPECT_TRUE(raised);
    EXPECT_TRUE(windowList().windows().empty());
}

TEST(TKScreenTest, TheDefaultMainScreenIsAPhone) {
    std::shared_ptr<TKScreen> main = TKScreen::mainScreen();
    EXPECT_EQ(main->bounds(), Rect::make(0, 0, 375, 667));
    EXPECT_EQ(main->nativeBounds(), Rect::make(0, 0, 750, 1334));
    EXPECT_EQ(main->scale(), 2);
    EXPECT_EQ(main->userInterfaceIdiom(), TKUserInterfaceIdiom::Phone);
    EXPECT_EQ(TKScreen::screens(), std::vector<std::shared_ptr<TKScreen>>{main});
    EXPECT_EQ(std::make_shared<TKWindow>()->frame(), main->bounds());
    EXPECT_EQ(std::make_shared<TKWindow>()->screen(), main);
}

TEST(TKScreenTest, TheDeviceConfiguresTheScreens) {
    auto pad = std::make_shared<TKScreen>(Size{1024, 1366}, Size{2048, 2732}, 2, TKUserInterfaceIdiom::Pad);
    auto external = TKScreen::withSizeScaleIdiom({1920, 1080}, 1, TKUserInterfaceIdiom::Unspecified);
    TKScreen::setMainScreen(pad);
    TKScreen::addScreen(external);
    TKScreen::addScreen(external);
    EXPECT_EQ(TKScreen::mainScreen(), pad);
    EXPECT_EQ(TKScreen::screens(), (std::vector<std::shared_ptr<TKScreen>>{pad, external}));

    TKScreen::removeScreen(pad);
    EXPECT_EQ(TKScreen::mainScreen(), pad) << "the main screen stays";
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("Refusing to remove the main screen").empty());
    TKScreen::removeScreen(external);
    EXPECT_EQ(TKScreen::screens(), std::vector<std::shared_ptr<TKScreen>>{pad});

    TKScreen::addScreen(external);
    TKScreen::setMainScreen(external);
    EXPECT_EQ(TKScreen::screens(), std::vector<std::shared_ptr<TKScreen>>{external});

    EXPECT_THROW(TKScreen({10, 10}, {10, 10}, 0, TKUserInterfaceIdiom::Phone),
                 InternalInconsistencyException);
    EXPECT_THROW(TKScreen({-1, 10}, {10, 10}, 1, TKUserInterfaceIdiom::Phone),
                 InternalInconsistencyException);
}

TEST(TKStatusBarTest, HeightPerStyleAndOrientation) {
    for (TKInterfaceOrientation orientation :
         {TKInterfaceOrientation::Portrait, TKInterfaceOrientation::PortraitUpsideDown,
          TKInterfaceOrientation::LandscapeRight, TKInterfaceOrientation::LandscapeLeft}) {
        EXPECT_EQ(TKStatusBar::heightForStyleOrientation(0, orientation), 20);
        EXPECT_EQ(TKStatusBar::heightForStyleOrientation(1, orientation), 20);
    }
}
