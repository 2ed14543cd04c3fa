#include "cover/KSFoyerBehavior.h"
#include "cover/KSFoyerPluginViewController.h"
#include "cover/KSFoyerPresentation.h"
#include "cover/KSFoyerPresentationViewController.h"
#include "cover/KSFoyerRegion.h"
#include "cover/tests/KSFoyerLockedShellTest.h"

#include "legacylock/KSLockScreenPlugin.h"
#include "legacylock/KSLockScreenPluginManager.h"

#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"
#include "harness/TestEnvironment.h"
#include "kestrineui/KSLockScreenPluginAppearance.h"
#include "kestrineui/KSLockScreenPluginContext.h"
#include "kestrineui/KSMutableLockScreenPluginPresentation.h"
#include "sillwork/SWPluginClassRegistry.h"
#include "sillwork/SWPluginManager.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"
#include "toolkit/TKViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// How the next plug-in controller made by a bundle starts.
struct PluginSetup {
    std::int64_t priority = 0;
    std::int64_t presentationStyle = 2;
    std::uint64_t restricted = 0;
    std::int64_t notificationBehavior = 0;
};
PluginSetup nextSetup;

class PluginContentViewController final : public TKViewController {};

class PluginContentController final : public Object, public KSLockScreenPluginController {
public:
    PluginContentController() : setup(nextSetup) {
        appearance->setPresentationStyle(setup.presentationStyle);
        appearance->setRestrictedCapabilities(setup.restricted);
        appearance->setNotificationBehavior(setup.notificationBehavior);
    }

    std::shared_ptr<KSLockScreenPluginAgent> pluginAgent() const override { return agent.lock(); }
    void setPluginAgent(const std::shared_ptr<KSLockScreenPluginAgent>& newAgent) override { agent = newAgent; }
    std::int64_t pluginPriority() const override { return setup.priority; }
    std::shared_ptr<TKViewController> pluginViewController() const override { return viewController; }
    std::shared_ptr<const KSLockScreenPluginAppearance> pluginAppearance() const override { return appearance; }
    void updateForPresentation(const std::shared_ptr<Object>& presentation) override {
        presentations.push_back(std::dynamic_pointer_cast<KSMutableLockScreenPluginPresentation>(presentation));
    }

    void updateAppearance(const std::function<void(KSLockScreenPluginAppearanceContext&)>& change) {
        change(*appearance);
        agent.lock()->pluginControllerUpdateAppearance(
            std::static_pointer_cast<KSLockScreenPluginController>(sharedFromThis<PluginContentController>()),
            appearance);
    }

    PluginSetup setup;
    std::weak_ptr<KSLockScreenPluginAgent> agent;
    std::shared_ptr<PluginContentViewController> viewController = std::make_shared<PluginContentViewController>();
    std::shared_ptr<KSLockScreenPluginAppearanceContext> appearance =
        std::make_shared<KSLockScreenPluginAppearanceContext>();
    std::vector<std::shared_ptr<KSMutableLockScreenPluginPresentation>> presentations;
};

const SWPluginClassRegistrar<PluginContentController> registrar("KSFoyerTestPluginContentController");

class LifecycleRecorder final : public KSLockScreenPluginLifecycleObserver {
public:
    void willPresentLockScreenPlugin(const std::shared_ptr<KSLockScreenPlugin>& plugin) override {
        log.push_back("will present " + plugin->name());
    }
    void didPresentLockScreenPlugin(const std::shared_ptr<KSLockScreenPlugin>& plugin) override {
        log.push_back("did present " + plugin->name());
    }
    void willDismissLockScreenPlugin(const std::shared_ptr<KSLockScreenPlugin>& plugin) override {
        log.push_back("will dismiss " + plugin->name());
    }
    void didDismissLockScreenPlugin(const std::shared_ptr<KSLockScreenPlugin>& plugin) override {
        log.push_back("did dismiss " + plugin->name());
    }
    std::vector<std::string> log;
};

// The locked cover with plug-in bundles of the test controller in the shell's plug-in folder.
class KSFoyerPluginContentTests : public KSFoyerLockedShellTest {
protected:
    void SetUp() override {
        nextSetup = {};
        KSFoyerLockedShellTest::SetUp();
        folder = FileManager::join(TestEnvironment::home(), "FoyerPlugIns");
        const auto plugins = SWPluginManager::mainManager();
        plugins->setShellPluginFolder(folder);
        plugins->setPluginFolders({folder});
        ASSERT_TRUE(cover->pluginManager());
        ASSERT_TRUE(cover->pluginManager()->isEnabled());
    }

