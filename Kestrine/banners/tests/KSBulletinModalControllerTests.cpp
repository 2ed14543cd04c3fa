#include "banners/KSBulletinModalAlertTestApi.h"
#include "banners/KSBulletinModalController.h"
#include "base/KSShellServices.h"

#include "alerts/KSAlertController.h"
#include "banners/KSBulletinAlertHandlerRegistry.h"
#include "banners/KSBulletinModalAlert.h"
#include "banners/KSBulletinWindowController.h"
#include "services/KSUserAgent.h"

#include "tidings/TDBulletinServer.h"
#include "foundation/FileManager.h"
#include "graphics/TKAttributedString.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"
#include "harness/TestEnvironment.h"
#include "toolkit/TKContentSizeCategory.h"
#include "toolkit/TKImageView.h"
#include "tidings/TDObserver.h"
#include "toolkit/TKAlertController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::shared_ptr<TDBulletin> bulletin(const std::string& identifier,
                                     const std::string& section = "com.example.todo") {
    auto made = std::make_shared<TDBulletin>();
    made->bulletinID = identifier;
    made->sectionID = section;
    made->sectionDisplayName = "Todo";
    made->title = "Title " + identifier;
    made->message = "Message " + identifier;
    return made;
}

TDBulletinAction action(const std::string& identifier, const std::string& launch = {}) {
    TDBulletinAction made;
    made.identifier = identifier;
    made.launchBundleID = launch;
    made.appearance = TDBulletinAction::Appearance{"Do " + identifier, std::nullopt, {}, 0};
    return made;
}

std::vector<std::string> titlesOf(const std::shared_ptr<KSBulletinModalAlert>& alert) {
    alert->prepareNewAlertControllerWithLockedStateRequirePasscodeForActions(false, false);
    std::vector<std::string> titles;
    for (const auto& button : alert->alertController()->actions()) {
        titles.push_back(button->title());
    }
    return titles;
}

std::string preferredTitle(const std::shared_ptr<KSBulletinModalAlert>& alert) {
    const auto& preferred = alert->alertController()->preferredAction();
    return preferred ? preferred->title() : "";
}

class Plugin final : public Object, public KSBulletinAlertHandler {
public:
    bool bindBulletinForRegistry(const TDBulletinRef&, KSBulletinAlertHandlerRegistryProtocol&) override {
        return binds;
    }
    void handleEventWithBulletinForRegistry(KSBulletinAlertHandlerEvent event, const TDBulletinRef&,
                                            KSBulletinAlertHandlerRegistryProtocol&) override {
        events.push_back(static_cast<int>(event));
    }
    bool binds = true;
    std::vector<int> events;
};

class KSBulletinModalControllerTests : public ::testing::Test {
protected:
    void SetUp() override {
        controller = KSShellServices::current().banners().bulletinModalController();
        observer = controller->observer();
    }
    bool add(const TDBulletinRef& added, std::uint64_t feed = 4, bool lightsAndSirens = true) {
        bool taken = false;
        controller->observerAddBulletinForFeedPlayLightsAndSirensWithReply(
            *observer, added, feed, lightsAndSirens, [&taken](bool value) { taken = value; });
        return taken;
    }

    std::shared_ptr<KSBulletinModalController> controller;
    std::shared_ptr<TDObserver> observer;
};

} // namespace

TEST_F(KSBulletinModalControllerTests, OnlyModalBulletinsWithLightsAndSirensAreTaken) {
    EXPECT_FALSE(add(bulletin("banner"), 2));
    EXPECT_FALSE(add(bulletin("quiet"), 4, false));
    EXPECT_FALSE(controller->alertForBulletinID("banner"));
    EXPECT_TRUE(add(bulletin("modal"), 4));
    const auto alert = controller->alertForBulletinID("modal");
    ASSERT_TRUE(alert);
    EXPECT_FALSE(alert->allowInCar());
    EXPECT_EQ(controller->handlerForBulletinID("modal"), controller);
}

