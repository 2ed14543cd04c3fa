#include "base/KSShellServices.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSIconLaunchController.h"
#include "homescreen/KSIconQuickActionController.h"
#include "testsupport/KSTestLaunch.h"

#include "applications/KSApplicationPlaceholder.h"
#include "applications/KSApplicationController.h"
#include "homescreen/KSApplicationPlaceholderController.h"
#include "homescreen/KSFolderController.h"
#include "homescreen/KSFolderTitleTextField.h"
#include "homescreen/KSFolderView.h"
#include "homescreen/KSIconListView.h"
#include "homescreen/KSRootFolderController.h"
#include "homescreen/KSRootFolderView.h"
#include "homescreen/tests/KSHomeScreenTestSupport.h"
#include "icons/KSFolder.h"
#include "icons/KSDownloadingIcon.h"
#include "icons/KSFolderIcon.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconView.h"
#include "icons/KSIconBadgeView.h"
#include "icons/KSIconViewMap.h"
#include "icons/KSLeafIcon.h"
#include "kestrineui/KSUIAppIconFirmpressController.h"
#include "kestrineui/KSUIFirmpressGestureRecognizer.h"
#include "kestrineui/KSUIIconFirmpressController.h"
#include "testsupport/KSTestShell.h"

#include "analytics/AnalyticsCounters.h"
#include "kestrinefoundation/KSFParallaxSettings.h"
#include "toolkit/TKApplicationPerformanceTests.h"
#include "toolkit/TKMotionEffects.h"
#include "dispatch/RunLoop.h"
#include "rearward/RWSTouchInjector.h"
#include "shopfront/SFProductShareSheetViewController.h"
#include "testsupport/KSTestDevice.h"
#include "toolkit/TKWindow.h"
#include "welkin/TKApplicationShortcutItemAction.h"
#include "welkin/WKApplicationLibrary.h"
#include "welkin/WKApplicationPlaceholder.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneClient.h"

#include "foundation/NotificationCenter.h"
#include "homescreen/KSIconControllerTestApi.h"
#include "lock/KSLockScreenManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace {

using hometest::appID;
using Menu = KSUIAppIconFirmpressController;

// Five items declared by app 2, of which the menu shows four.
Value declaredItems() {
    Value::Array items;
    for (const char* title : {"Compose", "Search", "Inbox", "Drafts", "Outbox"}) {
        items.push_back(Value{{"TKApplicationShortcutItemType", std::string("com.example.") + title},
                              {"TKApplicationShortcutItemTitle", title}});
    }
    return Value(std::move(items));
}

std::int64_t counter(const std::string& format, const std::string& key) {
    std::string name = format;
    name.replace(name.find("%@"), 2, key);
    return AnalyticsCounters::sharedInstance()->valueForScalarKey(name);
}

// An unlocked phone that reads how hard a finger presses, on its home screen:
// the dock holds apps 0 and 1, the first page apps 2 to 9 and a folder of apps
// 10 and 11. App 2 declares five shortcut items.
class KSIconQuickActionTests : public ::testing::Test {
protected:
    // Declared first, so that it goes last.
    KSTestShell shell;

    void SetUp() override {
        controller = hometest::showIdleHomeScreen(
            shell, 1, {375, 667}, 2,
            [](std::vector<ApplicationProfile>& profiles) {
                profiles[2].infoDictionary.set("TKApplicationShortcutItems", declaredItems());
                // From the store: app 7, app 8 as a beta, and app 9 of the system's.
                profiles[7].storeItemID = 4201;
                profiles[8].storeItemID = 4202;
                profiles[8].beta = true;
                profiles[9].storeItemID = 4203;
                profiles[9].type = 1;
            },
            Value{{"pressure-touch", true}});
        ASSERT_NE(controller, nullptr);
        page = controller->rootIconListAtIndex(0);
        ASSERT_NE(page, nullptr);
    }

    std::shared_ptr<KSIcon> icon(std::size_t i) const { return controller->model()->leafIconForIdentifier(appID(i)); }
    std::shared_ptr<KSIconView> viewOf(const std::shared_ptr<KSIcon>& icon) const {
        return controller->homescreenIconViewMap()->mappedIconViewForIcon(icon);
    }
    Point screenPointOf(const std::shared_ptr<KSIcon>& icon) const {
        const auto view = viewOf(icon);
        EXPECT_NE(view, nullptr);
        return view ? view->convertPointToView(view->iconImageCenter(), nullptr) : Point{};
    }
    // A finger goes down on the icon and presses in steps of a frame up to `force`.
    long press(const std::shared_ptr<KSIcon>& icon, double force) const {
        auto& injector = *RWSTouchInjector::sharedInstance();
        const auto finger = injector.touchDown(screenPointOf(icon));
        EXPECT_TRUE(finger.has_value());
        for (int step = 1; step <= 3; ++step) {
            RunLoop::advance(1.0 / 60);
            injector.touchPress(*finger, force * step / 3);
        }
        return finger.value_or(0);
    }
    const std::shared_ptr<Menu>& menu() const { return controller->quickActions().appIconFirmpressController(); }

