/*
 * Pushes and pops icons on a simulated phone home screen and checks what shows, what state the
 * controller reports and what each caller is told. The fixture boots the standard layout, keeps
 * its folder icon and passes completions that append to one shared log, so the order of the
 * answers can be compared as well as their values. Tests move time by advancing the run loop: a
 * short step lands inside a zoom, a long one lets it end. Later tests drive the same transitions
 * by an interaction progress, by injected touches and by a leaf icon inside the folder.
 */
#include "base/KSShellServices.h"
#include "homescreen/KSDockIconListView.h"
#include "homescreen/KSFloatyFolderView.h"
#include "homescreen/KSFolderController.h"
#include "homescreen/KSFolderControllerBackgroundView.h"
#include "homescreen/KSFolderView.h"
#include "homescreen/KSHintInteractor.h"
#include "homescreen/KSHomeScreenIconTransitionAnimator.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSIconListView.h"
#include "homescreen/KSRootFolderController.h"
#include "homescreen/tests/KSHomeScreenTestSupport.h"
#include "icons/KSFolder.h"
#include "icons/KSFolderIcon.h"
#include "icons/KSIconListModel.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconView.h"
#include "icons/KSIconViewMap.h"
#include "icons/KSLeafIcon.h"
#include "multitasking/KSPIPController.h"
#include "settings/KSFolderSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootAnimationSettings.h"
#include "settings/KSRootSettings.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceInteractionContext.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include "base/KSWindow.h"
#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKGoldenImage.h"
#include "graphics/TKPixelSurface.h"
#include "harness/TestEnvironment.h"
#include "homescreen/KSIconControllerTestApi.h"
#include "homescreen/KSUIController.h"
#include "sillwork/SWPlatform.h"
#include "toolkit/TKEventInjector.h"
#include "toolkit/TKInteractionProgress.h"
#include "toolkit/TKMotionEffects.h"
#include "toolkit/TKPinchGestureRecognizer.h"
#include "toolkit/TKRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using hometest::appID;
using hometest::kFolderZoomTime;

// A moment into a folder's zoom.
constexpr double kIntoTheZoom = 0.05;

// The standard home screen and its folder "Stuff", with what the callers of
// the navigation heard, in order.
class KSHomeScreenTransitionTests : public ::testing::Test {
protected:
    // Declared first, so that it goes last.
    KSTestShell shell;

    // A fatal failure here makes GoogleTest skip the test body, so the tests use controller and
    // folderIcon without checking them again. The cast gives null unless the first page's last
    // icon is a folder, which is how a changed standard layout would show up.
    void SetUp() override {
        controller = hometest::showIdleHomeScreen(shell, 1, {375, 667}, 2);
        ASSERT_NE(controller, nullptr);
        folderIcon = std::dynamic_pointer_cast<KSFolderIcon>(controller->rootIconListAtIndex(0)->icons().back());
        ASSERT_NE(folderIcon, nullptr);
    }

    // Makes a completion that logs its caller and the outcome, for example "pop NO" when called
    // with false. It holds a plain pointer to the fixture, so it must not run once the fixture is
    // gone; a transition has to be played to its end within the test.
    KSIconController::ExpansionCompletion recording(const std::string& caller) {
        return [this, caller](bool finished) { heard.push_back(caller + (finished ? " YES" : " NO")); };
    }
    // Starts an animated expansion without a transition request. An accepted push returns while
    // the zoom still runs, so its answer reaches heard after the run loop has advanced; a refused
    // one answers before the call returns.
    void push(const std::shared_ptr<KSIcon>& icon, const std::string& caller) {
        controller->pushExpandedIconWithTransitionRequestAnimatedCompletion(icon, nullptr, true, recording(caller));
    }
    // Names no icon, so the controller decides what to collapse. With an application open from a
    // folder, one pop goes back to the folder, not to the root pages.
    void pop(const std::string& caller) {
        controller->popExpandedIconWithTransitionRequestAnimatedCompletion(nullptr, true, recording(caller));
    }
    // Plays the opening to its end and then empties heard, so a test that starts here compares
    // just the answers to its own steps. On failure the log is printed, which tells a refused push
    // ("open NO") from one that has not answered yet.
    void openFolder() {
        push(folderIcon, "open");
        RunLoop::advance(kFolderZoomTime);
        ASSERT_TRUE(controller->hasOpenFolder()) << ::testing::PrintToString(heard);
        heard.clear();
    }