TEST_F(KSBulletinModalControllerTests, WhileTheBulletinWindowIsBusyEventsWaitAndThenRunInOrder) {
    const auto window = KSShellServices::current().banners().bulletinWindowController();
    window->setBusyForReason(true, "test");
    add(bulletin("a"));
    add(bulletin("b"));
    EXPECT_EQ(controller->pendedEventCount(), 2u);
    EXPECT_FALSE(controller->alertForBulletinID("a"));
    window->setBusyForReason(false, "test");
    EXPECT_EQ(controller->pendedEventCount(), 0u);
    EXPECT_TRUE(controller->alertForBulletinID("a"));
    EXPECT_TRUE(controller->alertForBulletinID("b"));
}

TEST_F(KSBulletinModalControllerTests, InvalidationDropsPendedEventsAndTakesTheAlertDown) {
    const auto window = KSShellServices::current().banners().bulletinWindowController();
    window->setBusyForReason(true, "test");
    add(bulletin("a"));
    controller->observerNoteInvalidatedBulletinIDs(*observer, {"a"});
    window->setBusyForReason(false, "test");
    EXPECT_FALSE(controller->alertForBulletinID("a"));
    EXPECT_FALSE(controller->handlerForBulletinID("a"));
}

TEST_F(KSBulletinModalControllerTests, ASecondAddSupersedesTheFirstAlert) {
    add(bulletin("same"));
    const auto first = controller->alertForBulletinID("same");
    add(bulletin("same"));
    const auto second = controller->alertForBulletinID("same");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(second->supersededAlert(), first);
}

TEST_F(KSBulletinModalControllerTests,
       APluginThatBindsTheSectionTakesTheBulletinAndItLeavesTheLockScreenFeed) {
    const auto plugin = std::make_shared<Plugin>();
    KSShellServices::current().servers().userAgent()->modalBulletinAlertHandlerRegistry()->addAlertHandlerForSection(
        plugin, "com.example.todo");
    const auto claimed = bulletin("claimed");
    TDBulletinServer::sharedInstance()->publishBulletin(claimed, 8);
    add(claimed);
    EXPECT_EQ(plugin->events, (std::vector<int>{0}));
    EXPECT_FALSE(controller->alertForBulletinID("claimed"));
    EXPECT_FALSE(TDBulletinServer::sharedInstance()->bulletinWithID("claimed")) << "removed from feed 8";
    controller->observerModifyBulletin(*observer, claimed);
    controller->observerRemoveBulletin(*observer, claimed);
    EXPECT_EQ(plugin->events, (std::vector<int>{0, 1, 2}));
}

TEST_F(KSBulletinModalControllerTests, QuietModeShowsOnlyBulletinsThatOverrideIt) {
    controller->observerNoteAlertBehaviorOverridesChanged(*observer, 1);
    EXPECT_TRUE(add(bulletin("quiet")));
    EXPECT_FALSE(controller->alertForBulletinID("quiet"));
    EXPECT_FALSE(controller->handlerForBulletinID("quiet"));
    const auto urgent = bulletin("urgent");
    urgent->bulletinAlertShouldOverrideQuietMode = true;
    add(urgent);
    EXPECT_TRUE(controller->alertForBulletinID("urgent"));
}

TEST_F(KSBulletinModalControllerTests, TheTestBulletinCountsUp) {
    controller->showTestBulletin();
    controller->showTestBulletin();
    const auto second = controller->alertForBulletinID("TestBulletin-2");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->bulletin()->title, "Reminder #2");
    EXPECT_EQ(second->bulletin()->supplementaryActions[0].identifier, "remind");
}