    std::shared_ptr<KSIconController> controller;
    std::shared_ptr<KSIconListView> page;
};

} // namespace

TEST_F(KSIconQuickActionTests, AFirmPressShowsTheItemsBesideAFloatingIconAndAChosenItemOpensTheApplication) {
    const auto pressed = icon(2);
    const auto pressedView = viewOf(pressed);
    ASSERT_NE(pressedView, nullptr);
    ASSERT_NE(std::dynamic_pointer_cast<KSUIFirmpressGestureRecognizer>(pressedView->appIconFirmpressGestureRecognizer()),
              nullptr);
    ASSERT_NE(menu(), nullptr);

    const long finger = press(pressed, 0.3);
    EXPECT_EQ(menu()->state(), Menu::Peeking) << "a press that is not firm yet peeks";
    EXPECT_TRUE(KSUIIconFirmpressController::_isPeekingOrShowing());
    RWSTouchInjector::sharedInstance()->touchPress(finger, 0.7);
    ASSERT_EQ(menu()->state(), Menu::Showing);
    std::vector<std::string> titles;
    for (const auto& item : menu()->applicationShortcutItems()) titles.push_back(item.localizedTitle());
    EXPECT_EQ(titles, (std::vector<std::string>{"Compose", "Search", "Inbox", "Drafts"}));
    ASSERT_NE(controller->quickActions().appIconFirmpressIconView(), nullptr);
    EXPECT_EQ(controller->quickActions().appIconFirmpressIconView()->icon(), pressed);
    EXPECT_TRUE(controller->quickActions().appIconFirmpressIconView()->isEnabled()) << "the floating icon can be tapped";
    EXPECT_EQ(pressedView->iconImageAlpha(), 0) << "the pressed icon hides under its copy";
    EXPECT_EQ(counter(KSIconQuickActionController::kQuickActionOpenedCounterFormat, "thirdParty"), 1);
    EXPECT_FALSE(KSIconControllerTestApi::appIconFirmpressGestureRecognizerShouldBegin(*controller))
        << "one menu at a time";

    // The menu stays once the finger lifts; the page's icons take no taps meanwhile.
    ASSERT_TRUE(RWSTouchInjector::sharedInstance()->touchUp(finger));
    RunLoop::advance(1);
    EXPECT_EQ(menu()->state(), Menu::Showing);
    EXPECT_FALSE(controller->iconShouldAllowTap(*viewOf(icon(3))));
    EXPECT_FALSE(controller->isEditing());

    // A tap on the second row.
    const Rect platter = menu()->platterFrame();
    ASSERT_TRUE(RWSTouchInjector::sharedInstance()->tap(
        menu()->window()->convertPointToScreen({platter.midX(), platter.minY() + Menu::kRowHeight * 1.5})));
    RunLoop::advance(Menu::kDismissalDuration);
    EXPECT_EQ(menu()->state(), Menu::Idle);
    EXPECT_FALSE(KSUIIconFirmpressController::_isPeekingOrShowing());
    EXPECT_EQ(controller->quickActions().appIconFirmpressIconView(), nullptr);
    EXPECT_EQ(pressedView->iconImageAlpha(), 1);
    EXPECT_EQ(counter(KSIconQuickActionController::kQuickActionSelectedCounterFormat, "thirdParty"), 1);
    // The launch names its road and carries the chosen item to the application.
    const auto launch = KSTestRunningLaunch();
    ASSERT_TRUE(launch);
    EXPECT_EQ(launch->bundleIdentifier, appID(2));
    EXPECT_EQ(launch->source, KSLaunchSource::QuickAction);
    EXPECT_EQ(launch->actions.size(), 1u);
    RunLoop::advance(10);
    const auto foreground = KSWorkspaceForegroundApplications();
    ASSERT_EQ(foreground.size(), 1u);
    EXPECT_EQ(foreground.front()->bundleIdentifier(), appID(2));
    // The application is told which item the user chose.
    const auto scene = foreground.front()->scenes().mainScene();
    ASSERT_NE(scene, nullptr);
    const auto& chosen = scene->client()->shortcutItemAction();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->type(), "com.example.Search");
    EXPECT_EQ(chosen->localizedTitle(), "Search");
}

