/*
 * Writes small plug-in bundles to disk, loads them by name and checks how the manager ranks them,
 * how the lock screen hosts the displayed one and how the notification list switches to banners
 * for one. The bundles name a controller class registered here, and the setup left in nextSetup
 * before the enable decides how that controller behaves. Later changes go through the controller's
 * updateAppearance. Results are read from the delegate's log, the lock screen's view and overlays,
 * and the logged messages. The base fixture works on a manager of its own, the host fixture on the
 * one inside a lock screen view controller.
 */
#include "base/KSShellServices.h"
#include "legacylock/KSCallLockScreenPlugin.h"
#include "legacylock/KSCallLockScreenPluginTestApi.h"
#include "legacylock/KSLockOverlayView.h"
#include "legacylock/KSLockOverlayViewController.h"
#include "legacylock/KSLockScreenDateViewController.h"
#include "legacylock/KSLockScreenNotificationBannerItem.h"
#include "legacylock/KSLockScreenNotificationListController.h"
#include "legacylock/KSLockScreenPlugin.h"
#include "legacylock/KSLockScreenPluginManager.h"
#include "legacylock/KSLockScreenPluginNotifications.h"
#include "legacylock/KSLockScreenPluginOverlayContext.h"
#include "legacylock/KSLockScreenPluginTransition.h"
#include "legacylock/KSLockScreenView.h"
#include "legacylock/KSLockScreenViewController.h"
#include "legacylock/KSLockScreenViewControllerTestApi.h"
#include "testsupport/KSTestLockScreenPluginController.h"
#include "wallpaper/KSWallpaperController.h"
#include "workspace/KSLockScreenActionContext.h"

#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "harness/TestEnvironment.h"
#include "alerts/KSAlertItem.h"
#include "kestrinefoundation/KSFLockScreenDateSubtitleView.h"
#include "kestrinefoundation/KSFUserAuthenticationController.h"
#include "kestrineui/KSLockScreenLegibilitySettings.h"
#include "kestrineui/KSUIBannerTargetManager.h"
#include "sillwork/SWPluginClassRegistry.h"
#include "sillwork/SWPluginManager.h"
#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "kestrineuiservices/KSUILegibilityLabel.h"
#include "toolkit/TKButton.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKView.h"
#include "toolkit/TKViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using PluginSetup = KSTestLockScreenPluginSetup;
using TestPluginController = KSTestLockScreenPluginController;

// A principal class of no plug-in kind.
class NotAPluginController final : public Object {};

// These registrations run before main and tie a class to the name a bundle's Info.plist gives as
// PrincipalClass. The strings must match those passed to makeBundle, or the load finds no class.
const SWPluginClassRegistrar<TestPluginController> testRegistrar("KSTestLockScreenPluginController");
const SWPluginClassRegistrar<NotAPluginController> notAPluginRegistrar("KSNotALockScreenPluginController");

// Writes the different callbacks into a single log, so a test can compare their order across kinds
// as well as their number.
class RecordingDelegate final : public KSLockScreenPluginManagerDelegate {
public:
    std::vector<std::string> log;
    // A null plug-in is written as "-": losing the active one reads "active -", and hiding the
    // sole displayed one reads "displayed Test>-".
    static std::string nameOf(const std::shared_ptr<KSLockScreenPlugin>& plugin) { return plugin ? plugin->name() : "-"; }
    void pluginManagerDidLoadPlugin(KSLockScreenPluginManager&, const std::shared_ptr<KSLockScreenPlugin>& plugin) override {
        log.push_back("load " + nameOf(plugin));
    }
    void pluginManagerWillUnloadPlugin(KSLockScreenPluginManager&, const std::shared_ptr<KSLockScreenPlugin>& plugin) override {
        log.push_back("unload " + nameOf(plugin));
    }
    void pluginManagerActivePluginDidChange(KSLockScreenPluginManager&, const std::shared_ptr<KSLockScreenPlugin>& plugin) override {
        log.push_back("active " + nameOf(plugin));
    }
    void pluginManagerDisplayedPluginDidUpdateAppearance(KSLockScreenPluginManager&,
                                                         const std::shared_ptr<KSLockScreenPlugin>& plugin) override {
        log.push_back("appearance " + nameOf(plugin));
    }
    void pluginManagerDisplayedPluginDidChangeFromPluginToPlugin(KSLockScreenPluginManager&,
                                                                 const std::shared_ptr<KSLockScreenPlugin>& from,
                                                                 const std::shared_ptr<KSLockScreenPlugin>& to) override {
        log.push_back("displayed " + nameOf(from) + ">" + nameOf(to));
    }
};

class KSLockScreenPluginTests : public testing::Test {
protected:
    void SetUp() override {
        // The setup is static and shared by the tests, so it is reset here; otherwise the priority
        // or restrictions of one test could reach the next.
        KSTestLockScreenPluginController::nextSetup() = {};
        folder = FileManager::join(TestEnvironment::home(), "PlugIns");
        otherFolder = FileManager::join(TestEnvironment::home(), "OtherPlugIns");
        const auto plugins = SWPluginManager::mainManager();
        plugins->setShellPluginFolder(folder);
        // Both folders are known to the general plug-in manager, but just the first is the shell's
        // own. A bundle in the second can therefore test that the lock screen's lookup is the
        // narrower one.
        plugins->setPluginFolders({folder, otherFolder});
        manager = KSLockScreenPluginManager::create();
        manager->setDelegate(delegate);
    }

    // A bundle is no more than a folder with an Info.plist; its code is the class registered
    // above. The ASSERT leaves this helper alone on failure, so the calling test carries on
    // without the bundle.
    void makeBundle(const std::string& name, const std::string& principalClass = "KSTestLockScreenPluginController",
                    const std::string& inFolder = {}) {
        const Value info{{"BundleIdentifier", "com.example." + name}, {"PrincipalClass", principalClass}};
        const auto bundle = FileManager::join(inFolder.empty() ? folder : inFolder, name + ".lockbundle");
        ASSERT_EQ(PropertyList::writeFile(info, FileManager::join(bundle, "Info.plist"), PropertyList::Format::XML),
                  std::nullopt);
    }

