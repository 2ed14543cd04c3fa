/*
 * Checks how lock screen plug-ins become content of the cover. Bundles written to a test folder
 * name a registered test controller; enabling one through the plug-in manager creates the plug-in,
 * and the cover wraps the displayed one in a content view controller, inside the main page or on
 * the modal layer. Appearance changes run from the plug-in's controller through the plug-in to the
 * cover, and button presses run the other way. Actions sent by the controller are accepted or
 * refused. A controller's setup passes through a shared nextSetup, so it has to be stored before
 * enabling.
 */
#include "base/KSShellServices.h"
#include "cover/KSFoyerAppearance.h"
#include "cover/KSFoyerEmergencyDialerViewController.h"
#include "cover/KSFoyerPluginViewController.h"
#include "cover/KSFoyerPresentation.h"
#include "cover/KSFoyerPresentationViewController.h"
#include "cover/KSFoyerRegion.h"
#include "cover/tests/KSFoyerLockedShellTest.h"
#include "testsupport/KSTestLockScreenPluginController.h"
#include "workspace/KSFoyerBehavior.h"
#include "workspace/KSFoyerEvent.h"

#include "applications/KSApplication.h"
#include "legacylock/KSLockScreenPlugin.h"
#include "legacylock/KSLockScreenPluginManager.h"
#include "lock/KSLockScreenActionContextFactory.h"
#include "notifications/KSCardfoldNotificationSource.h"
#include "workspace/KSLockScreenActionContext.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "foundation/FileManager.h"
#include "graphics/TKColor.h"
#include "foundation/PropertyList.h"
#include "harness/TestEnvironment.h"
#include "kestrineservices/KSSCardItem.h"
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

using PluginSetup = KSTestLockScreenPluginSetup;
using PluginContentController = KSTestLockScreenPluginController;

// Runs during static initialisation, before a test can enable a plug-in. The name has to match the
// PrincipalClass that writeBundle puts into the bundles, or the controller class would not be
// found.
const SWPluginClassRegistrar<PluginContentController> registrar("KSFoyerTestPluginContentController");

// Puts the four lifecycle calls into one list with the plug-in's name, such as will dismiss Low,
// so that tests can check the order across presentations and dismissals.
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
        // nextSetup outlives a test. Clearing it keeps the last test's setup out of this one,
        // above all for the pass test, which writes a bundle without going through enable.
        KSTestLockScreenPluginController::nextSetup() = {};
        KSFoyerLockedShellTest::SetUp();
        folder = FileManager::join(TestEnvironment::home(), "FoyerPlugIns");
        const auto plugins = SWPluginManager::mainManager();
        plugins->setShellPluginFolder(folder);
        // The search list holds just the test's own folder, where writeBundle puts its bundles.
        plugins->setPluginFolders({folder});
        ASSERT_TRUE(cover->plugins().manager());
        ASSERT_TRUE(cover->plugins().manager()->isEnabled());
    }

    // For Maps this writes Maps.lockbundle/Info.plist with the identifier com.example.Maps.
    // writeFile answers with an error or nothing, so std::nullopt is success.
    void writeBundle(const std::string& name) {
        const Value info{{"BundleIdentifier", "com.example." + name},
                         {"PrincipalClass", "KSFoyerTestPluginContentController"}};
        const auto bundle = FileManager::join(folder, name + ".lockbundle");
        EXPECT_EQ(PropertyList::writeFile(info, FileManager::join(bundle, "Info.plist"), PropertyList::Format::XML),
                  std::nullopt);
    }

    // Writes the bundle, stores the setup, enables the plug-in by name and gives it a second to
    // appear. handlesEvents from the caller's setup is overwritten; a test that wants presses
    // refused clears it on the controller afterwards. The returned plug-in comes from the
    // manager's map, so it is enabled but not necessarily displayed: a higher one may be in front,
    // or it may be hidden.
    std::shared_ptr<KSLockScreenPlugin> enable(const std::string& name, PluginSetup setup = {}) {
        writeBundle(name);
        // The cover's test plug-ins take the button presses unless a test says otherwise.
        setup.handlesEvents = true;
        KSTestLockScreenPluginController::nextSetup() = setup;
        const auto manager = cover->plugins().manager();
        EXPECT_TRUE(manager->enableLockScreenPluginWithContext(KSLockScreenPluginContext::contextWithName(name)));
        RunLoop::advance(1);
        return manager->plugins().at(name);
    }

    // Gives tests the controller behind a plug-in so they can change its appearance and read what
    // it received; null if the controller is of another class.
    static std::shared_ptr<PluginContentController> controllerOf(const std::shared_ptr<KSLockScreenPlugin>& plugin) {
        return std::dynamic_pointer_cast<PluginContentController>(plugin->controller());
    }

    bool onModalLayer(const std::shared_ptr<KSFoyerViewControllerBase>& content) const {
        const auto contents = cover->layers().modalPresentationController()->contentViewControllers();
        return std::find(contents.begin(), contents.end(), content) != contents.end();
    }

    // Sends the action as the plug-in's bundle does: through its agent.
    bool send(const std::shared_ptr<KSLockScreenPlugin>& plugin,
              const std::shared_ptr<const KSLockScreenPluginAction>& action) {
        // The manager is given the controller, not the plug-in, so it finds the plug-in by itself.
        // The result tells whether the action was accepted.
        return cover->plugins().manager()->pluginControllerSendAction(
            std::static_pointer_cast<KSLockScreenPluginController>(controllerOf(plugin)), action);
    }

    static constexpr const char* kMusic = "com.orvane.Music";
    std::string folder;
};