// Only the pages' icons slide with the tilt, so only their floating copy takes
// the pages' parallax: dock and folder icons float still.
TEST_F(KSIconQuickActionTests, TheFloatingIconSlidesWithThePagesParallaxOnlyForAPageIcon) {
    const auto parallax = controller->_rootFolderController()->rootFolderView()->parallaxSettings();
    ASSERT_NE(parallax, nullptr);
    const auto folderIcon = page->icons().back();
    ASSERT_TRUE(folderIcon->isFolderIcon());
    controller->launching().iconWasTapped(folderIcon);
    RunLoop::advance(hometest::kFolderZoomTime);
    ASSERT_TRUE(controller->hasOpenFolder());

    const struct {
        std::size_t app;
        KSIconLocation location;
        std::shared_ptr<KSFParallaxSettings> answer;
    } cases[] = {
        {2, KSIconLocation::HomeScreen, parallax},
        {0, KSIconLocation::Dock, nullptr},
        {10, KSIconLocation::FolderPage, nullptr},
    };
    for (const auto& c : cases) {
        const auto view = viewOf(icon(c.app));
        ASSERT_NE(view, nullptr) << c.app;
        ASSERT_EQ(view->location(), c.location) << c.app;
        const auto recognizer =
            std::dynamic_pointer_cast<KSUIFirmpressGestureRecognizer>(view->appIconFirmpressGestureRecognizer());
        ASSERT_NE(recognizer, nullptr) << c.app;
        EXPECT_EQ(controller->quickActions().appIconFirmpressControllerParallaxSettingsForGestureRecognizer(*menu(), *recognizer),
                  c.answer)
            << c.app;
    }

    controller->handleHomeButtonTap();
    RunLoop::advance(hometest::kFolderZoomTime);
    ASSERT_FALSE(controller->hasOpenFolder());
    const auto& effects = *TKMotionEffects::sharedInstance();
    const long finger = press(icon(2), 0.7);
    ASSERT_EQ(menu()->state(), Menu::Showing);
    const auto copy = controller->quickActions().appIconFirmpressIconView();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(effects.motionEffectsForView(*copy).size(), 2u) << "one effect per tilt axis";
    RWSTouchInjector::sharedInstance()->touchUp(finger);
}

// App 3 declares no items: its firm press shows nothing and stays the icon's
// own touch, which a lift taps and a hold long-presses.
TEST_F(KSIconQuickActionTests, AFirmPressOnAnIconWithNothingToOfferIsItsOwnTapOrLongPress) {
    const long held = press(icon(3), 0.7);
    EXPECT_EQ(menu()->state(), Menu::Idle);
    EXPECT_FALSE(KSUIIconFirmpressController::_isPeekingOrShowing());
    RunLoop::advance(1);
    EXPECT_TRUE(controller->isEditing()) << "held, it is a long press";
    EXPECT_EQ(controller->dragAndDrop().grabbedIcon(), icon(3));
    ASSERT_TRUE(RWSTouchInjector::sharedInstance()->touchUp(held));
    RunLoop::advance(1);
    controller->setIsEditing(false);
    RunLoop::advance(1);

    const long tapped = press(icon(3), 0.7);
    EXPECT_EQ(menu()->state(), Menu::Idle);
    ASSERT_TRUE(RWSTouchInjector::sharedInstance()->touchUp(tapped));
    RunLoop::advance(10);
    const auto foreground = KSWorkspaceForegroundApplications();
    ASSERT_EQ(foreground.size(), 1u) << "lifted, it is a tap";
    EXPECT_EQ(foreground.front()->bundleIdentifier(), appID(3));
}

TEST_F(KSIconQuickActionTests, ATapOutsideTheMenuClosesIt) {
    const long finger = press(icon(2), 0.7);
    ASSERT_EQ(menu()->state(), Menu::Showing);
    RWSTouchInjector::sharedInstance()->touchUp(finger);
    RWSTouchInjector::sharedInstance()->tap({20, 640});
    RunLoop::advance(Menu::kDismissalDuration);
    EXPECT_EQ(menu()->state(), Menu::Idle);
    RunLoop::advance(10);
    EXPECT_TRUE(KSWorkspaceForegroundApplications().empty()) << "nothing opened";
}

TEST_F(KSIconQuickActionTests, TheScreenLockingClosesTheMenu) {
    const long finger = press(icon(2), 0.7);
    ASSERT_EQ(menu()->state(), Menu::Showing);
    RWSTouchInjector::sharedInstance()->touchUp(finger);
    NotificationCenter::defaultCenter()->post(std::string(KSLockScreenUIWillLockNotification));
    RunLoop::advance(Menu::kDismissalDuration);
    EXPECT_EQ(menu()->state(), Menu::Idle);
    EXPECT_EQ(controller->quickActions().appIconFirmpressIconView(), nullptr);
}