    std::shared_ptr<KSLockScreenPlugin> enable(const std::string& name, PluginSetup setup = {}) {
        const Value info{{"BundleIdentifier", "com.example." + name},
                         {"PrincipalClass", "KSFoyerTestPluginContentController"}};
        const auto bundle = FileManager::join(folder, name + ".lockbundle");
        EXPECT_EQ(PropertyList::writeFile(info, FileManager::join(bundle, "Info.plist"), PropertyList::Format::XML),
                  std::nullopt);
        nextSetup = setup;
        const auto manager = cover->pluginManager();
        EXPECT_TRUE(manager->enableLockScreenPluginWithContext(KSLockScreenPluginContext::contextWithName(name)));
        RunLoop::advance(1);
        return manager->plugins().at(name);
    }

    static std::shared_ptr<PluginContentController> controllerOf(const std::shared_ptr<KSLockScreenPlugin>& plugin) {
        return std::dynamic_pointer_cast<PluginContentController>(plugin->controller());
    }

    bool onModalLayer(const std::shared_ptr<KSFoyerViewControllerBase>& content) const {
        const auto contents = cover->modalPresentationController()->contentViewControllers();
        return std::find(contents.begin(), contents.end(), content) != contents.end();
    }

    std::string folder;
};

TEST_F(KSFoyerPluginContentTests, TheDisplayedPluginShowsInsideTheMainPage) {
    const auto plugin = enable("Maps");
    const auto content = cover->pluginViewController();
    ASSERT_TRUE(content);
    EXPECT_EQ(content->plugin(), plugin);
    EXPECT_EQ(content->foyerIdentifier(), "KSFoyerPluginViewController-Maps");
    EXPECT_EQ(cover->pluginViewControllerPresentationStyle(), KSFoyerPluginViewController::kPresentationStyleMainPage);
    EXPECT_FALSE(onModalLayer(content));
    EXPECT_TRUE(content->presenter());
    ASSERT_TRUE(content->isViewLoaded());
    EXPECT_TRUE(content->view()->window());
    // The plug-in hears of the cover while its content is on screen.
    EXPECT_EQ(plugin->delegate(), content);
    const auto behavior = KSFoyerBehavior::behaviorForProvider(content.get());
    EXPECT_EQ(behavior->scrollingStrategy(), KSFoyerScrollingStrategy::Always);
    EXPECT_EQ(behavior->idleTimerDuration(), KSFoyerIdleTimerDuration::UserAction);
    EXPECT_EQ(behavior->idleTimerMode(), KSFoyerIdleTimerMode::Manual);
    EXPECT_EQ(behavior->idleWarnMode(), KSFoyerIdleWarnMode::Disabled);
}

TEST_F(KSFoyerPluginContentTests, APluginThatTurnsModalMovesToTheModalLayerWithoutAnimation) {
    const auto plugin = enable("Maps");
    const auto content = cover->pluginViewController();
    ASSERT_TRUE(content);
    const auto recorder = std::make_shared<LifecycleRecorder>();
    plugin->addLifecycleObserver(recorder);
    controllerOf(plugin)->updateAppearance([](KSLockScreenPluginAppearanceContext& appearance) {
        appearance.setPresentationStyle(KSFoyerPluginViewController::kPluginPresentationStyleModal);
    });
    RunLoop::advance(0.1);
    EXPECT_EQ(cover->pluginViewController(), content);
    EXPECT_EQ(cover->pluginViewControllerPresentationStyle(), KSFoyerPluginViewController::kPresentationStyleModal);
    EXPECT_TRUE(onModalLayer(content));
    // Each pair in order; the dismissal may end after the presentation began.
    const auto at = [&](const std::string& entry) {
        return std::find(recorder->log.begin(), recorder->log.end(), entry) - recorder->log.begin();
    };
    ASSERT_EQ(recorder->log.size(), 4u);
    EXPECT_LT(at("will dismiss Maps"), at("did dismiss Maps"));
    EXPECT_LT(at("will dismiss Maps"), at("will present Maps"));
    EXPECT_LT(at("will present Maps"), at("did present Maps"));
    EXPECT_EQ(KSFoyerBehavior::behaviorForProvider(content.get())->scrollingStrategy(),
              KSFoyerScrollingStrategy::Inherit);
}