TEST_F(KSFoyerPluginContentTests, TheDisplayedPluginShowsInsideTheMainPage) {
    const auto plugin = enable("Maps");
    const auto content = cover->plugins().viewController();
    ASSERT_TRUE(content);
    EXPECT_EQ(content->plugin(), plugin);
    EXPECT_EQ(content->foyerIdentifier(), "KSFoyerPluginViewController-Maps");
    EXPECT_EQ(cover->plugins().presentationStyle(), KSFoyerPluginViewController::kPresentationStyleMainPage);
    EXPECT_FALSE(onModalLayer(content));
    EXPECT_TRUE(content->presenter());
    ASSERT_TRUE(content->isViewLoaded());
    EXPECT_TRUE(content->view()->window());
    // The plug-in hears of the cover while its content is on screen.
    EXPECT_EQ(plugin->delegate(), content);
    // These values belong to the wrapping content. The plug-in's own behaviour leaves the idle
    // timer duration at Inherit and its mode at Automatic, as the behaviour test below shows.
    const auto behavior = KSFoyerBehavior::behaviorForProvider(content.get());
    EXPECT_EQ(behavior->scrollingStrategy(), KSFoyerScrollingStrategy::Always);
    EXPECT_EQ(behavior->idleTimerDuration(), KSFoyerIdleTimerDuration::UserAction);
    EXPECT_EQ(behavior->idleTimerMode(), KSFoyerIdleTimerMode::Manual);
    EXPECT_EQ(behavior->idleWarnMode(), KSFoyerIdleWarnMode::Disabled);
}

