#include "search/KSIsolationTankController.h"
#include "search/KSIsolationTankWindow.h"
#include "search/KSMultiplexedHostView.h"
#include "search/KSMultiplexingViewController.h"

#include "kestrinefoundation/KSFTouchPassThroughView.h"
#include "kestrineui/KSUINotificationNames.h"
#include "rearward/RWSTouchInjector.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKSSceneTransitionContext.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKSceneManagerObserver.h"

#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "sillwork/SWAnimationSettings.h"
#include "toolkit/TKScrollView.h"
#include "toolkit/TKTextSelectionNotifications.h"
#include "toolkit/TKTouch.h"
#include "toolkit/TKView.h"
#include "toolkit/TKViewControllerTransitioning.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// What reached a responder: "<side> <phase>", the side being the window the
// touch was delivered to ("tank" or "host").
using Log = std::vector<std::string>;

std::string sideOf(const std::shared_ptr<TKTouch>& touch) {
    return std::dynamic_pointer_cast<KSIsolationTankWindow>(touch->window()) ? "tank" : "host";
}

void record(Log& log, const char* phase, const TKTouchSet& touches) {
    for (const auto& touch : touches) {
        log.push_back(sideOf(touch) + " " + phase);
    }
}

// Records its touches, then passes them along the responder chain.
template <class Base> class Recording : public Base {
public:
    using Base::Base;
    void touchesBeganWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override {
        record(log, "began", touches);
        Base::touchesBeganWithEvent(touches, event);
    }
    void touchesEndedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override {
        record(log, "ended", touches);
        Base::touchesEndedWithEvent(touches, event);
    }
    void touchesCancelledWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override {
        record(log, "cancelled", touches);
        Base::touchesCancelledWithEvent(touches, event);
    }
    Log log;
};

class EditableView final : public TKView {
public:
    bool canBecomeFirstResponder() const override { return true; }
};

// The isolated content: a recording view, with a vertical scroll view and
// something that can become first responder inside.
class Content final : public TKViewController {
public:
    void loadView() override {
        setView(contentView);
        scroll->setContentSize({375, 2000});
        contentView->addSubview(scroll);
        contentView->addSubview(editable);
    }
    const std::shared_ptr<Recording<TKView>> contentView = std::make_shared<Recording<TKView>>();
    const std::shared_ptr<TKScrollView> scroll = std::make_shared<TKScrollView>(Rect{{0, 300}, {375, 300}});
    const std::shared_ptr<EditableView> editable = std::make_shared<EditableView>();
};

// Isolated content that lets touches through where it shows nothing: a
// pass-through view holding one button-sized view in its top left corner.
class SparseContent final : public TKViewController {
public:
    void loadView() override {
        setView(std::make_shared<KSFTouchPassThroughView>());
        view()->addSubview(button);
    }
    const std::shared_ptr<Recording<TKView>> button = std::make_shared<Recording<TKView>>(Rect{{0, 0}, {100, 100}});
};

class Host final : public Recording<KSMultiplexingViewController> {
public:
    Host() : Recording<KSMultiplexingViewController>(std::string("TouchIsolation")) {}
    std::shared_ptr<TKViewController> createViewControllerForIsolation() override {
        if (sparse) {
            return std::make_shared<SparseContent>();
        }
        return std::make_shared<Content>();
    }
    bool wantsToShareTouches() const override { return shares; }
    void textSelectionInteractionWillBegin() override { log.push_back("selection begins"); }
    void textSelectionInteractionDidEnd() override { log.push_back("selection ends"); }
    bool shares = true;
    bool sparse = false;
};

// Holds a host in a horizontally paging scroll view, as the home screen
// holds its pages.
class Pages final : public TKViewController {
public:
    explicit Pages(std::shared_ptr<Host> host) : host(std::move(host)) {}
    void viewDidLoad() override {
        TKViewController::viewDidLoad();
        scroll->setFrame(view()->bounds());
        scroll->setContentSize({view()->bounds().size.width * 2, view()->bounds().size.height});
        scroll->setPagingEnabled(true);
        view()->addSubview(scroll);
        addChildViewController(host);
        host->view()->setFrame(view()->bounds());
        scroll->addSubview(host->view());
        host->didMoveToParentViewController(sharedFromThis<TKViewController>());
    }
    const std::shared_ptr<Host> host;
    const std::shared_ptr<TKScrollView> scroll = std::make_shared<TKScrollView>();
};