    // The setup has to be stored before the enable call, because the plug-in's controller comes
    // into being during it. The manager keys its plug-ins by bundle name, which is how the new one
    // is found again.
    std::shared_ptr<KSLockScreenPlugin> enable(const std::string& name, PluginSetup setup = {}) {
        makeBundle(name);
        KSTestLockScreenPluginController::nextSetup() = setup;
        EXPECT_TRUE(manager->enableLockScreenPluginWithContext(KSLockScreenPluginContext::contextWithName(name)));
        return manager->plugins().at(name);
    }

    // Gives null when the controller is of another class. Callers use the result unchecked, so
    // pass plug-ins whose bundle names the test controller class.
    static std::shared_ptr<TestPluginController> controllerOf(const std::shared_ptr<KSLockScreenPlugin>& plugin) {
        return std::dynamic_pointer_cast<TestPluginController>(plugin->controller());
    }

    std::string folder;
    std::string otherFolder;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<KSLockScreenPluginManager> manager;
};

TEST_F(KSLockScreenPluginTests, OnlySimpleNamesFromTheShellsOwnFolderLoad) {
    // No bundle has been written yet, so a null result alone would prove little; the log line is
    // what tells a refused name from a failed search. "../PlugIns/Test" leads back into the right
    // folder and is refused all the same, so the form of the name decides and not where it points.
    for (const std::string name : {"", ".", "..", "../PlugIns/Test", "Sub/Test", "Test Plugin", "Test;rm", "Tést"}) {
        EXPECT_EQ(KSLockScreenPlugin::pluginWithName(name, nullptr), nullptr) << name;
        EXPECT_TRUE(TestEnvironment::logs().containsMessage("[KSLockScreenPlugin] Refusing plugin name \"" + name + "\""))
            << name;
    }
    // Dots, hyphens and underscores are fine inside a name, although "." and ".." on their own are
    // refused above.
    for (const std::string name : {"Test", "Test-Plugin_2", "com.example.Test"})
        EXPECT_TRUE(KSLockScreenPlugin::isValidPluginName(name)) << name;

    // The name and the principal class are both good here, which leaves the folder as the reason
    // for the null result.
    makeBundle("Elsewhere", "KSTestLockScreenPluginController", otherFolder);
    EXPECT_EQ(KSLockScreenPlugin::pluginWithName("Elsewhere", nullptr), nullptr);
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("[KSLockScreenPlugin] No plugin bundle found named \"Elsewhere\""));

    makeBundle("Here");
    const auto plugin = KSLockScreenPlugin::pluginWithName("Here", nullptr);
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->name(), "Here");
    EXPECT_EQ(plugin->controller()->pluginAgent(), plugin) << "the wrapper is its controller's agent";
    EXPECT_TRUE(plugin->viewController()->isViewLoaded()) << "the plug-in's view is loaded at once";
}

TEST_F(KSLockScreenPluginTests, APrincipalClassOfNoPluginKindIsRefusedAndLogged) {
    makeBundle("Odd", "KSNotALockScreenPluginController");
    EXPECT_EQ(KSLockScreenPlugin::pluginWithName("Odd", nullptr), nullptr);
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "[KSLockScreenPlugin] Principal class does not conform to expected protocol: KSNotALockScreenPluginController"));
    // The same refusal seen through the manager: enabling answers false, and no half-loaded entry
    // stays in its table.
    EXPECT_FALSE(manager->enableLockScreenPluginWithContext(KSLockScreenPluginContext::contextWithName("Odd")));
    EXPECT_TRUE(manager->plugins().empty());
}

TEST_F(KSLockScreenPluginTests, CapabilitiesAreRestrictedOnlyWhenEveryBitIs) {
    // The question is whether all the asked bits are restricted. With 4 restricted, 12 (8 + 4) is
    // not, since 8 is missing, while 0 asks for nothing and is therefore met. Once the restriction
    // is 12, asking for 12 succeeds.
    const auto plugin = enable("Test", {.restricted = 4});
    EXPECT_TRUE(plugin->isCapabilityRestricted(4));
    EXPECT_FALSE(plugin->isCapabilityRestricted(12));
    EXPECT_TRUE(plugin->isCapabilityRestricted(0));
    controllerOf(plugin)->updateAppearance([](auto& appearance) {
        appearance.setRestrictedCapabilities(12);
        // Two overrides name element 3: the first hides it, the second gives a text and leaves
        // isHidden alone. Were the later one to count, the element would not be reported as
        // hidden.
        KSLockScreenPluginElementOverride hidden;
        hidden.element = 3;
        hidden.isHidden = true;
        KSLockScreenPluginElementOverride texted;
        texted.element = 3;
        texted.text = "second";
        appearance.setElementOverrides({hidden, texted});
    });
    EXPECT_TRUE(plugin->isCapabilityRestricted(12));
    EXPECT_TRUE(plugin->isElementHidden(3)) << "the first override of an element counts";
    EXPECT_FALSE(plugin->isElementHidden(1));
}

TEST_F(KSLockScreenPluginTests, TheHighestPriorityIsActiveAndTheHighestShownOneIsDisplayed) {
    manager->setEnabled(true);
    // The hidden plug-in has the higher priority. Being active depends on priority alone, so High
    // (20) wins; being displayed also requires not being hidden, so that falls to Low (10).
    const auto low = enable("Low", {.priority = 10});
    const auto high = enable("High", {.priority = 20, .hidden = true});
    EXPECT_EQ(manager->activePlugin(), high);
    EXPECT_EQ(manager->displayedPlugin(), low);

    // An event goes to the active plug-in first and then, if unhandled, to the displayed one.
    // Neither handles it here, so both record the 5 and the result is false.
    EXPECT_FALSE(manager->handleEvent(KSLockScreenPlugin::kEventVolumeUp));
    EXPECT_EQ(controllerOf(high)->events, std::vector<std::int64_t>{5});
    EXPECT_EQ(controllerOf(low)->events, std::vector<std::int64_t>{5}) << "unhandled, the displayed plug-in gets it";

    // Switching the manager off clears both choices but unloads nothing: after switching it on
    // again the same two objects are back without another enable call.
    manager->setEnabled(false);
    EXPECT_EQ(manager->activePlugin(), nullptr);
    EXPECT_EQ(manager->displayedPlugin(), nullptr);
    EXPECT_FALSE(manager->handleEvent(3));
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "[KSLockScreenPluginManager] Ignoring event 3 because plugins are disabled."));
    manager->setEnabled(true);
    EXPECT_EQ(manager->activePlugin(), high);
    EXPECT_EQ(manager->displayedPlugin(), low);
}