TEST_F(KSFoyerPluginContentTests, APluginThatTurnsModalMovesToTheModalLayerWithoutAnimation) {
    const auto plugin = enable("Maps");
    const auto content = cover->plugins().viewController();
    ASSERT_TRUE(content);
    const auto recorder = std::make_shared<LifecycleRecorder>();
    // Added after the plug-in is on the main page, so the log starts with the move and its first
    // presentation is not in it.
    plugin->addLifecycleObserver(recorder);
    controllerOf(plugin)->updateAppearance([](KSLockScreenPluginAppearanceContext& appearance) {
        appearance.setPresentationStyle(KSFoyerPluginViewController::kPluginPresentationStyleModal);
    });
    RunLoop::advance(0.1);
    // The content is moved, not replaced: the pointer is the same before and after.
    EXPECT_EQ(cover->plugins().viewController(), content);
    EXPECT_EQ(cover->plugins().presentationStyle(), KSFoyerPluginViewController::kPresentationStyleModal);
    EXPECT_TRUE(onModalLayer(content));
    // Each pair in order; the dismissal may end after the presentation began.
    const auto at = [&](const std::string& entry) {
        // Turns an entry into its position in the log, with the log's size standing for a missing
        // one; with exactly four entries the comparisons below give the order.
        return std::find(recorder->log.begin(), recorder->log.end(), entry) - recorder->log.begin();
    };
    ASSERT_EQ(recorder->log.size(), 4u);
    EXPECT_LT(at("will dismiss Maps"), at("did dismiss Maps"));
    EXPECT_LT(at("will dismiss Maps"), at("will present Maps"));
    EXPECT_LT(at("will present Maps"), at("did present Maps"));
    // On the main page a plug-in's content answers Always; the strategy depends on the
    // presentation style.
    EXPECT_EQ(KSFoyerBehavior::behaviorForProvider(content.get())->scrollingStrategy(),
              KSFoyerScrollingStrategy::Inherit);
}

TEST_F(KSFoyerPluginContentTests, AHigherPluginReplacesTheShownOneAndTheLastLeavesNothing) {
    const auto low = enable("Low", {.priority = 1});
    const auto lowContent = cover->plugins().viewController();
    const auto recorder = std::make_shared<LifecycleRecorder>();
    low->addLifecycleObserver(recorder);
    const auto high = enable("High", {.priority = 5});
    ASSERT_TRUE(cover->plugins().viewController());
    EXPECT_EQ(cover->plugins().viewController()->plugin(), high);
    RunLoop::advance(2);
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"will dismiss Low", "did dismiss Low"}));
    // Kept from before the change, because the cover now hands out the content of High; without a
    // presenter it is really off the cover.
    EXPECT_FALSE(lowContent->presenter());

    // Both are disabled in the same turn, the displayed one first, so Low has no time to settle on
    // the cover before it goes too.
    cover->plugins().manager()->disableLockScreenPluginWithContext(KSLockScreenPluginContext::contextWithName("High"));
    cover->plugins().manager()->disableLockScreenPluginWithContext(KSLockScreenPluginContext::contextWithName("Low"));
    RunLoop::advance(2);
    EXPECT_FALSE(cover->plugins().viewController());
    EXPECT_EQ(cover->plugins().presentationStyle(), 0);
}

TEST_F(KSFoyerPluginContentTests, ThePluginsRankFollowsItsKindAndWhatItRestricts) {
    struct Case {
        const char* name;
        std::uint64_t restricted;
        std::int64_t notificationBehavior;
        std::int64_t priority;
    };
    const std::uint64_t tapmark = KSFoyerCapabilityTapmark;
    // A restricted tapmark lifts a plug-in: lost mode goes from 540 to 560, and an ordinary one
    // gets 530. An ordinary plug-in without that restriction drops far below and is ranked by its
    // notification behaviour, 3 for behaviour 3 and 6 for behaviour 0.
    for (const Case& c : {Case{KSLockScreenPluginManager::kLostModePluginName, tapmark, 0, 560},
                          Case{KSLockScreenPluginManager::kLostModePluginName, 0, 0, 540},
                          Case{"Ordinary", tapmark, 0, 530}, Case{"Ordinary", 0, 3, 3}, Case{"Ordinary", 0, 0, 6}}) {
        SCOPED_TRACE(testing::Message() << c.name << " restricting " << c.restricted);
        const auto plugin = enable(c.name, {.restricted = c.restricted, .notificationBehavior = c.notificationBehavior});
        const auto content = KSFoyerPluginViewController::withLockScreenPlugin(plugin);
        EXPECT_EQ(content->presentationPriority(), c.priority);
        // The cases use the same names again, so each plug-in has to go before the next is enabled
        // with another setup.
        cover->plugins().manager()->disableLockScreenPluginWithContext(KSLockScreenPluginContext::contextWithName(c.name));
        RunLoop::advance(1);
    }
}