TEST_F(KSIconQuickActionTests, AShortPressThatNeverGrowsFirmIsOneTapOfTheIcon) {
    const long finger = press(icon(2), 0.2);
    EXPECT_EQ(menu()->state(), Menu::Peeking);
    RunLoop::advance(0.1);
    ASSERT_TRUE(RWSTouchInjector::sharedInstance()->touchUp(finger));
    EXPECT_EQ(menu()->state(), Menu::Idle);
    EXPECT_EQ(controller->launching().highlightedIcon(), icon(2)) << "tapped";
    RunLoop::advance(10);
    const auto foreground = KSWorkspaceForegroundApplications();
    ASSERT_EQ(foreground.size(), 1u);
    EXPECT_EQ(foreground.front()->bundleIdentifier(), appID(2));
}

TEST_F(KSIconQuickActionTests, ASteadyPressEntersEditingAndLiftsTheIconWithoutLosingTheTouch) {
    const long finger = press(icon(4), 0.2);
    RunLoop::advance(0.5);
    EXPECT_FALSE(controller->isEditing()) << "not steady long enough yet";
    RunLoop::advance(1);
    EXPECT_TRUE(controller->isEditing());
    EXPECT_EQ(controller->dragAndDrop().grabbedIcon(), icon(4));
    EXPECT_EQ(menu()->state(), Menu::Idle);
    EXPECT_NE(RWSTouchInjector::sharedInstance()->touchForFinger(finger), nullptr) << "the finger still drags";
    EXPECT_TRUE(RWSTouchInjector::sharedInstance()->touchUp(finger));
    RunLoop::advance(1);
    EXPECT_EQ(controller->dragAndDrop().grabbedIcon(), nullptr);

    // While editing no press begins.
    const long again = press(icon(2), 0.7);
    EXPECT_EQ(menu()->state(), Menu::Idle);
    RWSTouchInjector::sharedInstance()->touchUp(again);
}

TEST_F(KSIconQuickActionTests, AFolderOffersTheUnreadNotificationsOfItsFourMostBadgedApplicationsThenRename) {
    Value::Array firstPage;
    Value::Array inside;
    for (std::size_t i = 2; i < 8; ++i) inside.push_back(hometest::leaf(i));
    firstPage.push_back(Value{{"listType", "folder"},
                              {"displayName", "Six"},
                              {"iconLists", Value::array({Value(std::move(inside))})}});
    ASSERT_TRUE(controller->importIconState(
        Value::array({Value::array({hometest::leaf(0), hometest::leaf(1)}), Value(std::move(firstPage))})));
    RunLoop::runUntilIdle();
    for (std::size_t i = 2; i < 8; ++i) icon(i)->setBadge(Value(static_cast<std::int64_t>(i)));
    const auto folderIcon = controller->rootIconListAtIndex(0)->icons().front();
    ASSERT_TRUE(folderIcon->isFolderIcon());

    const long finger = press(folderIcon, 0.7);
    ASSERT_EQ(menu()->state(), Menu::Showing);
    std::vector<std::string> launched;
    const auto& items = menu()->applicationShortcutItems();
    for (const auto& item : items) launched.push_back(item.bundleIdentifierToLaunch().value_or(item.type()));
    EXPECT_EQ(launched, (std::vector<std::string>{appID(7), appID(6), appID(5), appID(4),
                                                  KSIconQuickActionController::kShortcutItemTypeRenameFolder}));
    EXPECT_EQ(items.front().type(), KSIconQuickActionController::kShortcutItemTypeUnreadNotifications);
    const auto badge = std::dynamic_pointer_cast<KSIconBadgeView>(items.front().badgeView());
    ASSERT_NE(badge, nullptr) << "each unread-notifications item carries its application's badge";
    EXPECT_EQ(badge->text(), "7");
    EXPECT_EQ(items.back().badgeView(), nullptr);
    EXPECT_EQ(items.back().localizedTitle(), "Rename");
    RWSTouchInjector::sharedInstance()->touchUp(finger);

    // Rename opens the folder in editing mode.
    ASSERT_TRUE(menu()->activateApplicationShortcutItemAtIndex(items.size() - 1));
    RunLoop::advance(hometest::kFolderZoomTime);
    EXPECT_TRUE(controller->hasOpenFolder());
    EXPECT_TRUE(controller->isEditing());
    const auto folder = controller->openFolderController();
    const auto title = folder && folder->contentView() ? folder->contentView()->titleTextField() : nullptr;
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->isEditing()) << "the name takes the keyboard";
    EXPECT_TRUE(title->isAllTextSelected());
    title->insertText("Work");
    EXPECT_EQ(title->text(), "Work") << "typed over the old name";
    EXPECT_EQ(counter(KSIconQuickActionController::kQuickActionSelectedCounterFormat, "folder"), 1);
    EXPECT_FALSE(menu()->activateApplicationShortcutItemAtIndex(0)) << "the menu has gone";
}