class KSIsolationTouchTests : public ::testing::Test {
protected:
    std::shared_ptr<TKWindow> show(const std::shared_ptr<TKViewController>& root) {
        auto window = std::make_shared<TKWindow>();
        window->setRootViewController(root);
        window->setHidden(false);
        RunLoop::runUntilIdle();
        return window;
    }
    std::shared_ptr<Content> contentOf(const std::shared_ptr<Host>& shown) {
        return std::dynamic_pointer_cast<Content>(shown->hostingDelegate()->isolatedViewController());
    }
    const std::shared_ptr<RWSTouchInjector> fingers = RWSTouchInjector::sharedInstance();
};

// A change of the host's size that runs what is registered alongside it
// only when asked to, over `duration` seconds.
class HostResize final : public TKViewControllerTransitionCoordinator {
public:
    explicit HostResize(double duration) : _duration(duration) {}
    bool isAnimated() const override { return _duration > 0; }
    TimeInterval transitionDuration() const override { return _duration; }
    bool isCancelled() const override { return false; }
    bool animateAlongsideTransitionCompletion(Block animation, Block) override {
        alongside.push_back(std::move(animation));
        return true;
    }
    void runAlongside() const {
        for (const auto& block : alongside) {
            if (block) {
                block(*this);
            }
        }
    }
    std::vector<Block> alongside;

private:
    const double _duration;
};

// The transition contexts the tank's scene is updated with.
class SceneUpdates final : public WKSceneManagerObserver {
public:
    void sceneManagerWillUpdateSceneWithSettingsTransitionContext(
        const std::shared_ptr<WKSceneManager>&, const std::shared_ptr<WKScene>& scene,
        const std::shared_ptr<const WKSSceneSettings>& settings,
        const std::shared_ptr<WKSSceneTransitionContext>& context) override {
        if (scene->identifier() == sceneIdentifier) {
            frames.push_back(settings->frame());
            contexts.push_back(context);
        }
    }
    std::string sceneIdentifier;
    std::vector<Rect> frames;
    std::vector<std::shared_ptr<WKSSceneTransitionContext>> contexts;
};

// The active host's change of size reaches the tank's scene and content
// alongside the host's own change: over its duration and with the turn's
// drawing fence when it animates, at once when nothing coordinates it.
TEST_F(KSIsolationTouchTests, TheActiveHostsNewSizeReachesTheSceneAlongsideItsChangeWithItsDurationAndAFence) {
    const auto host = std::make_shared<Host>();
    const auto window = show(host);
    const auto tank = host->hostingDelegate();
    const auto updates = std::make_shared<SceneUpdates>();
    ASSERT_NE(tank->isolationWindow()->scene(), nullptr);
    updates->sceneIdentifier = tank->isolationWindow()->scene()->identifier();
    WKSceneManager::sharedInstance()->addObserver(updates);
    const auto content = contentOf(host);

    const auto resize = std::make_shared<HostResize>(0.4);
    tank->viewWillTransitionToSizeWithTransitionCoordinatorForRequester({375, 500}, resize, host->contextHostRequester());
    EXPECT_TRUE(updates->frames.empty()) << "nothing until the change runs";
    ASSERT_EQ(resize->alongside.size(), 1u);
    resize->runAlongside();
    ASSERT_EQ(updates->frames.size(), 1u);
    EXPECT_EQ(updates->frames[0], (Rect{{0, 0}, {375, 500}}));
    ASSERT_NE(updates->contexts[0], nullptr);
    ASSERT_NE(updates->contexts[0]->animationSettings(), nullptr);
    EXPECT_DOUBLE_EQ(updates->contexts[0]->animationSettings()->duration(), 0.4);
    EXPECT_NE(updates->contexts[0]->animationFence(), nullptr);
    EXPECT_EQ(content->view()->frame(), (Rect{{0, 0}, {375, 500}}));

    tank->viewWillTransitionToSizeWithTransitionCoordinatorForRequester({375, 400}, nullptr, host->contextHostRequester());
    ASSERT_EQ(updates->frames.size(), 2u);
    EXPECT_EQ(updates->frames[1], (Rect{{0, 0}, {375, 400}}));
    EXPECT_EQ(content->view()->frame(), (Rect{{0, 0}, {375, 400}}));

    tank->viewWillTransitionToSizeWithTransitionCoordinatorForRequester({100, 100}, nullptr, "not hosting");
    EXPECT_EQ(updates->frames.size(), 2u) << "only the active host resizes the tank";
}