TEST_F(KSFoyerPluginContentTests, ContentOfOthersHidesThePluginAndItsControllerHearsTheInsets) {
    enable("Maps");
    const auto content = cover->plugins().viewController();
    ASSERT_TRUE(content && content->view()->window());
    const auto controller = controllerOf(content->plugin());
    const std::shared_ptr<TKCoordinateSpace> space = content->view()->window();
    auto presentation = KSFoyerPresentation::presentationWithCoordinateSpace(space);
    // A content region that the plug-in does not own, 100 by 100 at the origin, is enough to hide
    // the plug-in.
    presentation->addRegion(
        KSFoyerRegion::regionForCoordinateSpaceWithExtent(space, Rect::make(0, 0, 100, 100))->role(KSFoyerRegionRole::Content));
    controller->presentations.clear();
    content->updateForPresentation(presentation);
    // Hidden through its alpha, while the controller still gets the presentation, legibility
    // settings included.
    EXPECT_DOUBLE_EQ(content->view()->alpha(), 0);
    ASSERT_EQ(controller->presentations.size(), 1u);
    ASSERT_TRUE(controller->presentations.front());
    EXPECT_TRUE(controller->presentations.front()->legibilitySettings());

    content->updateForPresentation(KSFoyerPresentation::presentationWithCoordinateSpace(space));
    EXPECT_DOUBLE_EQ(content->view()->alpha(), 1);
}