TEST_F(KSLockScreenPluginTests, AHiddenSolePluginIsActiveButNotDisplayedAndGetsAnEventOnce) {
    manager->setEnabled(true);
    const auto only = enable("Only", {.hidden = true});
    EXPECT_EQ(manager->activePlugin(), only);
    EXPECT_EQ(manager->displayedPlugin(), nullptr);
    // There is no displayed plug-in to pass the unhandled event on to, so it must show up once in
    // the log of the active one.
    EXPECT_FALSE(manager->handleEvent(4));
    EXPECT_EQ(controllerOf(only)->events, std::vector<std::int64_t>{4});
}

TEST_F(KSLockScreenPluginTests, EnablingANameTwiceLoadsItOnce) {
    makeBundle("LockScreenTestPlugin");
    const auto context = KSLockScreenPluginContext::contextWithName("LockScreenTestPlugin");
    EXPECT_TRUE(manager->enableLockScreenPluginWithContext(context));
    // False means that this call loaded nothing. That covers a name already loaded as well as one
    // without a bundle, so callers cannot tell the two apart by the result.
    EXPECT_FALSE(manager->enableLockScreenPluginWithContext(context));
    EXPECT_FALSE(manager->enableLockScreenPluginWithContext(KSLockScreenPluginContext::contextWithName("Missing")));
    EXPECT_EQ(std::count(delegate->log.begin(), delegate->log.end(), "load LockScreenTestPlugin"), 1);
}

TEST_F(KSLockScreenPluginTests, DisablingTheDisplayedPluginReportsTheChoicesBeforeTheUnload) {
    manager->setEnabled(true);
    const auto plugin = enable("Test");
    std::vector<std::string> seen;
    // The observer's block refers to the local vector, so it is removed before the test ends; a
    // later post would otherwise write to a vector that is gone.
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSLockScreenPluginWasDisabledNotification), nullptr, nullptr,
        [&](const Notification&) { seen.push_back("posted"); });
    // Drops the entries made while enabling, so the comparison below sees the disable alone.
    delegate->log.clear();
    int deactivations = 0;
    auto context = KSLockScreenPluginContext::contextWithName("Test");
    context->setAuxiliaryAnimation([&](const std::shared_ptr<TKAnimationFactory>&) { ++deactivations; });
    EXPECT_TRUE(manager->disableLockScreenPluginWithContext(context));
    // The manager settles on a new active and a new displayed plug-in before it announces the
    // unload. When the unload arrives, a host has already been told to stop showing the plug-in.
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"active -", "displayed Test>-", "unload Test"}));
    EXPECT_EQ(seen, std::vector<std::string>{"posted"});
    // The local pointer keeps the plug-in alive after the manager has let go of it. Its agent is
    // cleared by then, and the animation from the disabling context now sits on it as the
    // deactivation block.
    EXPECT_EQ(plugin->pluginAgent(), nullptr);
    EXPECT_TRUE(static_cast<bool>(plugin->auxiliaryDeactivationAnimationBlock()));
    EXPECT_FALSE(manager->disableLockScreenPluginWithContext(context)) << "a second disable finds nothing";
    EXPECT_FALSE(manager->disableLockScreenPluginWithContext(KSLockScreenPluginContext::contextWithName("")));
    NotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(KSLockScreenPluginTests, AnAppearanceUpdateOfTheDisplayedPluginIsReported) {
    manager->setEnabled(true);
    const auto plugin = enable("Test");
    delegate->log.clear();
    // A new background style changes neither the active nor the displayed plug-in, so the one
    // notice is about the appearance.
    controllerOf(plugin)->updateAppearance([](auto& appearance) { appearance.setBackgroundStyle(2); });
    EXPECT_EQ(delegate->log, std::vector<std::string>{"appearance Test"});
    EXPECT_EQ(plugin->appearance()->backgroundStyle(), 2);
    delegate->log.clear();
    // This too goes through updateAppearance, yet the log holds no "appearance" entry: an update
    // that takes the plug-in off the display is reported as that change instead. There is no
    // "active" entry either, as a hidden plug-in stays active.
    controllerOf(plugin)->updateAppearance([](auto& appearance) { appearance.setHidden(true); });
    EXPECT_EQ(delegate->log, std::vector<std::string>{"displayed Test>-"}) << "hiding is a change of the displayed plug-in";
}

TEST_F(KSLockScreenPluginTests, TheCallPluginFollowsTheCallAndTheAuthentication) {
    // The bundle names the ordinary test controller as its class. It is the bundle's name that
    // makes the wrapper a KSCallLockScreenPlugin, which the cast below confirms.
    makeBundle(std::string(KSLockScreenPlugin::kCallPluginName));
    manager->setEnabled(true);
    ASSERT_TRUE(manager->enableLockScreenPluginWithContext(
        KSLockScreenPluginContext::contextWithName(std::string(KSLockScreenPlugin::kCallPluginName))));
    const auto plugin = std::dynamic_pointer_cast<KSCallLockScreenPlugin>(manager->activePlugin());
    ASSERT_NE(plugin, nullptr);
    const auto authentication = KSFUserAuthenticationController::sharedInstance();
    // The authentication object is a shared instance, so its state is set outright and not
    // assumed.
    authentication->setAuthenticated(false);
    EXPECT_EQ(KSCallLockScreenPluginTestApi::effectivePresentationStyle(*plugin), 2);
    delegate->log.clear();
    // Authenticating moves the presentation style from 2 to 4 at once and gives a single
    // appearance notice.
    authentication->setAuthenticated(true);
    EXPECT_EQ(plugin->appearance()->presentationStyle(), 4);
    EXPECT_EQ(delegate->log, std::vector<std::string>{"appearance CallLockScreenPlugin"});
    delegate->log.clear();
    // The call notice makes the plug-in work out its style again. It comes to 4 as before, so the
    // delegate must hear nothing.
    NotificationCenter::defaultCenter()->post("KSLockScreenTelephoneCallUINeedsUpdateNotification");
    EXPECT_TRUE(delegate->log.empty()) << "no change, no update";
    // The two directions differ: gaining authentication takes effect immediately, while losing it
    // leaves the style at 4 until the next call notice brings it down to 2.
    authentication->setAuthenticated(false);
    EXPECT_EQ(plugin->appearance()->presentationStyle(), 4) << "a relock waits for a call notice";
    NotificationCenter::defaultCenter()->post("KSLockScreenTelephoneCallUINeedsUpdateNotification");
    EXPECT_EQ(plugin->appearance()->presentationStyle(), 2);
}