TEST(KSBulletinModalAlertTests, ThreeSupplementaryActionsGiveDismissAndOptionsThenAllFive) {
    auto shown = bulletin("b");
    shown->defaultAction = action("open", "com.example.todo");
    shown->supplementaryActions = {action("one"), action("two"), action("three")};
    const auto alert = KSBulletinModalAlert::withBulletin(shown);
    EXPECT_EQ(titlesOf(alert), (std::vector<std::string>{"Close", "Options"}));
    EXPECT_EQ(preferredTitle(alert), "Close");
    KSBulletinModalAlertTestApi::handleAction(*alert, alert->_currentActions()[1]);
    EXPECT_EQ(titlesOf(alert),
              (std::vector<std::string>{"Do open", "Do one", "Do two", "Do three", "Close"}));
    EXPECT_EQ(preferredTitle(alert), "Close") << "the last of more than two";
}

TEST(KSBulletinModalAlertTests, SheetsOfOneOrTwoActionsPreferTheFirst) {
    auto launching = bulletin("l");
    launching->defaultAction = action("open", "com.example.todo");
    launching->defaultAction->appearance.reset();
    const auto first = KSBulletinModalAlert::withBulletin(launching);
    EXPECT_EQ(titlesOf(first), (std::vector<std::string>{"Close", "Open"}));
    EXPECT_EQ(preferredTitle(first), "Close");

    auto oneSupplementary = bulletin("s");
    oneSupplementary->supplementaryActions = {action("only")};
    const auto second = KSBulletinModalAlert::withBulletin(oneSupplementary);
    EXPECT_EQ(titlesOf(second), (std::vector<std::string>{"Do only", "Close"}));
    EXPECT_EQ(preferredTitle(second), "Do only");
}

TEST(KSBulletinModalAlertTests, ALaunchingButtonWithoutABlockLeavesTheSheetWithoutButtons) {
    auto shown = bulletin("b");
    shown->buttons = {{"Go", action("go", "com.example.todo")}};
    EXPECT_TRUE(titlesOf(KSBulletinModalAlert::withBulletin(shown)).empty());
    auto runnable = action("go", "com.example.todo");
    runnable.handler = [](std::int64_t) { return true; };
    shown->buttons = {
        {"Go", runnable}, {"Later", action("later", "com.example.todo")}, {"Plain", std::nullopt}};
    EXPECT_EQ(titlesOf(KSBulletinModalAlert::withBulletin(shown)), (std::vector<std::string>{"Go", "Plain"}));
}

TEST(KSBulletinModalAlertTests, APrivateBulletinShowsItsTopicAndABulletinWithoutTitleItsDefaultTitle) {
    auto shown = bulletin("p");
    shown->suppressesMessageForPrivacy = true;
    shown->topic = "A reminder";
    shown->title.clear();
    const auto alert = KSBulletinModalAlert::withBulletin(shown);
    EXPECT_EQ(alert->alertMessage(), "A reminder");
    EXPECT_EQ(alert->alertTitle(), "Todo");
    EXPECT_FALSE(alert->shouldShowInLockScreen());
    EXPECT_TRUE(alert->dismissOnLock());
}

TEST(KSBulletinModalAlertTests, ABackgroundActionRunsAtOnceAndTheAlertGoes) {
    auto shown = bulletin("run");
    int ran = 0;
    auto background = action("bg");
    background.activationMode = TDBulletinAction::ActivationModeBackground;
    background.handler = [&ran](std::int64_t) {
        ++ran;
        return true;
    };
    shown->supplementaryActions = {background};
    const auto alert = KSBulletinModalAlert::withBulletin(shown);
    titlesOf(alert);
    KSBulletinModalAlertTestApi::handleAction(*alert, alert->_currentActions()[0]);
    EXPECT_EQ(ran, 1);
}