TEST_F(KSFoyerPluginContentTests, ThePluginsBackgroundAndElementsBecomeTheCoversAppearance) {
    const auto plugin = enable("Maps");
    const auto controller = controllerOf(plugin);
    struct Case {
        std::int64_t pluginStyle;
        KSFoyerBackgroundStyle style;
        bool legible;
    };
    // Styles 1 and 3 both become MediumDark, 2 becomes Dark, and 0 and 4 leave the background to
    // others as Inherit. Legibility settings come just with the dark ones; with Inherit they are
    // null.
    for (const Case& c : {Case{0, KSFoyerBackgroundStyle::Inherit, false},
                          Case{1, KSFoyerBackgroundStyle::MediumDark, true},
                          Case{2, KSFoyerBackgroundStyle::Dark, true},
                          Case{3, KSFoyerBackgroundStyle::MediumDark, true},
                          Case{4, KSFoyerBackgroundStyle::Inherit, false}}) {
        SCOPED_TRACE(c.pluginStyle);
        controller->updateAppearance(
            [&](KSLockScreenPluginAppearanceContext& appearance) { appearance.setBackgroundStyle(c.pluginStyle); });
        const auto appearance = plugin->foyerAppearance();
        ASSERT_TRUE(appearance);
        EXPECT_EQ(appearance->identifier(), "Maps");
        EXPECT_EQ(appearance->backgroundStyle(), c.style);
        EXPECT_EQ(appearance->legibilitySettings() != nullptr, c.legible);
    }

    // Two overrides of the text under the date: the last one wins here.
    const auto red = TKColor::whiteColor();
    controller->updateAppearance([&](KSLockScreenPluginAppearanceContext& appearance) {
        appearance.setElementOverrides({{3, false, std::string("First"), nullptr},
                                        {3, false, std::string("Second"), red},
                                        {2, true, std::nullopt, nullptr},
                                        {1, true, std::nullopt, nullptr}});
    });
    // The two readers differ: asking the plug-in for the override gives the first entry for an
    // element, while building the cover's appearance lets later entries win, so the date view
    // reads Second.
    EXPECT_EQ(plugin->overrideForElement(3)->text, "First");
    auto appearance = plugin->foyerAppearance();
    // Components are found by type and by the plug-in's name as identifier, which keeps them apart
    // from components of other contents.
    const auto date = appearance->componentForTypeIdentifier(KSFoyerComponentType::DateView, "Maps");
    ASSERT_TRUE(date);
    EXPECT_EQ(date->string(), "Second");
    EXPECT_EQ(date->color(), red);
    EXPECT_TRUE(date->isHidden());
    const auto statusBar = appearance->componentForTypeIdentifier(KSFoyerComponentType::StatusBar, "Maps");
    ASSERT_TRUE(statusBar);
    EXPECT_TRUE(statusBar->isHidden());
    // A plug-in on the main page adds no PageContent component, since hiding the page would hide
    // the plug-in with it.
    EXPECT_FALSE(appearance->componentForTypeIdentifier(KSFoyerComponentType::PageContent, "Maps"));

    // A hidden text leaves an empty line; a modal plug-in hides the page.
    controller->updateAppearance([&](KSLockScreenPluginAppearanceContext& appearance) {
        appearance.setElementOverrides({{3, true, std::string("Gone"), nullptr}});
        appearance.setPresentationStyle(KSFoyerPluginViewController::kPluginPresentationStyleModal);
    });
    appearance = plugin->foyerAppearance();
    // An empty string, not the given text: hiding wins over the text set in the same override.
    EXPECT_EQ(appearance->componentForTypeIdentifier(KSFoyerComponentType::DateView, "Maps")->string(), "");
    const auto content = appearance->componentForTypeIdentifier(KSFoyerComponentType::PageContent, "Maps");
    const auto dots = appearance->componentForTypeIdentifier(KSFoyerComponentType::PageControl, "Maps");
    ASSERT_TRUE(content && dots);
    EXPECT_TRUE(content->isHidden());
    EXPECT_TRUE(dots->isHidden());

    // The cover takes it up: the page content hides behind the modal plug-in.
    RunLoop::advance(0.1);
    const auto active = cover->activeAppearance();
    ASSERT_TRUE(active);
    // In the cover's active appearance the component is looked up by the property it sets, no
    // longer by the plug-in's identifier.
    const auto shown =
        active->componentForTypeProperty(KSFoyerComponentType::PageContent, KSFoyerComponentPropertyHidden);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isHidden());

    // A hidden plug-in has no appearance at all, so callers have to expect null.
    controller->updateAppearance([](KSLockScreenPluginAppearanceContext& appearance) { appearance.setHidden(true); });
    EXPECT_FALSE(plugin->foyerAppearance());
}