// Reuses the folders and makeBundle of the base fixture, but hosts plug-ins on a real lock screen
// view controller. Tests here should use enableOnLockScreen; the inherited enable() would load
// into the base fixture's manager, which this lock screen does not listen to.
class KSLockScreenPluginHostTests : public KSLockScreenPluginTests {
protected:
    void SetUp() override {
        // The base setup comes first because it resets the shared setup and sets the folders from
        // which the lock screen's plug-ins are loaded.
        KSLockScreenPluginTests::SetUp();
        controller = std::make_shared<KSLockScreenViewController>();
        view = KSLockScreenViewControllerTestApi::lockScreenViewCreatingIfNecessary(*controller);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the view
        // without checking it.
        ASSERT_TRUE(view);
        // With the view controller as delegate, the manager's choices reach the lock screen, which
        // then places the view, the overlay and the restrictions that the tests look at.
        controller->pluginManager().setDelegate(controller);
        controller->pluginManager().setEnabled(true);
    }

    // Answers the active plug-in, which is the one just enabled as long as no other outranks it.
    // It is null when nothing became active, hence the assertion after each use.
    std::shared_ptr<KSLockScreenPlugin> enableOnLockScreen(const std::string& name, PluginSetup setup) {
        makeBundle(name);
        KSTestLockScreenPluginController::nextSetup() = setup;
        EXPECT_TRUE(controller->enableLockScreenPluginWithContext(KSLockScreenPluginContext::contextWithName(name)));
        return controller->activeLockScreenPlugin();
    }

    std::shared_ptr<KSLockScreenViewController> controller;
    std::shared_ptr<KSLockScreenView> view;
};

TEST_F(KSLockScreenPluginHostTests, APluginThatRestrictsUnlockingHoldsTheLockScreenUntilItGoes) {
    EXPECT_FALSE(view->grabbers().isBottomGrabberHidden());
    // Two restriction bits are set. Between them they bar unlocking and Control Center, and the
    // bottom grabber goes too; Notification Center stays available, so a restriction does not
    // spread to things the plug-in did not name.
    const auto plugin = enableOnLockScreen("Test", {.restricted = 8 | 256});
    ASSERT_NE(plugin, nullptr);
    EXPECT_FALSE(controller->canUIUnlockFromSource(KSUnlockSource::Passcode));
    EXPECT_TRUE(controller->suppressesControlCenter());
    EXPECT_FALSE(controller->suppressesNotificationCenter());
    EXPECT_TRUE(view->grabbers().isBottomGrabberHidden());
    EXPECT_EQ(view->pluginHost().pluginView(), plugin->viewController()->viewIfLoaded())
        << "the displayed plug-in's view is placed";
    EXPECT_EQ(plugin->viewController()->parentViewController(), controller);
    EXPECT_EQ(controller->prioritizedOverlays().size(), 1u);
    EXPECT_EQ(controller->prioritizedOverlays().front(), plugin->overlay());

    // Disabling has to undo each effect checked above. The local pointer keeps the plug-in alive,
    // so its view controller can still be asked for its parent.
    EXPECT_TRUE(controller->disableLockScreenPluginWithContext(KSLockScreenPluginContext::contextWithName("Test")));
    EXPECT_TRUE(controller->canUIUnlockFromSource(KSUnlockSource::Passcode));
    EXPECT_FALSE(view->grabbers().isBottomGrabberHidden());
    EXPECT_EQ(view->pluginHost().pluginView(), nullptr);
    EXPECT_TRUE(controller->prioritizedOverlays().empty());
    EXPECT_EQ(plugin->viewController()->parentViewController(), nullptr);
}

TEST_F(KSLockScreenPluginHostTests, TheButtonsReachThePluginAndTheBackdropFollowsItsStyle) {
    // With handlesEvents set, the plug-in accepts what it is given, so the button handlers pass on
    // its true.
    const auto plugin = enableOnLockScreen("Test", {.backgroundStyle = 2, .handlesEvents = true});
    ASSERT_NE(plugin, nullptr);
    EXPECT_TRUE(controller->handleVolumeDownButtonPressed());
    EXPECT_TRUE(controller->handleHeadsetButtonPressed(true));
    EXPECT_TRUE(controller->handleLockButtonPressed());
    // The recorded codes follow the presses in order: 6 for volume down, 8 for the headset button
    // and 4 for the lock button.
    EXPECT_EQ(controllerOf(plugin)->events, (std::vector<std::int64_t>{6, 8, 4}));
    EXPECT_FALSE(controller->handleMenuButtonDoubleTap());
    ASSERT_NE(plugin->overlay()->viewController(), nullptr) << "background style 2 has a backdrop";

    // Holding the old record keeps its memory in use. Were it freed, the new record could land at
    // the same address and the two would compare equal.
    const auto oldOverlay = plugin->overlay();
    controllerOf(plugin)->updateAppearance([](auto& appearance) { appearance.setBackgroundStyle(0); });
    EXPECT_NE(plugin->overlay(), oldOverlay) << "an appearance update brings a new record";
    EXPECT_EQ(plugin->overlay()->viewController(), nullptr) << "background style 0 has none";
    // Still one overlay: the new record has taken the old one's place and does not stand beside
    // it.
    EXPECT_EQ(controller->prioritizedOverlays().size(), 1u);
}