TEST_F(KSIsolationTouchTests, ATouchOnTheActiveHostReachesTheIsolatedContentAndTheHost) {
    const auto host = std::make_shared<Host>();
    const auto window = show(host);
    const auto tank = host->hostingDelegate();
    ASSERT_TRUE(tank->isSharingTouchesWithIsolatedView());
    EXPECT_FALSE(tank->shouldSupressTouchesForIsolatedView());
    const auto content = contentOf(host);

    ASSERT_TRUE(fingers->tap({100, 100}));
    EXPECT_EQ(content->contentView->log, (Log{"tank began", "tank ended"}));
    // The host hears its own touch, and the content's, which continues its
    // responder chain in the host.
    EXPECT_EQ(host->log, (Log{"tank began", "host began", "tank ended", "host ended"}));

    // A host that does not share touches leaves them all to the content.
    window->setHidden(true);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(tank->isSharingTouchesWithIsolatedView());
    host->shares = false;
    host->log.clear();
    window->setHidden(false);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(tank->isSharingTouchesWithIsolatedView());
    EXPECT_FALSE(tank->shouldSupressTouchesForIsolatedView());
    ASSERT_TRUE(fingers->tap({100, 100}));
    EXPECT_EQ(host->log, (Log{"tank began", "tank ended"}));
}

TEST_F(KSIsolationTouchTests, OnlyTheActiveHostShowsTheContentToTouches) {
    const auto first = std::make_shared<Host>();
    const auto firstWindow = show(first);
    const auto tank = first->hostingDelegate();
    const auto content = contentOf(first);
    const auto second = std::make_shared<Host>();
    const auto secondWindow = show(second);
    ASSERT_EQ(tank->activeRequester(), second->contextHostRequester());
    EXPECT_EQ(first->multiplexedHostingView()->hostedContextId(), 0u);
    EXPECT_EQ(second->multiplexedHostingView()->hostedContextId(), tank->isolationWindow()->_contextId());
    EXPECT_TRUE(tank->isSharingTouchesWithIsolatedView());

    // The second window is in front: its host shares. Behind it, the first host's snapshot takes touches alone.
    ASSERT_TRUE(fingers->tap({100, 100}));
    EXPECT_EQ(second->log, (Log{"tank began", "host began", "tank ended", "host ended"}));
    secondWindow->setHidden(true);
    RunLoop::runUntilIdle();
    EXPECT_EQ(tank->activeRequester(), first->contextHostRequester());
    EXPECT_TRUE(tank->isSharingTouchesWithIsolatedView());
    content->contentView->log.clear();
    ASSERT_TRUE(fingers->tap({100, 100}));
    EXPECT_EQ(content->contentView->log, (Log{"tank began", "tank ended"}));

    // Without an active requester the tank window takes no touch.
    firstWindow->setHidden(true);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(tank->activeRequester().empty());
    EXPECT_TRUE(tank->shouldSupressTouchesForIsolatedView());
}