    // Forces layout first, so that pending frame changes are in the picture, then renders at scale
    // 1 although the device is set up with scale 2. The name "KSHomeScreen-idle" is compared with
    // KSHomeScreen-idle.png in the goldens directory of the source tree.
    static void compareScreenWithGolden(const std::string& name) {
        KSShellServices::current().homeScreen().uiController()->window()->layoutIfNeeded();
        const auto surface = TKRenderer::surfaceWithScreenScale(nullptr, 1);
        ASSERT_TRUE(surface);
        const auto comparison = TKGoldenImage::compareWithGoldenFile(
            surface->pixelBuffer(),
            FileManager::join(TestEnvironment::sourceDirectory(), "Kestrine/homescreen/tests/goldens/" + name + ".png"));
        EXPECT_TRUE(comparison.matches) << comparison.message;
    }

    std::shared_ptr<KSIconController> controller;
    std::shared_ptr<KSFolderIcon> folderIcon;
    std::vector<std::string> heard;
};

// Two of the pictures are taken 0.05 seconds into a zoom, so they depend on the timing of the
// animation: a changed curve or duration fails here even when the open and closed states still
// look right.
TEST_F(KSHomeScreenTransitionTests, AfterBootThePagesThePageControlAndTheDockShowAndAFolderZoomsOpenAndClosed) {
    compareScreenWithGolden("KSHomeScreen-idle");
    push(folderIcon, "open");
    RunLoop::advance(kIntoTheZoom);
    compareScreenWithGolden("KSHomeScreen-folderOpening");
    RunLoop::advance(kFolderZoomTime);
    ASSERT_TRUE(controller->hasOpenFolder());
    compareScreenWithGolden("KSHomeScreen-folderOpen");
    pop("close");
    RunLoop::advance(kIntoTheZoom);
    compareScreenWithGolden("KSHomeScreen-folderClosing");
    RunLoop::advance(kFolderZoomTime);
    EXPECT_EQ(heard, (std::vector<std::string>{"open YES", "close YES"}));
    EXPECT_FALSE(controller->hasOpenFolder());
}

TEST_F(KSHomeScreenTransitionTests, EachIconKnowsWhereItsImageLiesOverTheWallpaper) {
    // The wallpaper fills the screen, so its coordinates are the window's:
    // a folder's plate, a page icon and a dock icon each sample the
    // wallpaper right under their image.
    const auto& map = controller->homescreenIconViewMap();
    const auto dockIcon = controller->model()->leafIconForIdentifier(appID(0));
    const auto pageIcon = controller->model()->leafIconForIdentifier(appID(5));
    for (const std::shared_ptr<KSIcon>& icon : {std::static_pointer_cast<KSIcon>(folderIcon),
                                                std::static_pointer_cast<KSIcon>(pageIcon),
                                                std::static_pointer_cast<KSIcon>(dockIcon)}) {
        const auto view = map->mappedIconViewForIcon(icon);
        ASSERT_NE(view, nullptr);
        // A null target view converts to window coordinates. The page icon and the dock icon sit
        // in different lists, so an offset missed in one of them fails for that icon alone, and
        // its description in the message says which.
        EXPECT_EQ(view->wallpaperRelativeImageCenter(), view->convertPointToView(view->iconImageCenter(), nullptr))
            << icon->description();
    }
}