TEST_F(KSIconQuickActionTests, NoPressBeginsWhileANewFolderIsBeingMade) {
    ASSERT_TRUE(KSIconControllerTestApi::appIconFirmpressGestureRecognizerShouldBegin(*controller));
    KSIconControllerTestApi::setAnimatingFolderCreation(*controller, true);
    EXPECT_FALSE(KSIconControllerTestApi::appIconFirmpressGestureRecognizerShouldBegin(*controller));
    const long finger = press(icon(2), 0.7);
    EXPECT_EQ(menu()->state(), Menu::Idle);
    KSIconControllerTestApi::setAnimatingFolderCreation(*controller, false);
    EXPECT_TRUE(KSIconControllerTestApi::appIconFirmpressGestureRecognizerShouldBegin(*controller));
    RWSTouchInjector::sharedInstance()->touchUp(finger);
}

TEST_F(KSIconQuickActionTests, ATapOnAFolderWhoseQuickActionsShowClosesThemThenOpensTheFolder) {
    const auto folderIcon = page->icons().back();
    ASSERT_TRUE(folderIcon->isFolderIcon());
    const long finger = press(folderIcon, 0.7);
    ASSERT_EQ(menu()->state(), Menu::Showing);
    RWSTouchInjector::sharedInstance()->touchUp(finger);
    RunLoop::advance(1);
    ASSERT_EQ(menu()->state(), Menu::Showing);

    controller->launching().iconWasTapped(folderIcon);
    EXPECT_FALSE(controller->hasOpenFolder()) << "not under the menu";
    RunLoop::advance(Menu::kDismissalDuration + hometest::kFolderZoomTime);
    EXPECT_EQ(menu()->state(), Menu::Idle);
    EXPECT_TRUE(controller->hasOpenFolder());
}

TEST_F(KSIconQuickActionTests, ARotationOfTheHomeScreenDismissesTheMenu) {
    const long finger = press(icon(2), 0.7);
    ASSERT_EQ(menu()->state(), Menu::Showing);
    RWSTouchInjector::sharedInstance()->touchUp(finger);

    controller->_willRotateToInterfaceOrientationDuration(TKInterfaceOrientation::LandscapeLeft, 0.3);
    controller->_didRotateFromInterfaceOrientation(TKInterfaceOrientation::Portrait);
    RunLoop::advance(Menu::kDismissalDuration);
    EXPECT_EQ(menu()->state(), Menu::Idle);
    EXPECT_FALSE(controller->isRotating());
}

TEST_F(KSIconQuickActionTests, ADownloadOffersToPauseOrResumeAndCancelAndToGoFirstWhenOthersWait) {
    KSShellServices::current().homeScreen().applicationPlaceholderController();
    const auto startDownload = [](const std::string& bundleIdentifier) {
        PlaceholderProfile download;
        download.bundleIdentifier = bundleIdentifier;
        download.infoDictionary = Value{{"BundleIdentifier", bundleIdentifier}, {"BundleDisplayName", "Fresh"}};
        download.progressSteps = {0.1, 0.2, 0.3, 1};
        if (bundleIdentifier == "com.example.stored") download.storeItemID = 4300;
        download.stepInterval = 30;
        WKApplicationLibrary::sharedInstance()->addPlaceholder(download);
        RunLoop::advance(1);
    };
    const auto titlesFor = [this](const std::shared_ptr<KSIcon>& icon) {
        const long finger = press(icon, 0.7);
        std::vector<std::string> titles;
        if (menu()->state() == Menu::Showing) {
            for (const auto& item : menu()->applicationShortcutItems()) titles.push_back(item.localizedTitle());
        }
        RWSTouchInjector::sharedInstance()->touchUp(finger);
        return titles;
    };
    const auto choose = [this](const std::string& title) {
        const auto& items = menu()->applicationShortcutItems();
        const auto found = std::find_if(items.begin(), items.end(),
                                        [&title](const auto& item) { return item.localizedTitle() == title; });
        ASSERT_NE(found, items.end()) << title;
        EXPECT_TRUE(menu()->activateApplicationShortcutItemAtIndex(static_cast<std::size_t>(found - items.begin())));
        RunLoop::advance(1);
    };

    startDownload("com.example.fresh");
    const auto downloading = std::dynamic_pointer_cast<KSDownloadingIcon>(
        controller->model()->downloadingIconForBundleIdentifier("com.example.fresh"));
    ASSERT_NE(downloading, nullptr);
    ASSERT_NE(viewOf(downloading), nullptr);
    const auto placeholder = downloading->appPlaceholder();
    ASSERT_NE(placeholder, nullptr);

    EXPECT_EQ(titlesFor(downloading), (std::vector<std::string>{"Pause Download", "Cancel Download"}))
        << "the only download is not offered to go first";
    const auto icon = std::dynamic_pointer_cast<const KSSApplicationShortcutCustomImageIcon>(
        menu()->applicationShortcutItems().front().icon());
    ASSERT_NE(icon, nullptr) << "the glyph comes from the shell's images";
    EXPECT_TRUE(icon->isTemplate());
    choose("Pause Download");
    EXPECT_TRUE(placeholder->isPaused());

    startDownload("com.example.other");
    EXPECT_EQ(titlesFor(downloading),
              (std::vector<std::string>{"Prioritize Download", "Resume Download", "Cancel Download"}));
    choose("Resume Download");
    EXPECT_FALSE(placeholder->isPaused());

    titlesFor(downloading);
    choose("Cancel Download");
    EXPECT_FALSE(placeholder->isActive());
    EXPECT_EQ(controller->model()->downloadingIconForBundleIdentifier("com.example.fresh"), nullptr);
    EXPECT_EQ(counter(KSIconQuickActionController::kQuickActionSelectedCounterFormat, "unknown"), 3)
        << "a download the registry does not know counts as unknown";

    // A download of the store's may be shared: its product's sheet.
    startDownload("com.example.stored");
    const auto stored = controller->model()->downloadingIconForBundleIdentifier("com.example.stored");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(titlesFor(stored).back(), "Share Fresh");
    choose("Share Fresh");
    const auto sheet = std::dynamic_pointer_cast<SFProductShareSheetViewController>(controller->presentedViewController());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->itemID(), 4300);
    const auto page = controller->currentIconListIndex();
    controller->handleHomeButtonTap();
    RunLoop::advance(1);
    EXPECT_EQ(controller->presentedViewController(), nullptr) << "a home press takes the sheet away first";
    EXPECT_EQ(controller->currentIconListIndex(), page);
}