TEST_F(KSIsolationTouchTests, DraggingTheHostCancelsTheContentsTouchesAndTheReverse) {
    const auto host = std::make_shared<Host>();
    const auto pages = std::make_shared<Pages>(host);
    const auto window = show(pages);
    const auto tank = host->hostingDelegate();
    const auto content = contentOf(host);
    ASSERT_TRUE(tank->isSharingTouchesWithIsolatedView());

    // Paging the host: the content lets go.
    ASSERT_TRUE(fingers->swipe({300, 200}, {100, 200}, 0.2, 10));
    RunLoop::advance(0.1);
    EXPECT_TRUE(tank->isCancelingTouchesInIsolatedView());
    EXPECT_FALSE(tank->isCancelingTouchesInHostingContext());
    // A drag in a scroll view of neither side changes nothing.
    NotificationCenter::defaultCenter()->post(TKScrollViewWillBeginDraggingNotification,
                                              std::make_shared<TKScrollView>());
    EXPECT_FALSE(tank->isCancelingTouchesInHostingContext());
    RunLoop::advance(1);
    EXPECT_FALSE(tank->isCancelingTouchesInIsolatedView());
    EXPECT_EQ(content->contentView->log, (Log{"tank began", "tank cancelled"}));

    // Scrolling the content: the host lets go.
    RunLoop::advance(1);
    pages->scroll->setContentOffset({0, 0});
    host->log.clear();
    content->contentView->log.clear();
    ASSERT_TRUE(fingers->swipe({200, 550}, {200, 350}, 0.2, 10));
    RunLoop::advance(0.1);
    EXPECT_TRUE(tank->isCancelingTouchesInHostingContext());
    RunLoop::advance(1);
    EXPECT_FALSE(tank->isCancelingTouchesInHostingContext());
    EXPECT_NE(content->scroll->contentOffset().y, 0);
    // The host's own touch ends as the drag begins, before the content's
    // scroll view takes the content's touch from its view.
    EXPECT_EQ(host->log, (Log{"tank began", "host began", "host cancelled", "tank cancelled"}));
    (void)window;
}

TEST_F(KSIsolationTouchTests, WhereTheIsolatedContentShowsNothingTheHostTakesTheTouch) {
    const auto host = std::make_shared<Host>();
    host->shares = false;
    host->sparse = true;
    const auto pages = std::make_shared<Pages>(host);
    const auto window = show(pages);
    const auto content = std::dynamic_pointer_cast<SparseContent>(host->hostingDelegate()->isolatedViewController());
    ASSERT_NE(content, nullptr);

    // A tap on the content's view reaches it in the tank.
    ASSERT_TRUE(fingers->tap({50, 50}));
    EXPECT_EQ(content->button->log, (Log{"tank began", "tank ended"}));

    // A drag where the content has nothing pages the host's scroll view
    // behind it, although the host does not share the content's touches.
    host->log.clear();
    ASSERT_TRUE(fingers->swipe({300, 400}, {60, 400}, 0.2, 10));
    RunLoop::advance(1);
    EXPECT_EQ(pages->scroll->contentOffset().x, window->bounds().size.width);
    EXPECT_EQ(host->log, (Log{"host began", "host cancelled"}));
}

TEST_F(KSIsolationTouchTests, RespondersInTheTankFollowTheActiveHost) {
    const auto first = std::make_shared<Host>();
    const auto firstWindow = show(first);
    const auto tank = first->hostingDelegate();
    const auto content = contentOf(first);
    EXPECT_EQ(tank->nextResponder(), first->multiplexedHostingView()->nextResponder());
    EXPECT_EQ(tank->hostWindowForFirstResponderInIsolation(), nullptr);

    // Text selection inside the tank is told to the active host only while
    // something in the tank is first responder.
    NotificationCenter::defaultCenter()->post(std::string(TKTextSelectionInteractionWillBeginNotification));
    ASSERT_TRUE(content->editable->becomeFirstResponder());
    EXPECT_EQ(tank->hostWindowForFirstResponderInIsolation(), firstWindow);
    NotificationCenter::defaultCenter()->post(std::string(TKTextSelectionInteractionWillBeginNotification));
    NotificationCenter::defaultCenter()->post(std::string(TKTextSelectionInteractionDidEndNotification));
    EXPECT_EQ(first->log, (Log{"selection begins", "selection ends"}));

    // A display launching takes the first responder away from the tank.
    NotificationCenter::defaultCenter()->post(std::string(KSDisplayDidLaunchNotification));
    EXPECT_FALSE(content->editable->isFirstResponder());

    // So does the active host handing over to another.
    ASSERT_TRUE(content->editable->becomeFirstResponder());
    const auto second = std::make_shared<Host>();
    const auto secondWindow = show(second);
    EXPECT_FALSE(content->editable->isFirstResponder());
    EXPECT_EQ(tank->nextResponder(), second->multiplexedHostingView()->nextResponder());
    EXPECT_NE(tank->nextResponder(), first->multiplexedHostingView()->nextResponder());
    (void)secondWindow;
}

} // namespace