// A pop during an opening does not wait for it but turns it round. Nobody is told at that moment,
// because both answers depend on how the reversal ends; a further pop finds a collapse already
// running and is refused on the spot.
TEST_F(KSHomeScreenTransitionTests, PoppingWhileAFolderOpensTurnsTheZoomBackAndBothCallersHear) {
    push(folderIcon, "push");
    ASSERT_TRUE(controller->isPerformingExpandTransition());
    RunLoop::advance(kIntoTheZoom);
    pop("pop");
    EXPECT_TRUE(heard.empty()) << "the reversal runs on";
    EXPECT_TRUE(controller->isTransitioning());
    EXPECT_FALSE(controller->isPerformingExpandTransition());
    // A collapse runs now: a second pop cannot start.
    pop("second pop");
    EXPECT_EQ(heard, std::vector<std::string>{"second pop NO"});

    RunLoop::advance(kFolderZoomTime);
    // The refused pop stands first because it was answered without waiting. At the end of the
    // reversal the cancelled push hears NO before the pop hears YES, so a change in the order of
    // the completions fails here.
    EXPECT_EQ(heard, (std::vector<std::string>{"second pop NO", "push NO", "pop YES"}));
    EXPECT_FALSE(controller->isTransitioning());
    EXPECT_FALSE(controller->hasOpenFolder());
    EXPECT_EQ(controller->_rootFolderController()->innerFolderController(), nullptr);
    // The end state must look as if nothing had opened: no inner folder controller left over, and
    // the icon's image opaque again. A reversal that skipped its cleanup would pass the checks of
    // the log but not these.
    const auto iconView = controller->homescreenIconViewMap()->mappedIconViewForIcon(folderIcon);
    ASSERT_NE(iconView, nullptr);
    EXPECT_EQ(iconView->iconImageAlpha(), 1.0) << "the folder icon shows again";
}

TEST_F(KSHomeScreenTransitionTests, PushingTheFolderWhoseCollapseRunsOpensItAgain) {
    openFolder();
    pop("pop");
    RunLoop::advance(kIntoTheZoom);
    ASSERT_TRUE(controller->isTransitioning());
    // Only the icon that collapses can turn back.
    const auto other = controller->model()->leafIconForIdentifier(appID(2));
    push(other, "other push");
    EXPECT_EQ(heard, std::vector<std::string>{"other push NO"});
    push(folderIcon, "push");
    // Both flags hold at once: the collapse is known as cancelled while the transition already
    // counts as an expansion. Code that branches on one of them has to allow for the other.
    EXPECT_TRUE(controller->isPerformingCancelledCollapseTransition());
    EXPECT_TRUE(controller->isPerformingExpandTransition());

    RunLoop::advance(kFolderZoomTime);
    // The pop hears NO because its collapse was undone, and it hears so before the push that undid
    // it hears YES.
    EXPECT_EQ(heard, (std::vector<std::string>{"other push NO", "pop NO", "push YES"}));
    EXPECT_TRUE(controller->hasOpenFolder());
    EXPECT_NE(controller->_rootFolderController()->innerFolderController(), nullptr);
    // It closes normally afterwards.
    pop("close");
    // A full close after the cancelled one shows that the cancellation left nothing behind that
    // would block the next transition.
    RunLoop::advance(kFolderZoomTime);
    EXPECT_EQ(heard.back(), "close YES");
    EXPECT_FALSE(controller->hasOpenFolder());
}

// No run loop step lies between the pop and the check, so the completion has to be called before
// the pop returns. A caller must be ready to get its answer while still inside its own call.
TEST_F(KSHomeScreenTransitionTests, NothingToCollapseAnswersNoAtOnce) {
    pop("pop");
    EXPECT_EQ(heard, std::vector<std::string>{"pop NO"});
    EXPECT_FALSE(controller->isTransitioning());
}