TEST_F(KSLockScreenPluginHostTests, ATransitionRunsEachAuxiliaryAnimationOnce) {
    makeBundle("Test");
    int activations = 0;
    auto context = KSLockScreenPluginContext::contextWithName("Test");
    context->setAuxiliaryAnimation([&](const std::shared_ptr<TKAnimationFactory>& factory) {
        EXPECT_EQ(factory, nullptr) << "an unanimated transition hands no factory";
        ++activations;
    });
    ASSERT_TRUE(controller->enableLockScreenPluginWithContext(context));
    EXPECT_EQ(activations, 1);
    const auto plugin = controller->activeLockScreenPlugin();
    // The activation block is cleared once it has run. This is what stops a later transition for
    // the same plug-in from running it a second time.
    EXPECT_FALSE(static_cast<bool>(plugin->auxiliaryActivationAnimationBlock()));

    const auto other = std::make_shared<KSLockScreenViewControllerBase>();
    // Starts a second transition to the same plug-in, now with a host that is not the full lock
    // screen type. It must get no further than the log message, and the count stays at 1.
    KSLockScreenPluginTransition::transitionFromPluginToPluginViewController(nullptr, plugin, other)->beginTransition();
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "-[KSLockScreenPluginTransition _addToView] Lock screen view controller is not of expected type: "
        "KSLockScreenViewControllerBase"));
    EXPECT_EQ(activations, 1);
}

// A banner target that records what its sources do.
class RecordingBannerTarget final : public KSUIBannerTargetImplementation {
public:
    explicit RecordingBannerTarget(std::int64_t idiom) : idiom(idiom) {}
    void registerSource(const std::shared_ptr<KSUIBannerSource>& source) override { sources.push_back(source); }
    void unregisterSource(const std::shared_ptr<KSUIBannerSource>& source) override { std::erase(sources, source); }
    // Presenting does nothing here, so banners leave the list's queue when the test dequeues them
    // and not because the target took them.
    void modallyPresentBannerWithContext(const std::shared_ptr<KSUIBannerContext>&) override {}
    bool isShowingModalBanner() const override { return false; }
    void signalSource(const std::shared_ptr<KSUIBannerSource>&) override { ++signals; }
    // Claims that no banner is showing. Dismissals are therefore counted as calls, with nothing
    // actually on display.
    std::shared_ptr<KSUIBannerContext> currentBannerContextForSource(const KSUIBannerSource&) const override {
        return nullptr;
    }
    void dismissCurrentBannerContextForSource(const KSUIBannerSource&) override { ++dismissals; }
    void cacheBannerForContextWithCompletion(const std::shared_ptr<KSUIBannerContext>&,
                                             std::function<void()>) override {}
    void removeCachedBannerForContext(const std::shared_ptr<KSUIBannerContext>&) override {}
    // The object's own address serves as identifier, which keeps the two targets of the test
    // apart.
    const void* bannerTargetIdentifier() const override { return this; }
    std::int64_t bannerTargetIdiom() const override { return idiom; }

    std::int64_t idiom;
    std::vector<std::shared_ptr<KSUIBannerSource>> sources;
    int signals = 0;
    int dismissals = 0;
};

class RecordingListDelegate final : public KSLockScreenNotificationListDelegate {
public:
    void attemptToUnlockUIFromNotification() override {}
    void notificationListBecomingVisible(bool visible) override { visibility.push_back(visible); }
    std::shared_ptr<TKScrollView> lockScreenScrollView() override { return nullptr; }
    // Answers at once, within the call, as if the user had failed to authenticate.
    void authenticateForNotificationActionWithCompletion(std::function<void(bool)> completion) override {
        completion(false);
    }
    void bannerEnablementChanged() override { ++bannerChanges; }

    std::vector<bool> visibility;
    int bannerChanges = 0;
};

class TitledAlertItem final : public KSAlertItem {};

TEST_F(KSLockScreenPluginTests, APluginThatAsksForBannersGetsTheListsNewItemsAsBannersOnTheDevicesOwnTarget) {
    // This local variable hides the fixture's member of the same name. The enable() calls below
    // are not affected: they are members of the fixture and still load into its plug-in manager.
    const auto manager = KSUIBannerTargetManager::sharedInstance();
    // The target with idiom 1 is registered first, so a list that simply took the first target
    // would pick the wrong one and fail the check on bannerTarget.
    const auto carTarget = std::make_shared<RecordingBannerTarget>(1);
    const auto deviceTarget = std::make_shared<RecordingBannerTarget>(0);
    manager->_registerTargetImplementation(carTarget);
    manager->_registerTargetImplementation(deviceTarget);
    const auto list = KSLockScreenNotificationListController::make();
    const auto listDelegate = std::make_shared<RecordingListDelegate>();
    list->setDelegate(listDelegate);
    const auto before = std::make_shared<TitledAlertItem>();
    list->presentAlertItemAnimated(before, false);
    // Presenting an item may already have reported the list as visible; clearing leaves just what
    // the change of plug-in causes.
    listDelegate->visibility.clear();

    const auto plain = enable("Plain");
    // The two plug-ins differ in nothing but this notification behaviour, so it alone accounts for
    // the switch to banners.
    const auto banners = enable("Banners", {.notificationBehavior = 2});
    list->setActivePlugin(plain);
    EXPECT_FALSE(list->isUsingBanners());
    list->setActivePlugin(banners);
    EXPECT_TRUE(list->isUsingBanners());
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("Toggled banner enablement in the lockscreen: YES"));
    EXPECT_EQ(listDelegate->bannerChanges, 1);
    EXPECT_EQ(listDelegate->visibility, std::vector<bool>{false}) << "the list with content goes away";
    EXPECT_EQ(list->bannerTarget(), deviceTarget) << "a car screen's target is not the lock screen's";
    EXPECT_TRUE(carTarget->sources.empty());
    ASSERT_EQ(deviceTarget->sources.size(), 1u);
    EXPECT_EQ(list->peekNextBannerItemForTarget(*deviceTarget), nullptr) << "items from before stay in the list";

    const auto arrived = std::make_shared<TitledAlertItem>();
    // In banner mode a new item is queued and the target is signalled once; the target is then
    // expected to come and fetch it.
    list->presentAlertItemAnimated(arrived, false);
    EXPECT_EQ(deviceTarget->signals, 1);
    const auto peeked = std::dynamic_pointer_cast<KSLockScreenNotificationBannerItem>(
        list->peekNextBannerItemForTarget(*deviceTarget));
    ASSERT_NE(peeked, nullptr);
    EXPECT_EQ(list->bannerQueue().size(), 1u) << "a peek leaves the queue alone";
    const auto banner = std::dynamic_pointer_cast<KSLockScreenNotificationBannerItem>(
        list->dequeueNextBannerItemForTarget(*deviceTarget));
    ASSERT_NE(banner, nullptr);
    // The comparison is by list item and not by banner object, so peeking and dequeuing are free
    // to wrap the same item separately.
    EXPECT_EQ(banner->listItem(), peeked->listItem());
    EXPECT_TRUE(list->bannerQueue().empty());
    EXPECT_EQ(banner->delegate(), list);
    // The banner's delegate is the list, so a tap comes back to it, and the list has its target
    // dismiss the current banner.
    list->bannerItemWasTapped(*banner);
    EXPECT_EQ(deviceTarget->dismissals, 1);
    // The context carries a banner of this very list but has a null source, and that is enough for
    // the list to throw.
    const auto context = std::make_shared<KSUIBannerContext>(nullptr, banner);
    EXPECT_THROW(list->newBannerViewForContext(context), InternalInconsistencyException)
        << "a context of another source is refused";

    // The earlier item was dequeued, so another one is queued here. Without it, the later check
    // that leaving banner mode empties the queue would hold trivially.
    list->presentAlertItemAnimated(std::make_shared<TitledAlertItem>(), false);
    list->setActivePlugin(banners);
    EXPECT_EQ(listDelegate->bannerChanges, 1) << "the same plug-in again changes nothing";
    list->setActivePlugin(plain);
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("Toggled banner enablement in the lockscreen: NO"));
    EXPECT_EQ(listDelegate->bannerChanges, 2);
    EXPECT_EQ(listDelegate->visibility, (std::vector<bool>{false, true}));
    EXPECT_TRUE(list->bannerQueue().empty()) << "leaving banners empties the queue";
    EXPECT_EQ(list->bannerTarget(), nullptr);
    EXPECT_TRUE(deviceTarget->sources.empty());
    list->prepareForTeardown();
}

} // namespace