// A store application offers to share itself after its own items, a beta
// build to send feedback once the beta-testing application is there, and a
// system application neither; the share item presents the store's sheet.
TEST_F(KSIconQuickActionTests, StoreApplicationsOfferToShareOrToSendBetaFeedback) {
    const auto itemsOf = [this](std::size_t app) {
        const long finger = press(icon(app), 0.7);
        std::vector<KSSApplicationShortcutItem> items;
        if (menu()->state() == Menu::Showing) items = menu()->applicationShortcutItems();
        if (items.empty()) {
            // Without a menu the press is the icon's own touch: taken away, it opens nothing.
            RWSTouchInjector::sharedInstance()->cancelAllTouches();
            return items;
        }
        RWSTouchInjector::sharedInstance()->touchUp(finger);
        RWSTouchInjector::sharedInstance()->tap({20, 640});
        RunLoop::advance(Menu::kDismissalDuration);
        return items;
    };

    ASSERT_EQ(KSShellServices::current()
                  .applications().applicationController()
                  ->applicationWithBundleIdentifier(appID(7))
                  ->info()->storeItemID(),
              4201);
    auto items = itemsOf(7);
    ASSERT_EQ(items.size(), 1u) << "app 7 declares no items of its own";
    EXPECT_EQ(items[0].type(), KSIconQuickActionController::kShortcutItemTypeShare);
    EXPECT_EQ(items[0].localizedTitle(), "Share " + *icon(7)->displayName());
    const auto glyph = std::dynamic_pointer_cast<const KSSApplicationShortcutSystemIcon>(items[0].icon());
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->type(), 6);

    items = itemsOf(8);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].type(), KSIconQuickActionController::kShortcutItemTypeShare) << "no beta-testing application yet";
    EXPECT_TRUE(itemsOf(9).empty()) << "a system application offers neither";

    WKApplicationLibrary::sharedInstance()->installApplication(
        KSTestDevice::application(std::string(KSApplicationController::kProbelarkBundleIdentifier)));
    RunLoop::advance(1);
    ASSERT_NE(KSShellServices::current().applications().applicationController()->probelarkApplication(), nullptr);
    // The new icon was revealed on a later page.
    controller->scrollToIconListAtIndexAnimate(0, false);
    RunLoop::advance(1);
    items = itemsOf(8);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].type(), kKSSApplicationShortcutItemTypeSendBetaFeedback);
    EXPECT_EQ(items[0].localizedTitle(), "Send Beta Feedback");
    EXPECT_EQ(items[0].bundleIdentifierToLaunch(), std::string(KSApplicationController::kProbelarkBundleIdentifier));
    EXPECT_EQ(items[0].userInfo()[std::string(kKSSApplicationShortcutItemTypeSendBetaFeedbackUserInfoItemIDKey)].integerValue(),
              4202);

    // Sharing presents the store's sheet for the product, and nothing opens;
    // leaving for an application takes the sheet away.
    const long finger = press(icon(7), 0.7);
    ASSERT_EQ(menu()->state(), Menu::Showing);
    RWSTouchInjector::sharedInstance()->touchUp(finger);
    ASSERT_TRUE(menu()->activateApplicationShortcutItemAtIndex(0));
    RunLoop::advance(1);
    const auto sheet = std::dynamic_pointer_cast<SFProductShareSheetViewController>(controller->presentedViewController());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->itemID(), 4201);
    EXPECT_EQ(sheet->activityItems(), std::vector<std::string>{SFProductShareSheetViewController::productPageURL(4201)});
    EXPECT_TRUE(KSWorkspaceForegroundApplications().empty());
    bool dismissed = false;
    controller->dismissApplicationShareSheetIfPresentedCompletion(false, [&] { dismissed = true; });
    RunLoop::advance(1);
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(controller->presentedViewController(), nullptr);
    dismissed = false;
    controller->dismissApplicationShareSheetIfPresentedCompletion(false, [&] { dismissed = true; });
    EXPECT_TRUE(dismissed) << "with no sheet the completion runs at once";
}