// The queued return must neither cut the push short, which would log "push NO", nor get lost. The
// long advance below takes in both the end of the opening and the close that follows it.
TEST_F(KSHomeScreenTransitionTests, AQueuedReturnToTheRootWaitsUntilTheRunningFolderStepHasEnded) {
    push(folderIcon, "push");
    controller->popToCurrentRootIconListWhenPossible();
    RunLoop::advance(kIntoTheZoom);
    EXPECT_TRUE(controller->isTransitioning());
    EXPECT_NE(controller->_rootFolderController()->innerFolderController(), nullptr) << "still opening";

    RunLoop::advance(kFolderZoomTime);
    EXPECT_EQ(heard, std::vector<std::string>{"push YES"}) << "the opening was not cut short";
    EXPECT_FALSE(controller->hasOpenFolder()) << "then the queued return closed it";
    EXPECT_EQ(controller->_rootFolderController()->innerFolderController(), nullptr);
}

// In contrast to the queued return, this one acts inside the call: no run loop step follows it, so
// the checks after it read state that is already settled. The page index is read beforehand to
// show that closing the folder does not scroll.
TEST_F(KSHomeScreenTransitionTests, ReturningToTheRootClosesTheOpenFolderAtOnceOnTheSamePage) {
    openFolder();
    const auto root = controller->_rootFolderController();
    const auto page = root->currentPageIndex();
    controller->popToCurrentRootIconList();
    EXPECT_FALSE(controller->isTransitioning()) << "no animation";
    EXPECT_TRUE(root->expandedTreeNodes().empty());
    EXPECT_EQ(root->innerFolderController(), nullptr);
    EXPECT_FALSE(controller->hasOpenFolder());
    EXPECT_EQ(controller->expandedIcon(), nullptr);
    EXPECT_EQ(controller->closingFolder(), nullptr) << "the close was cleaned up";
    EXPECT_EQ(root->currentPageIndex(), page);
    // While a step runs nothing is cut short.
    push(folderIcon, "push");
    RunLoop::advance(kIntoTheZoom);
    controller->popToCurrentRootIconList();
    RunLoop::advance(kFolderZoomTime);
    // openFolder emptied the log and the return takes no completion, so the push is the single
    // entry. The folder is still open after the full zoom time, so the return was dropped, not
    // queued.
    EXPECT_EQ(heard, std::vector<std::string>{"push YES"});
    EXPECT_TRUE(controller->hasOpenFolder());
}

TEST_F(KSHomeScreenTransitionTests, RestoringAnExpandedIndexPathOpensTheFoldersItNamesWithoutAnimation) {
    const auto root = controller->_rootFolderController();
    const auto& icons = controller->rootIconListAtIndex(0)->icons();
    // The first page holds apps 2 to 9, eight icons, and then the folder, so this index is 8.
    const std::size_t folderIndex = icons.size() - 1;
    struct Case {
        KSIndexPath path;
        bool opensFolder;
    };
    // A page alone, the folder icon on it, and a path past the pages.
    for (const auto& [path, opensFolder] : {Case{{0}, false}, Case{{0, folderIndex}, true}, Case{{0}, false},
                                            Case{{0, folderIndex}, true}, Case{{40, 0}, false}}) {
        // The cases share one controller, so each starts from what the one before left: {0} opens
        // nothing, {0, 8} opens the folder, {0} closes it, {0, 8} opens it again, and {40, 0}
        // names a page that does not exist, which closes the folder and still returns true.
        SCOPED_TRACE(::testing::PrintToString(path));
        EXPECT_TRUE(root->restoreExpandedIndexPath(path));
        EXPECT_FALSE(controller->isTransitioning());
        // A fatal check, because front() below must not be called on an empty container.
        ASSERT_EQ(root->expandedTreeNodes().size(), opensFolder ? 1u : 0u);
        if (opensFolder) {
            EXPECT_EQ(root->expandedTreeNodes().front(), folderIcon);
        }
        EXPECT_EQ(root->innerFolderController() != nullptr, opensFolder);
    }
}