TEST_F(KSLockScreenPluginHostTests, OnlyAnApplicationActionOfAPluginIsHandledAndItHearsTheLaunchResult) {
    const auto plugin = enableOnLockScreen("Test", {});
    ASSERT_NE(plugin, nullptr);
    const auto pluginController = std::static_pointer_cast<KSLockScreenPluginController>(controllerOf(plugin));
    EXPECT_FALSE(controller->pluginManager().pluginControllerSendAction(
        pluginController, std::make_shared<KSLockScreenPluginAction>("unlock")))
        << "a plain action is not the lock screen's to carry out";

    std::vector<bool> responses;
    // The application does not exist on purpose: the launch fails, so sending the action both
    // returns false and hands false to the response block, before the call is over.
    const auto action = KSLockScreenPluginAction::applicationAction(
        std::string("com.example.not-installed"), std::nullopt, 0, [&](bool success) { responses.push_back(success); });
    EXPECT_FALSE(controller->pluginManager().pluginControllerSendAction(pluginController, action));
    EXPECT_EQ(responses, std::vector<bool>{false}) << "an application that is not there does not open";
    // The action has already answered, so this late success must be dropped. If it got through,
    // the list would read false, true.
    action->sendResponseWithSuccess(true);
    EXPECT_EQ(responses, std::vector<bool>{false}) << "the plug-in hears one response";
}

TEST_F(KSLockScreenPluginHostTests, TheActivePluginsUnlockActionIsTheLockScreensActionOfThePluginSource) {
    const auto plugin = enableOnLockScreen("Test", {});
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(controller->pluginManager().lockScreenActionContext(), nullptr) << "no unlock action, no context";
    EXPECT_EQ(controller->currentLockScreenActionContext(), nullptr);

    // The action is set straight on the controller, without an appearance update, and is found on
    // the next question. The context is therefore worked out when asked for and not stored at
    // enabling.
    controllerOf(plugin)->unlockAction = KSLockScreenPluginAction::inCallAction();
    const auto context = controller->currentLockScreenActionContext();
    ASSERT_NE(context, nullptr) << "the unlock runs the plug-in's action";
    EXPECT_TRUE(context->action());
    EXPECT_FALSE(context->requiresUIUnlock()) << "returning to the call needs no unlock";

    EXPECT_TRUE(controller->disableLockScreenPluginWithContext(KSLockScreenPluginContext::contextWithName("Test")));
    EXPECT_EQ(controller->currentLockScreenActionContext(), nullptr) << "gone with the plug-in";
}