TEST_F(KSFoyerPluginContentTests, AHigherPluginReplacesTheShownOneAndTheLastLeavesNothing) {
    const auto low = enable("Low", {.priority = 1});
    const auto lowContent = cover->pluginViewController();
    const auto recorder = std::make_shared<LifecycleRecorder>();
    low->addLifecycleObserver(recorder);
    const auto high = enable("High", {.priority = 5});
    ASSERT_TRUE(cover->pluginViewController());
    EXPECT_EQ(cover->pluginViewController()->plugin(), high);
    RunLoop::advance(2);
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"will dismiss Low", "did dismiss Low"}));
    EXPECT_FALSE(lowContent->presenter());

    cover->pluginManager()->disableLockScreenPluginWithContext(KSLockScreenPluginContext::contextWithName("High"));
    cover->pluginManager()->disableLockScreenPluginWithContext(KSLockScreenPluginContext::contextWithName("Low"));
    RunLoop::advance(2);
    EXPECT_FALSE(cover->pluginViewController());
    EXPECT_EQ(cover->pluginViewControllerPresentationStyle(), 0);
}

TEST_F(KSFoyerPluginContentTests, ThePluginsRankFollowsItsKindAndWhatItRestricts) {
    struct Case {
        const char* name;
        std::uint64_t restricted;
        std::int64_t notificationBehavior;
        std::int64_t priority;
    };
    const std::uint64_t tapmark = KSFoyerCapabilityTapmark;
    for (const Case& c : {Case{KSLockScreenPluginManager::kLostModePluginName, tapmark, 0, 560},
                          Case{KSLockScreenPluginManager::kLostModePluginName, 0, 0, 540},
                          Case{"Ordinary", tapmark, 0, 530}, Case{"Ordinary", 0, 3, 3}, Case{"Ordinary", 0, 0, 6}}) {
        SCOPED_TRACE(testing::Message() << c.name << " restricting " << c.restricted);
        const auto plugin = enable(c.name, {.restricted = c.restricted, .notificationBehavior = c.notificationBehavior});
        const auto content = KSFoyerPluginViewController::withLockScreenPlugin(plugin);
        EXPECT_EQ(content->presentationPriority(), c.priority);
        cover->pluginManager()->disableLockScreenPluginWithContext(KSLockScreenPluginContext::contextWithName(c.name));
        RunLoop::advance(1);
    }
}

TEST_F(KSFoyerPluginContentTests, ContentOfOthersHidesThePluginAndItsControllerHearsTheInsets) {
    enable("Maps");
    const auto content = cover->pluginViewController();
    ASSERT_TRUE(content && content->view()->window());
    const auto controller = controllerOf(content->plugin());
    const std::shared_ptr<TKCoordinateSpace> space = content->view()->window();
    auto presentation = KSFoyerPresentation::presentationWithCoordinateSpace(space);
    presentation->addRegion(
        KSFoyerRegion::regionForCoordinateSpaceWithExtent(space, Rect::make(0, 0, 100, 100))->role(KSFoyerRegionRole::Content));
    controller->presentations.clear();
    content->updateForPresentation(presentation);
    EXPECT_DOUBLE_EQ(content->view()->alpha(), 0);
    ASSERT_EQ(controller->presentations.size(), 1u);
    ASSERT_TRUE(controller->presentations.front());
    EXPECT_TRUE(controller->presentations.front()->legibilitySettings());

    content->updateForPresentation(KSFoyerPresentation::presentationWithCoordinateSpace(space));
    EXPECT_DOUBLE_EQ(content->view()->alpha(), 1);
}

TEST_F(KSFoyerPluginContentTests, NoPluginMakesNoContentAndActionsAreRefused) {
    EXPECT_FALSE(KSFoyerPluginViewController::withLockScreenPlugin(nullptr));
    const auto plugin = enable("Maps");
    EXPECT_FALSE(cover->pluginManagerPluginHandleAction(*cover->pluginManager(), plugin, nullptr));
}

TEST_F(KSFoyerPluginContentTests, TheContentGoesWithTheDisplay) {
    enable("Maps");
    ASSERT_TRUE(cover->pluginViewController());
    manager->unlockUIFromSourceWithOptions(11, Value());
    RunLoop::advance(3);
    EXPECT_FALSE(cover->pluginViewController());
    EXPECT_FALSE(cover->pluginManager()->isEnabled());
}

} // namespace