TEST_F(KSHomeScreenTransitionTests, AnInteractionContextsOwnProgressDrivesTheCollapse) {
    openFolder();
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    ASSERT_NE(workspace, nullptr);
    const auto request = workspace->createRequestWithOptions(0);
    const auto progress = std::make_shared<TKInteractionProgress>();
    // Set before the pop, so the collapse begins under a progress that already stands at a tenth.
    progress->setPercentComplete(0.1);
    request->setInteractionContext(std::make_shared<KSWorkspaceInteractionContext>(progress));
    controller->popExpandedIconWithTransitionRequestAnimatedCompletion(request, true, recording("pinch"));
    RunLoop::advance(0.5);
    ASSERT_TRUE(controller->isTransitioning()) << "held where the progress stands";
    // A transition that had not moved at all would also count as running; a hint fraction below 1
    // shows that the progress did move the folder.
    EXPECT_LT(controller->currentTransitionAnimator()->iconAnimator()->hintFraction(), 1.0);
    // Ending the interaction with true lets the collapse run to its end, and only then does the
    // caller hear YES.
    progress->endInteraction(true);
    RunLoop::advance(kFolderZoomTime);
    EXPECT_EQ(heard, std::vector<std::string>{"pinch YES"});
    EXPECT_FALSE(controller->hasOpenFolder());
}

TEST_F(KSHomeScreenTransitionTests, AQueuedTransitionNeedsANameAndAHandler) {
    const std::pair<std::string, std::string> cases[] = {{"", "transitionName"}, {"named", "transitionHandler"}};
    // Each case leaves out one argument: the empty name comes with a real handler, the name
    // "named" with an empty std::function. The exception's reason must therefore name exactly that
    // argument.
    for (const auto& [name, missing] : cases) {
        try {
            KSIconControllerTestApi::enqueueTransitionNameWithHandler(
                *controller, name, name.empty() ? [] {} : std::function<void()>());
            // Reached only when the call returns normally, so an accepted bad argument fails the
            // test.
            ADD_FAILURE() << "accepted without " << missing;
        } catch (const InternalInconsistencyException& exception) {
            EXPECT_EQ(exception.reason(), "Invalid parameter not satisfying: " + missing);
        }
    }
}