TEST_F(KSFoyerPluginContentTests, ThePluginsRestrictionsAndNotificationsBecomeTheCoversBehavior) {
    const auto plugin = enable("Maps");
    const auto controller = controllerOf(plugin);
    struct Case {
        std::uint64_t pluginBits;
        KSFoyerCapability coverBits;
    };
    // Plug-in bits from 2 to 512 have a counterpart each on the cover and are translated one by
    // one: 4 | 512 gives camera and notification center together. Bits 1 and 1024 have none and
    // are dropped, leaving 0.
    for (const Case& c : {Case{2, KSFoyerCapabilityVeska}, Case{4, KSFoyerCapabilityCamera},
                          Case{8, KSFoyerCapabilityUnlock}, Case{16, KSFoyerCapabilityLogout},
                          Case{32, KSFoyerCapabilityTapmark}, Case{64, KSFoyerCapabilityMediaControls},
                          Case{128, KSFoyerCapabilityTodayCenter}, Case{256, KSFoyerCapabilityControlCenter},
                          Case{512, KSFoyerCapabilityNotificationCenter}, Case{1 | 1024, 0},
                          Case{4 | 512, KSFoyerCapabilityCamera | KSFoyerCapabilityNotificationCenter}}) {
        SCOPED_TRACE(c.pluginBits);
        controller->updateAppearance(
            [&](KSLockScreenPluginAppearanceContext& appearance) { appearance.setRestrictedCapabilities(c.pluginBits); });
        EXPECT_EQ(plugin->foyerBehavior()->restrictedCapabilities(), c.coverBits);
    }
    struct Notifications {
        std::int64_t pluginBehavior;
        KSFoyerNotificationBehavior behavior;
    };
    // Values 0 to 2 map to Default, Disabled and Temporary; 3 and 5 both end as Inherit.
    for (const Notifications& c : {Notifications{0, KSFoyerNotificationBehavior::Default},
                                   Notifications{1, KSFoyerNotificationBehavior::Disabled},
                                   Notifications{2, KSFoyerNotificationBehavior::Temporary},
                                   Notifications{3, KSFoyerNotificationBehavior::Inherit},
                                   Notifications{5, KSFoyerNotificationBehavior::Inherit}}) {
        SCOPED_TRACE(c.pluginBehavior);
        controller->updateAppearance([&](KSLockScreenPluginAppearanceContext& appearance) {
            appearance.setNotificationBehavior(c.pluginBehavior);
        });
        const auto behavior = plugin->foyerBehavior();
        EXPECT_EQ(behavior->notificationBehavior(), c.behavior);
        // The idle settings stay the same in all cases; the notification behaviour must not touch
        // them.
        EXPECT_EQ(behavior->idleTimerDuration(), KSFoyerIdleTimerDuration::Inherit);
        EXPECT_EQ(behavior->idleTimerMode(), KSFoyerIdleTimerMode::Automatic);
        EXPECT_EQ(behavior->idleWarnMode(), KSFoyerIdleWarnMode::Disabled);
    }

    // The cover's active behaviour follows the displayed plug-in.
    controller->updateAppearance([](KSLockScreenPluginAppearanceContext& appearance) {
        appearance.setRestrictedCapabilities(4);
        appearance.setNotificationBehavior(1);
    });
    RunLoop::advance(0.1);
    const auto active = cover->activeBehavior();
    ASSERT_TRUE(active);
    EXPECT_TRUE(active->areRestrictedCapabilities(KSFoyerCapabilityCamera));
    EXPECT_EQ(active->notificationBehavior(), KSFoyerNotificationBehavior::Disabled);
    // The wrapper still leaves the idle timer to the user.
    EXPECT_EQ(KSFoyerBehavior::behaviorForProvider(cover->plugins().viewController().get())->idleTimerMode(),
              KSFoyerIdleTimerMode::Manual);
}

TEST_F(KSFoyerPluginContentTests, ButtonPressesAreOfferedToThePluginAsItsOwnEvents) {
    const auto plugin = enable("Maps");
    const auto controller = controllerOf(plugin);
    // The test controller accepts what it is offered, so the two refusals come from the plug-in:
    // finger and screen events have no plug-in event and never reach the controller, whose list
    // holds the volume press alone.
    EXPECT_TRUE(plugin->handleFoyerEvent(KSFoyerEvent::eventWithType(KSFoyerEventType::VolumeDownButton)));
    EXPECT_FALSE(plugin->handleFoyerEvent(KSFoyerEvent::eventWithType(KSFoyerEventType::FingerOn)));
    EXPECT_FALSE(plugin->handleFoyerEvent(KSFoyerEvent::eventWithType(KSFoyerEventType::ScreenOn)));
    EXPECT_EQ(controller->events, (std::vector<std::int64_t>{KSLockScreenPlugin::kEventVolumeDown}));

    // Through the cover's content: taken presses are consumed, others go on.
    controller->events.clear();
    const auto content = cover->plugins().viewController();
    ASSERT_TRUE(content);
    EXPECT_TRUE(content->handleEvent(KSFoyerEvent::eventWithType(KSFoyerEventType::HomeButton)));
    controller->handlesEvents = false;
    // A refused press is still offered first, which is why it is in the list; false lets the cover
    // pass it on.
    EXPECT_FALSE(content->handleEvent(KSFoyerEvent::eventWithType(KSFoyerEventType::HeadsetButtonHeld)));
    EXPECT_EQ(controller->events, (std::vector<std::int64_t>{KSLockScreenPlugin::kEventHomeButton,
                                                             KSLockScreenPlugin::kEventHeadsetButtonHeld}));
}