TEST_F(KSIconQuickActionTests, UsageCountersAreKeptByTheKindOfIcon) {
    controller->importIconState(hometest::standardIconState());
    EXPECT_EQ(KSIconControllerTestApi::aggregateLoggingAppKeyForIcon(*icon(2)), "thirdParty");
    const auto folderIcon = controller->rootIconListAtIndex(0)->icons().back();
    ASSERT_TRUE(folderIcon->isFolderIcon());
    EXPECT_EQ(KSIconControllerTestApi::aggregateLoggingAppKeyForIcon(*folderIcon), "folder");
    EXPECT_EQ(KSIconControllerTestApi::aggregateLoggingAppKeyForIcon(
                  KSLeafIcon("com.example.none", "com.example.none")),
              "unknown");
}

namespace {

using Report = TKApplicationPerformanceTests::Report;
using Kind = TKApplicationPerformanceTests::ReportKind;

// The reports since `first`, as kind and sub-test.
std::vector<std::pair<Kind, std::string>> reportsSince(std::size_t first) {
    std::vector<std::pair<Kind, std::string>> seen;
    const auto& reports = TKApplicationPerformanceTests::sharedInstance()->reports();
    for (std::size_t i = first; i < reports.size(); ++i) seen.emplace_back(reports[i].kind, reports[i].subTest);
    return seen;
}

} // namespace

TEST(KSHomeScreenPerformanceTestHookTests, TheTestFolderHoldsEveryApplicationButTheLastThreeAndAtLeastTwo) {
    struct Case {
        std::size_t applications;
        std::optional<std::size_t> inFolder;
    };
    for (const Case c : {Case{3, std::nullopt}, Case{4, 2}, Case{5, 2}, Case{6, 3}, Case{8, 5}}) {
        KSTestShell shell;
        const auto controller = hometest::showIdleHomeScreen(
            shell, 1, {375, 667}, 2, [&](std::vector<ApplicationProfile>& profiles) { profiles.resize(c.applications); });
        ASSERT_NE(controller, nullptr);
        // Every application on the first page, none in the dock.
        Value::Array page;
        for (std::size_t i = 0; i < c.applications; ++i) page.push_back(hometest::leaf(i));
        ASSERT_TRUE(controller->importIconState(Value::array({Value::array({}), Value(std::move(page))})));
        RunLoop::runUntilIdle();
        const auto folder = KSIconControllerTestApi::createTestFolder(*controller);
        ASSERT_EQ(folder != nullptr, c.inFolder.has_value()) << c.applications;
        if (folder) {
            EXPECT_EQ(folder->orderedIcons().size(), *c.inFolder) << c.applications;
        }
        RunLoop::advance(1);
    }
}

TEST(KSHomeScreenPerformanceTestHookTests, AFolderTestWithoutATestFolderFails) {
    KSTestShell shell;
    const auto controller = hometest::showIdleHomeScreen(
        shell, 1, {375, 667}, 2, [](std::vector<ApplicationProfile>& profiles) { profiles.resize(3); });
    ASSERT_NE(controller, nullptr);
    controller->performanceTests().runFolderCloseTest();
    const Report& report = TKApplicationPerformanceTests::sharedInstance()->reports().back();
    EXPECT_EQ(report.kind, Kind::FailedTest);
    EXPECT_EQ(report.test, KSIconPerformanceTests::kFolderCloseTestName);
    EXPECT_EQ(report.failure, KSIconPerformanceTests::kUnableToCreateTestFolderFailure);
}