TEST_F(KSHomeScreenTransitionTests, APinchClosesTheFolderAsFarAsItGoesAndLettingGoEarlyKeepsItOpen) {
    const auto folderSettings =
        KSShellServices::current().settings().prototypeController()->rootSettings()->folderSettings();
    // The switch is on before the folder opens, and the folder's view is then told of the change
    // directly; the gesture is looked for after that.
    folderSettings->pinchToClose = true;
    openFolder();
    const auto folderView = std::dynamic_pointer_cast<KSFloatyFolderView>(
        controller->openFolderController()->contentView());
    ASSERT_NE(folderView, nullptr);
    folderView->settingsChangedValueForKey(folderSettings, "pinchToClose");
    ASSERT_NE(folderView->pinchGesture(), nullptr);
    auto& injector = *TKEventInjector::sharedInstance();
    // Puts two fingers down 240 points apart around x = 187.5, the middle of the 375 point screen,
    // and brings them to 220 points, then to twice halfWidth. Time passes between the steps so
    // that the moves are separate in time. Without lift the fingers stay down, and the returned
    // touches let the caller go on moving them.
    const auto pinch = [&](double halfWidth, bool lift) {
        const long left = *injector.touchDown({187.5 - 120, 600});
        const long right = *injector.touchDown({187.5 + 120, 600});
        RunLoop::advance(0.1);
        injector.touchMove(left, {187.5 - 110, 600});
        injector.touchMove(right, {187.5 + 110, 600});
        RunLoop::advance(0.1);
        injector.touchMove(left, {187.5 - halfWidth, 600});
        injector.touchMove(right, {187.5 + halfWidth, 600});
        if (lift) {
            injector.touchUp(left);
            injector.touchUp(right);
        }
        return std::pair{left, right};
    };

    // Fingers from 240 to 220 points apart: the pinch began, the folder
    // follows it, held to its hint.
    const auto [left, right] = pinch(110, false);
    ASSERT_TRUE(controller->isTransitioning());
    EXPECT_FALSE(controller->isPerformingExpandTransition());
    const auto animator = controller->currentTransitionAnimator();
    ASSERT_NE(animator, nullptr);
    RunLoop::advance(0.5);
    // The limit is read from the settings, so the check follows a changed value. With a limit of
    // 0.2, for example, the fraction may fall to 0.8 but no lower; 1e-9 absorbs rounding.
    const double maxHint = KSShellServices::current()
                               .settings().prototypeController()
                               ->rootSettings()
                               ->rootAnimationSettings()
                               ->maxFolderCloseHintProgress();
    EXPECT_GE(animator->iconAnimator()->hintFraction(), 1 - maxHint - 1e-9) << "no further than the hint";
    EXPECT_LT(animator->iconAnimator()->hintFraction(), 1.0);
    // Lifting the fingers while spreading them again keeps it open.
    for (const double halfWidth : {114.0, 118.0}) {
        // The fingers go from 220 to 228 and then 236 points apart, still closer than the 240 at
        // which they came down. The folder stays open all the same.
        RunLoop::advance(0.05);
        injector.touchMove(left, {187.5 - halfWidth, 600});
        injector.touchMove(right, {187.5 + halfWidth, 600});
    }
    injector.touchUp(left);
    injector.touchUp(right);
    RunLoop::advance(kFolderZoomTime);
    EXPECT_FALSE(controller->isTransitioning());
    EXPECT_TRUE(controller->hasOpenFolder());

    // Pinched to well under the smallest scale (0.8): it closes.
    pinch(60, true);
    // These fingers ended 120 points apart, half of the 240 they started from, and were lifted
    // there without spreading again.
    RunLoop::advance(kFolderZoomTime);
    EXPECT_FALSE(controller->isTransitioning());
    EXPECT_FALSE(controller->hasOpenFolder());
    folderSettings->pinchToClose = false;
}

} // namespace

// A leaf icon goes through the same push as a folder icon, here on top of the open folder. The
// backdrop and the folder's box are scaled about the icon, and the pop has to undo that without
// closing the folder.
TEST_F(KSHomeScreenTransitionTests, AnApplicationOpeningFromAFolderGrowsTheBackdropAboutItsIcon) {
    openFolder();
    const auto root = controller->_rootFolderController();
    const auto backdrop = root->backgroundView();
    ASSERT_NE(backdrop, nullptr);
    const auto leafIcon = folderIcon->folder()->listAtIndex(0)->icons().front();
    const auto iconView = root->viewMap()->mappedIconViewForIcon(leafIcon);
    ASSERT_NE(iconView, nullptr);
    // Taken before the push, while nothing is scaled, and in the backdrop's own coordinates,
    // because the expected anchor point is worked out from it below.
    const Point iconCenter = iconView->convertPointToView(iconView->iconImageCenter(), backdrop);
    const Rect frameBefore = backdrop->frame();

    push(leafIcon, "launch");
    RunLoop::advance(kIntoTheZoom);
    EXPECT_TRUE(backdrop->isFrozen()) << "the blur holds still while the application opens";
    EXPECT_EQ(backdrop->transform(), AffineTransform::makeScale(1.5, 1.5));
    const Rect bounds = backdrop->bounds();
    // An anchor point is a fraction of the bounds, and scaling leaves that point in place. In
    // bounds 375 wide starting at 0, an icon centre at x = 150 would give 150 / 375 = 0.4.
    EXPECT_NEAR(backdrop->layer()->anchorPoint().x, (iconCenter.x - bounds.minX()) / bounds.width(), 1e-6);
    EXPECT_NEAR(backdrop->layer()->anchorPoint().y, (iconCenter.y - bounds.minY()) / bounds.height(), 1e-6);
    const auto scaling = root->contentView()->scalingView();
    ASSERT_NE(scaling, nullptr);
    EXPECT_EQ(scaling->transform(), AffineTransform::makeScale(1.5, 1.5)) << "the folder's box grows with it";
    RunLoop::advance(kFolderZoomTime);
    EXPECT_EQ(heard, std::vector<std::string>{"launch YES"});
    EXPECT_EQ(backdrop->transform(), AffineTransform::makeScale(1.5, 1.5)) << "it stays grown while the application shows";

    pop("back");
    RunLoop::advance(kFolderZoomTime);
    EXPECT_EQ(heard, (std::vector<std::string>{"launch YES", "back YES"}));
    EXPECT_EQ(backdrop->transform(), AffineTransform());
    EXPECT_EQ(scaling->transform(), AffineTransform());
    // Undoing the scale is not enough: moving a layer's anchor point without adjusting its
    // position shifts the frame. So the anchor must be back in the centre and the frame equal to
    // the one taken before the launch.
    EXPECT_EQ(backdrop->layer()->anchorPoint(), (Point{0.5, 0.5}));
    EXPECT_EQ(backdrop->frame(), frameBefore);
    EXPECT_FALSE(backdrop->isFrozen());
    EXPECT_TRUE(controller->hasOpenFolder()) << "back in the folder it opened from";
}