TEST_F(KSFoyerPluginContentTests, RevealingAPassEnablesItsPluginOnTheCoverAndReportsOnceItShows) {
    // Just the bundle is written; enabling the plug-in is left to the action.
    writeBundle("PassfoldLockScreen");
    auto card = std::make_shared<KSSCardItem>("pass-42", Value{{"seedIndex", 0}});
    // The card's bundle name is what leads the action to the plug-in written above.
    card->setBundleName("PassfoldLockScreen");
    const auto action = KSCardfoldNotificationSource::revealCardfoldPassNotificationActionForCardItem(card);
    std::vector<bool> reports;
    action->actionRunner()->executeAction(action, 4, Value(), [&](bool ran) { reports.push_back(ran); });
    RunLoop::advance(1);
    const auto content = cover->plugins().viewController();
    ASSERT_TRUE(content);
    EXPECT_EQ(content->plugin()->name(), "PassfoldLockScreen");
    // The handler has been called exactly once, with false, although the content is up. Disabling
    // the plug-in later must not call it again.
    EXPECT_EQ(reports, std::vector<bool>{false});

    EXPECT_TRUE(cover->disableLockScreenPluginWithContext(KSLockScreenPluginContext::contextWithName("PassfoldLockScreen")));
    RunLoop::advance(2);
    EXPECT_FALSE(cover->plugins().viewController());
    EXPECT_EQ(reports, std::vector<bool>{false});
}

TEST_F(KSFoyerPluginContentTests, NoPluginMakesNoContentAndActionsAreRefused) {
    EXPECT_FALSE(KSFoyerPluginViewController::withLockScreenPlugin(nullptr));
    const auto plugin = enable("Maps");
    // A null action is refused even though the plug-in is displayed.
    EXPECT_FALSE(cover->plugins().pluginManagerPluginHandleAction(*cover->plugins().manager(), plugin, nullptr));
}

TEST_F(KSFoyerPluginContentTests, AnApplicationActionOfTheShownPluginUnlocksAndOpensTheApplication) {
    const auto plugin = enable("Maps");
    std::vector<bool> responses;
    const auto action = KSLockScreenPluginAction::applicationAction(
        std::string(kMusic), std::nullopt, 0, [&](bool success) { responses.push_back(success); }, "open music");
    // What the unlock carries: the passcode is asked for and the lock screen goes.
    const auto context =
        KSShellServices::current().lock().lockScreenActionContextFactory()->lockScreenActionContextForAction(action,
                                                                                                      plugin);
    ASSERT_TRUE(context);
    EXPECT_EQ(context->source(), KSUnlockSource::Plugin);
    // 3 goes with an action that needs the lock screen gone; the call action in the next test
    // stays at 0 and needs no unlock.
    EXPECT_EQ(context->intent(), 3);
    EXPECT_EQ(context->lockLabel(), "open music");
    EXPECT_TRUE(context->requiresAuthentication());
    EXPECT_TRUE(context->requiresUIUnlock());
    EXPECT_TRUE(context->deactivateAwayController());
    EXPECT_FALSE(context->canBypassPinLock());

    EXPECT_TRUE(send(plugin, action));
    // Checked before any time passes: the handler's true says that the action was taken on, while
    // the unlock and the launch follow during the five seconds below.
    EXPECT_EQ(responses, std::vector<bool>{true});
    RunLoop::advance(5);
    EXPECT_FALSE(manager->isUILocked());
    const auto front = KSWorkspaceForegroundPrimaryApplication();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->bundleIdentifier(), kMusic);
}