TEST_F(KSIconQuickActionTests, TheFolderOpenTestReportsItsSpansAndPutsTheLayoutBack) {
    const Value before = KSIconControllerTestApi::ppt_currentHomescreenState(*controller);
    const std::size_t first = TKApplicationPerformanceTests::sharedInstance()->reports().size();
    controller->performanceTests().runFolderOpenTest();
    RunLoop::advance(2 * hometest::kFolderZoomTime + 2);
    const auto seen = reportsSince(first);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), std::make_pair(Kind::StartedTest, std::string()));
    EXPECT_NE(std::find(seen.begin(), seen.end(), std::make_pair(Kind::FinishedSubTest, std::string("commitDelay"))),
              seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), std::make_pair(Kind::FinishedTest, std::string())), seen.end());
    EXPECT_FALSE(controller->hasOpenFolder());
    EXPECT_EQ(KSIconControllerTestApi::ppt_currentHomescreenState(*controller), before)
        << "the test folder is gone again";
}

TEST_F(KSIconQuickActionTests, TheFolderZoomIsTheSpanOfTheFolderOpenAndCloseTestsAndEndsThem) {
    const auto performance = TKApplicationPerformanceTests::sharedInstance();
    const Value before = KSIconControllerTestApi::ppt_currentHomescreenState(*controller);
    for (const auto& [run, span] :
         {std::pair<std::function<void()>, std::string>{
              [this] { controller->performanceTests().runFolderOpenTest(); }, "FolderOpenAnimation"},
          {[this] { controller->performanceTests().runFolderCloseTest(); }, "FolderCloseAnimation"}}) {
        SCOPED_TRACE(span);
        const std::size_t first = performance->reports().size();
        run();
        RunLoop::advance(2 * hometest::kFolderZoomTime + 2);
        const auto seen = reportsSince(first);
        const auto started = std::find(seen.begin(), seen.end(), std::make_pair(Kind::StartedSubTest, span));
        const auto finished = std::find(seen.begin(), seen.end(), std::make_pair(Kind::FinishedSubTest, span));
        ASSERT_NE(started, seen.end());
        ASSERT_NE(finished, seen.end());
        EXPECT_LT(started, finished);
        ASSERT_NE(finished + 1, seen.end());
        EXPECT_EQ(*(finished + 1), std::make_pair(Kind::FinishedTest, std::string())) << "the zoom's end ends the test";
        EXPECT_EQ(std::count(seen.begin(), seen.end(), std::make_pair(Kind::StartedSubTest, span)), 1)
            << "the zoom that puts the layout back is not measured";
        EXPECT_FALSE(performance->isRunningTest());
        EXPECT_EQ(KSIconControllerTestApi::ppt_currentHomescreenState(*controller), before);
    }
}

TEST_F(KSIconQuickActionTests, ThePeekTestRampsTheForceForTwoHundredFramesBeforeItsAnimationEnds) {
    const auto performance = TKApplicationPerformanceTests::sharedInstance();
    const std::size_t first = performance->reports().size();
    controller->performanceTests().runAppIconFirmpressTestWithOptions(
        "AppIconFirmpressPeek",
        Value{{KSIconPerformanceTests::kAppIconFirmpressTestApplicationKey, appID(2)}});
    RunLoop::advance(0.1 + 1.0 / 60);
    EXPECT_EQ(menu()->state(), Menu::Peeking);
    RunLoop::advance(5);
    EXPECT_EQ(reportsSince(first),
              (std::vector<std::pair<Kind, std::string>>{{Kind::StartedTest, ""},
                                                         {Kind::StartedSubTest, "Delay"},
                                                         {Kind::FinishedSubTest, "Delay"},
                                                         {Kind::StartedSubTest, "Animation"},
                                                         {Kind::FinishedSubTest, "Animation"},
                                                         {Kind::FinishedTest, ""}}));
    const auto& reports = performance->reports();
    EXPECT_GE(reports.back().time - reports[first].time, 199.0 / 60) << "the force reached 1 first";
    EXPECT_EQ(menu()->state(), Menu::Idle) << "dismissed a second later";

    const std::size_t present = reports.size();
    controller->performanceTests().runAppIconFirmpressTestWithOptions(
        "AppIconFirmpressPresentInDock",
        Value{{KSIconPerformanceTests::kAppIconFirmpressTestApplicationKey, appID(2)}});
    RunLoop::advance(0.2);
    EXPECT_EQ(menu()->state(), Menu::Showing);
    RunLoop::advance(2);
    EXPECT_EQ(reportsSince(present).back(), std::make_pair(Kind::FinishedTest, std::string()));
    EXPECT_EQ(menu()->state(), Menu::Idle);

    controller->performanceTests().runAppIconFirmpressTestWithOptions(
        "AppIconFirmpressDismiss", Value{{KSIconPerformanceTests::kAppIconFirmpressTestApplicationKey,
                                          std::string("com.example.missing")}});
    EXPECT_EQ(performance->reports().back().kind, Kind::FailedTest);
}