TEST_F(KSHomeScreenTransitionTests, EachAnimatedStepRecentresTheMotionEffects) {
    // The counter belongs to a shared instance and need not start at zero, so the test compares
    // with this first reading.
    const int before = TKMotionEffects::sharedInstance()->recenterCount();
    openFolder();
    EXPECT_EQ(TKMotionEffects::sharedInstance()->recenterCount(), before + 1);
    pop("close");
    RunLoop::advance(kFolderZoomTime);
    EXPECT_EQ(TKMotionEffects::sharedInstance()->recenterCount(), before + 2);
}

TEST(KSHomeScreenPictureInPicture, FloatingVideoKeepsClearOfTheDockOnlyWhileTheRootPagesShow) {
    KSTestShell shell;
    const auto controller = hometest::showIdleHomeScreen(shell, 1, {375, 667}, 2);
    ASSERT_NE(controller, nullptr);
    // Floating video, as on a tablet.
    SWPlatform::sharedInstance()->setDeviceClass(2);
    // The home screen was shown with device class 1; the class is 2 from here on, before any
    // margin is read.
    const auto pictureInPicture = KSShellServices::current().multitasking().pipController();
    ASSERT_NE(pictureInPicture, nullptr);
    const auto folderIcon = std::dynamic_pointer_cast<KSFolderIcon>(controller->rootIconListAtIndex(0)->icons().back());
    ASSERT_NE(folderIcon, nullptr);
    const double dock = KSDockIconListView::defaultHeight();
    controller->pushExpandedIconWithTransitionRequestAnimatedCompletion(folderIcon, nullptr, true, nullptr);
    // Read right after the push with no run loop step, so the margin has to change when the
    // transition starts, not when it ends. The same goes for the pop below, where the dock's
    // height counts while the folder is still closing.
    EXPECT_EQ(pictureInPicture->_pictureInPictureWindowMargin().bottom, 0) << "an open folder hides the dock";
    RunLoop::advance(kFolderZoomTime);
    controller->popExpandedIconWithTransitionRequestAnimatedCompletion(nullptr, true, nullptr);
    EXPECT_EQ(pictureInPicture->_pictureInPictureWindowMargin().bottom, dock);
    // Lets the closing end before the shell is torn down.
    RunLoop::advance(kFolderZoomTime);
}