TEST_F(KSFoyerPluginContentTests, APluginsUnlockActionGivesTheContextOfThatAction) {
    const auto factory = KSShellServices::current().lock().lockScreenActionContextFactory();
    EXPECT_FALSE(factory->lockScreenActionContextForPlugin(nullptr));
    EXPECT_FALSE(factory->lockScreenActionContextForPlugin(enable("Plain"))) << "no unlock action, no context";
    const auto plugin = enable("Call");
    // Set after the plug-in was enabled, so the factory has to ask the controller when the context
    // is wanted.
    controllerOf(plugin)->unlockAction = KSLockScreenPluginAction::inCallAction();
    const auto context = factory->lockScreenActionContextForPlugin(plugin);
    ASSERT_TRUE(context);
    EXPECT_EQ(context->source(), KSUnlockSource::Plugin);
    EXPECT_EQ(context->intent(), 0) << "returning to the call needs no unlock";
    EXPECT_TRUE(context->action());
    EXPECT_FALSE(context->requiresUIUnlock());
    EXPECT_FALSE(context->deactivateAwayController());
}

TEST_F(KSFoyerPluginContentTests, TheEmergencyDialerActionOpensTheDialerWithoutUnlocking) {
    const auto plugin = enable("Maps");
    EXPECT_TRUE(send(plugin, KSLockScreenPluginAction::emergencyDialerAction()));
    RunLoop::advance(1);
    const auto contents = cover->layers().modalPresentationController()->contentViewControllers();
    // The dialer is recognised by its identifier on the modal layer; the still locked screen shows
    // that the action took no unlock to get there.
    EXPECT_TRUE(std::any_of(contents.begin(), contents.end(), [](const auto& content) {
        return content->foyerIdentifier() == KSFoyerEmergencyDialerViewController::kFoyerIdentifier;
    }));
    EXPECT_TRUE(manager->isUILocked());
}

TEST_F(KSFoyerPluginContentTests, ActionsTheShellCannotCarryOutAreAnsweredWithFailure) {
    using Handler = KSLockScreenPluginAction::ResponseHandler;
    // make takes the response handler and builds the action around it, so the loop can record the
    // answers. hidden asks for a plug-in that is enabled but shows no content.
    struct Case {
        const char* name;
        std::function<std::shared_ptr<KSLockScreenPluginAction>(Handler)> make;
        bool hidden;
    };
    const Case cases[] = {
        {"an action of no kind", [](Handler) { return std::make_shared<KSLockScreenPluginAction>("unlock"); }, false},
        {"an application action naming nothing",
         [](Handler handler) {
             return KSLockScreenPluginAction::applicationAction(std::nullopt, std::nullopt, 0, std::move(handler));
         },
         false},
        {"no plug-in content shown",
         [](Handler handler) {
             return KSLockScreenPluginAction::applicationAction(std::string(kMusic), std::nullopt, 0,
                                                                std::move(handler));
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PluginSetup setup;
        setup.hidden = c.hidden;
        const auto plugin = enable(c.hidden ? "Hidden" : "Shown", setup);
        std::vector<bool> responses;
        const auto action = c.make([&](bool success) { responses.push_back(success); });
        // Calls the cover's handler directly, past the manager, so the refusal is the cover's own.
        EXPECT_FALSE(cover->plugins().pluginManagerPluginHandleAction(*cover->plugins().manager(), plugin, action));
        // The action of no kind was built without the handler and cannot answer; the others have
        // to answer once, with false, so that the sender is not left waiting.
        if (action->isApplicationAction()) {
            EXPECT_EQ(responses, std::vector<bool>{false});
        }
        // A refused action leaves no context behind that a later unlock could carry.
        EXPECT_FALSE(cover->_customLockScreenActionContext());
        // Shown is used by two cases, so the plug-in is disabled before the next pass enables it
        // again.
        EXPECT_TRUE(cover->disableLockScreenPluginWithContext(KSLockScreenPluginContext::contextWithName(plugin->name())));
        RunLoop::advance(1);
    }
    EXPECT_TRUE(manager->isUILocked());
}

} // namespace