TEST(KSBulletinModalAlertTests, TheAccessoryIconAndTheTitleFollowTheApplicationsTextSize) {
    auto shown = bulletin("icon");
    shown->accessoryIcon.emplace();
    for (const auto& [category, size] : {std::pair{TKContentSizeCategoryLarge, Size{10, 12}},
                                         std::pair{TKContentSizeCategoryExtraExtraLarge, Size{14, 16}}}) {
        TKGraphicsBeginImageContextWithOptions(size, false, 1);
        TKGraphicsGetCurrentContext()->fillRect(Rect::make(0, 0, size.width, size.height));
        const auto picture = TKGraphicsGetImageFromCurrentImageContext();
        TKGraphicsEndImageContext();
        const std::string path = FileManager::join(TestEnvironment::home(), std::string(category) + ".png");
        ASSERT_FALSE(FileManager::writeAtomically(path, picture->pngData().value_or(Value::Bytes())));
        shown->accessoryIcon->imagesByContentSizeCategory[std::string(category)].filePath = path;
    }
    ASSERT_TRUE(TKSetPreferredContentSizeCategory(TKContentSizeCategoryExtraExtraLarge));

    const auto alert = KSBulletinModalAlert::withBulletin(shown);
    alert->prepareNewAlertControllerWithLockedStateRequirePasscodeForActions(false, false);
    const auto& controller = alert->alertController();
    ASSERT_NE(controller->_attributedTitle(), nullptr);
    const auto attributes = controller->_attributedTitle()->attributesAtIndexEffectiveRange(0, nullptr);
    ASSERT_NE(attributes.font, nullptr);
    EXPECT_TRUE(attributes.font->isEqual(*TKFont::boldSystemFontOfSize(19))) << "the headline two sizes up";
    controller->view()->setNeedsLayout();
    controller->view()->layoutIfNeeded();
    const auto& attachment = controller->_titleAttachmentView();
    ASSERT_NE(attachment, nullptr);
    ASSERT_NE(attachment->image(), nullptr);
    EXPECT_EQ(attachment->image()->size(), (Size{14, 16})) << "the picture made for the application's size";
}

TEST(KSBulletinModalAlertTests, AnAccessoryIconEndsTheTitleTintedBlack) {
    auto shown = bulletin("icon");
    const auto plain = KSBulletinModalAlert::withBulletin(shown);
    plain->prepareNewAlertControllerWithLockedStateRequirePasscodeForActions(false, false);
    EXPECT_EQ(plain->alertController()->_attributedTitle(), nullptr) << "no icon, a plain title";

    TKGraphicsBeginImageContextWithOptions({10, 12}, false, 1);
    TKGraphicsGetCurrentContext()->setFillColor(*TKColor::withRedGreenBlueAlpha(1, 0, 0, 1));
    TKGraphicsGetCurrentContext()->fillRect(Rect::make(0, 0, 10, 12));
    const auto picture = TKGraphicsGetImageFromCurrentImageContext();
    TKGraphicsEndImageContext();
    const std::string path = FileManager::join(TestEnvironment::home(), "modal-accessory.png");
    ASSERT_FALSE(FileManager::writeAtomically(path, picture->pngData().value_or(Value::Bytes())));
    shown->accessoryIcon.emplace();
    shown->accessoryIcon->imagesByContentSizeCategory[std::string(TKContentSizeCategoryLarge)].filePath = path;

    const auto alert = KSBulletinModalAlert::withBulletin(shown);
    alert->prepareNewAlertControllerWithLockedStateRequirePasscodeForActions(false, false);
    const auto& controller = alert->alertController();
    const auto& title = controller->_attributedTitle();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->string(), "Title icon\u00A0");
    const auto attributes = title->attributesAtIndexEffectiveRange(0, nullptr);
    ASSERT_NE(attributes.foregroundColor, nullptr);
    EXPECT_TRUE(attributes.foregroundColor->isEqual(*TKColor::blackColor()));
    controller->view()->setNeedsLayout();
    controller->view()->layoutIfNeeded();
    const auto& attachment = controller->_titleAttachmentView();
    ASSERT_NE(attachment, nullptr);
    ASSERT_NE(attachment->image(), nullptr);
    EXPECT_EQ(attachment->image()->size(), (Size{10, 12}));
    EXPECT_EQ(attachment->image()->pixelBuffer()->pixelAt(5, 6), (TKPixel{0, 0, 0, 255})) << "tinted black";
}