TEST_F(KSLockScreenPluginHostTests, APluginsElementsDecideWhatTheTimeDateStatusBarAndUnlockTextShow) {
    const auto plugin = enableOnLockScreen("Test", {});
    ASSERT_NE(plugin, nullptr);
    // Starting point with no overrides: date and status bar fully visible and no time in the bar,
    // so the changes below are the plug-in's doing.
    EXPECT_DOUBLE_EQ(KSLockScreenViewControllerTestApi::effectiveOpacityForVisibleDateView(*controller), 1);
    EXPECT_DOUBLE_EQ(KSLockScreenViewControllerTestApi::effectiveVisibleStatusBarAlpha(*controller), 1);
    EXPECT_FALSE(controller->shouldShowLockStatusBarTime());

    // Hidden time and date: the bar shows the time instead; a hidden status bar is gone.
    const auto elementOverride = [](std::int64_t element, bool hidden, std::optional<std::string> text) {
        KSLockScreenPluginElementOverride made;
        made.element = element;
        made.isHidden = hidden;
        made.text = std::move(text);
        return made;
    };
    const auto timeAndDate = elementOverride(KSLockScreenPlugin::kElementTimeAndDate, true, std::nullopt);
    const auto statusBar = elementOverride(KSLockScreenPlugin::kElementStatusBar, true, std::nullopt);
    const auto underDate = elementOverride(KSLockScreenPlugin::kElementTextUnderDate, false, "Boarding at 9:10");
    // The three overrides go in together because setElementOverrides takes the whole list; setting
    // them one after another would leave the last one alone in place.
    controllerOf(plugin)->updateAppearance(
        [&](auto& appearance) { appearance.setElementOverrides({timeAndDate, statusBar, underDate}); });
    EXPECT_DOUBLE_EQ(KSLockScreenViewControllerTestApi::effectiveOpacityForVisibleDateView(*controller), 0);
    EXPECT_FALSE(KSLockScreenViewControllerTestApi::shouldShowDate(*controller));
    EXPECT_TRUE(controller->shouldShowLockStatusBarTime());
    EXPECT_DOUBLE_EQ(KSLockScreenViewControllerTestApi::effectiveVisibleStatusBarAlpha(*controller), 0);
    EXPECT_FALSE(KSLockScreenViewControllerTestApi::shouldShowChargingText(*controller))
        << "the plug-in's line takes the charge text's place";
    const auto date = controller->dateViewController()->dateViewIfExists();
    ASSERT_TRUE(date);
    // The plug-in's line arrives as the date view's custom subtitle, the same place that is empty
    // again once the override is withdrawn.
    const auto subtitle = std::dynamic_pointer_cast<KSFLockScreenDateSubtitleView>(date->customSubtitleView());
    ASSERT_TRUE(subtitle);
    EXPECT_EQ(subtitle->string(), "Boarding at 9:10");

    // A dark backdrop dims the date; the status bar stays while the plug-in leaves it.
    controllerOf(plugin)->updateAppearance([](auto& appearance) {
        // An empty list withdraws the hiding and the text in one go, so what remains visible below
        // comes from the dark background alone: the date is dimmed to 0.4, not hidden.
        appearance.setElementOverrides({});
        appearance.setBackgroundStyle(KSLockScreenPlugin::kDarkBackgroundStyle);
    });
    EXPECT_DOUBLE_EQ(KSLockScreenViewControllerTestApi::effectiveOpacityForVisibleDateView(*controller), 0.4);
    EXPECT_DOUBLE_EQ(KSLockScreenViewControllerTestApi::effectiveVisibleStatusBarAlpha(*controller), 1);
    EXPECT_TRUE(KSLockScreenViewControllerTestApi::shouldShowChargingText(*controller));
    EXPECT_FALSE(date->customSubtitleView());

    // Its unlock action names the slide-to-unlock text.
    EXPECT_FALSE(controller->effectiveCustomSlideToUnlockText());
    // No appearance update follows: the text is taken from the action's label at the moment it is
    // asked for.
    controllerOf(plugin)->unlockAction = std::make_shared<KSLockScreenPluginAction>("slide to pay");
    EXPECT_EQ(controller->effectiveCustomSlideToUnlockText(), std::optional<std::string>("slide to pay"));
}

TEST_F(KSLockScreenPluginHostTests, AShownPluginsLegibilityComesAfterTheOverlaysAndBeforeTheWallpapers) {
    const auto plugin = enableOnLockScreen("Test", {});
    ASSERT_NE(plugin, nullptr);
    const auto settings = std::make_shared<const TKLegibilitySettings>(2, nullptr);
    // The checks compare pointers, so this exact settings object has to travel through the plug-in
    // and the controller to the view; an equal copy would fail.
    controllerOf(plugin)->updateAppearance([&](auto& appearance) { appearance.setLegibilitySettings(settings); });
    EXPECT_EQ(controller->legibilitySettings(), settings);
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("Using plugin settings: ").empty());
    EXPECT_EQ(view->legibilitySettings(), settings) << "the view follows the appearance change";

    // A backdrop overlay of its own wins over it.
    controllerOf(plugin)->updateAppearance(
        [](auto& appearance) { appearance.setBackgroundStyle(KSLockScreenPlugin::kDarkBackgroundStyle); });
    EXPECT_NE(controller->legibilitySettings(), settings);
}

TEST_F(KSLockScreenPluginHostTests, APluginsLockScreenSettingsSwitchVibrancyOffAndPickTheWhiteBackgroundText) {
    const auto plugin = enableOnLockScreen("Test", {});
    ASSERT_NE(plugin, nullptr);
    const auto text = view->slideToUnlock().slideToUnlockView();
    const auto show = [&](std::shared_ptr<const TKLegibilitySettings> settings) {
        // Runs a full appearance update for each settings object, since that is the path by which
        // the view learns of new legibility settings.
        controllerOf(plugin)->updateAppearance([&](auto& appearance) { appearance.setLegibilitySettings(settings); });
    };
    struct Case {
        double hintWhite;
        bool vibrancyDisabled;
        bool whiteText;
    };
    // The white text depends on how white the hint colour is: 0.95 and 1 get it, 0.9 does not, so
    // the limit lies above 0.9 and no higher than 0.95. The third row leaves vibrancy on and still
    // has white text, which shows that the two results are independent.
    for (const auto& [hintWhite, vibrancyDisabled, whiteText] :
         {Case{0.95, true, true}, Case{0.9, false, false}, Case{1, false, true}}) {
        show(std::make_shared<const KSLockScreenLegibilitySettings>(2, nullptr, vibrancyDisabled,
                                                                    TKColor::withWhiteAlpha(hintWhite, 1)));
        EXPECT_EQ(view->legibilitySettingsOverrideVibrancy(), vibrancyDisabled) << hintWhite;
        EXPECT_EQ(text->backgroundView() != nullptr, whiteText) << hintWhite;
    }

    // The toolkit's plain settings take both back.
    show(std::make_shared<const TKLegibilitySettings>(2, nullptr));
    // Plain settings carry neither a vibrancy flag nor a hint colour, so both effects of the last
    // row must be undone and not left standing.
    EXPECT_FALSE(view->legibilitySettingsOverrideVibrancy());
    EXPECT_FALSE(text->backgroundView());
    EXPECT_FALSE(text->usesCustomBackgroundColor());
}

namespace {

// Makes a small opaque image of one colour, so the wallpaper's legibility style can depend on
// nothing but that colour's brightness.
std::shared_ptr<TKImage> solidLockWallpaper(TKPixel pixel) {
    auto pixels = std::make_shared<TKPixelBuffer>(40, 80);
    pixels->fill(pixel);
    return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(pixels, 1, TKImageOrientation::Up,
                                                                  TKImageAlphaInfo::None);
}

} // namespace

TEST_F(KSLockScreenPluginHostTests, TheBackdropFollowsTheBackgroundStyleAndForStyleThreeTheWallpapersLegibility) {
    struct Case {
        const char* name;
        std::int64_t backgroundStyle;
        bool lightWallpaper; // a light lock wallpaper has legibility of style 2
        std::int64_t pluginLegibilityStyle;
        // Empty means that the overlay record is there but has no backdrop view controller.
        std::optional<std::int64_t> backdropStyle;
    };
    // Styles 1 and 2 give a backdrop of the same number, and 0 gives none. Style 3 gives backdrop
    // 1 under two conditions: the wallpaper is light (legibility style 2) and the plug-in's own
    // legibility is not style 2. The last two rows each break one of them and get no backdrop.
    const std::vector<Case> cases{
        {"style 0", 0, true, 1, std::nullopt},
        {"style 1", 1, false, 1, 1},
        {"style 2", 2, false, 1, 2},
        {"style 3 over a light wallpaper", 3, true, 1, 1},
        {"style 3, the plug-in's own legibility of style 2", 3, true, 2, std::nullopt},
        {"style 3 over a dark wallpaper", 3, false, 1, std::nullopt},
    };
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
    ASSERT_TRUE(wallpaper);
    const auto plugin = enableOnLockScreen("Test", {});
    ASSERT_NE(plugin, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The wallpaper must be in place before the appearance update, because the record examined
        // below is the one that update brings.
        wallpaper->setWallpaperImageForVariant(
            solidLockWallpaper(c.lightWallpaper ? TKPixel{255, 255, 255, 255} : TKPixel{0, 0, 0, 255}), 0);
        // Checks the premise of the row first: if the wallpaper's style were not as expected, a
        // wrong backdrop would say nothing about the plug-in.
        ASSERT_EQ(wallpaper->legibilitySettingsForVariant(0)->style(), c.lightWallpaper ? 2 : 1);
        controllerOf(plugin)->updateAppearance([&](auto& appearance) {
            appearance.setLegibilitySettings(std::make_shared<const TKLegibilitySettings>(c.pluginLegibilityStyle, nullptr));
            appearance.setBackgroundStyle(c.backgroundStyle);
        });
        const auto overlay = plugin->overlay();
        ASSERT_NE(overlay, nullptr) << "every displayed plug-in has its place among the overlays";
        // The priority is the same with and without a backdrop, so a change of style does not move
        // the plug-in among the overlays.
        EXPECT_EQ(overlay->priority(), 2u);
        if (!c.backdropStyle) {
            EXPECT_EQ(overlay->viewController(), nullptr);
            continue;
        }
        ASSERT_NE(overlay->viewController(), nullptr);
        const auto backdrop = std::dynamic_pointer_cast<KSLockOverlayView>(overlay->viewController()->view());
        ASSERT_NE(backdrop, nullptr);
        EXPECT_EQ(backdrop->style(), *c.backdropStyle);
        // A whole overlay view: its labels and action button in place.
        EXPECT_EQ(backdrop->titleLabel()->superview(), backdrop);
        EXPECT_EQ(backdrop->actionButton()->superview(), backdrop);
    }
}

TEST_F(KSLockScreenPluginHostTests, WhileItsRecordIsOnTopAPluginHidesWhatItRestrictsAndWithoutBackdropTheTextsBlur) {
    // The two restricted capabilities match the two things read by heldByRecord: the camera
    // grabber and the logout button.
    const auto plugin = enableOnLockScreen("Test", {.restricted = KSLockScreenPlugin::kCapabilityCamera |
                                                                 KSLockScreenPlugin::kCapabilityLogout});
    ASSERT_NE(plugin, nullptr);
    // The record hides under the plug-in's own name.
    const auto heldByRecord = [&] {
        // Hiding is tracked by requester name, so the test looks for "Test" itself and is not
        // misled by another requester hiding the same element.
        return std::pair(view->grabbers().cameraGrabberHiddenRequesters().contains("Test"),
                         view->hudContent().logoutButtonHiddenRequesters().contains("Test"));
    };
    const auto& blur = *view->slideToUnlock().slideToUnlockView();
    EXPECT_EQ(heldByRecord(), std::pair(true, true));
    EXPECT_TRUE(blur.isBlurHidden()) << "no backdrop: the text's blur is hidden";

    // Another overlay above it (one that shows nothing): what it restricted is let go, the blur stays hidden.
    const auto above = std::make_shared<KSLockOverlayContext>(nullptr, 3);
    // Priority 3 beats the plug-in's 2. The list of overlays runs from lowest to highest, so the
    // topmost is at the back.
    controller->addOverlayTransitionIfNecessaryAnimatedCompletion(above, true, false, {});
    ASSERT_EQ(controller->prioritizedOverlays().back(), above);
    EXPECT_EQ(heldByRecord(), std::pair(false, false));
    EXPECT_TRUE(blur.isBlurHidden()) << "kept for the plug-in's name after its record left the top";
    // Taking the upper overlay away must activate the plug-in's record again, which puts both of
    // its hide requests back.
    controller->removeOverlayTransitionIfNecessaryAnimatedCompletion(above, true, false, {});
    EXPECT_EQ(heldByRecord(), std::pair(true, true)) << "on top again";

    // With a backdrop the plug-in's own request is cleared: only the backdrop's underlay hides the blur.
    controllerOf(plugin)->updateAppearance([](auto& appearance) { appearance.setBackgroundStyle(1); });
    // Gives the change of backdrop time to finish before the blur is compared.
    RunLoop::advance(1);
    // Compares with the underlay's state and not with a fixed value: once the plug-in's own
    // request is gone, the blur must be hidden exactly when the underlay is overridden. A leftover
    // request would break the match when it is not.
    EXPECT_EQ(blur.isBlurHidden(), view->isContentUnderlayOverridden());
    EXPECT_EQ(heldByRecord(), std::pair(true, true)) << "the new record holds them";
}

TEST_F(KSLockScreenPluginTests, ARecordForAnotherKindOfHostOnlyLogs) {
    const auto plugin = enable("Test", {.restricted = KSLockScreenPlugin::kCapabilityCamera});
    const auto host = std::make_shared<KSLockScreenViewControllerBase>();
    // The record is built by hand for a host that is not the full lock screen type. Its block
    // still exists and can be run, but it must stop at the log message and not look for grabbers
    // on such a host.
    KSLockScreenPluginOverlayContext record(plugin, host);
    record.activationBlock()();
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "-[KSLockScreenPluginOverlayContext activationBlock] Lock screen view controller is not of expected type: "
        "KSLockScreenViewControllerBase"));
}
