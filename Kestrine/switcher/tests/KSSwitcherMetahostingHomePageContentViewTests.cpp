#include "base/KSShellServices.h"
#include "switcher/KSSwitcherMetahostingHomePageContentView.h"

#include "applications/KSActivationSettings.h"
#include "base/KSHomeScreenStatusBarStyle.h"
#include "homescreen/KSHomeScreenWindow.h"
#include "homescreen/KSUIController.h"
#include "settings/KSAppSwitcherSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "statusbar/KSFakeStatusBarView.h"
#include "switcher/KSSwitcherCardStatusBar.h"
#include "switcher/KSSwitcherMetahostingHomePageContentViewTestApi.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSMainWorkspacePrimarySwitcherEntity.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"

#include "base/KSNotifications.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "simulator/SimulatedDevice.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKWindow.h"
#include "graphics/TKPixelSurface.h"
#include "toolkit/TKRenderer.h"
#include "welkin/WKSceneHostView.h"
#include "welkin/WKDisplayManager.h"

#include "toolkit/TKStatusBarStyleRequest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace {

using Card = KSSwitcherMetahostingHomePageContentView;

class KSSwitcherMetahostingHomePageContentViewTests : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shell.boot(KSTestShell::Options()));
        RunLoop::advance(1.1);
        settings()->deckSwitcherForegroundDarkeningFactor = 0.5;
        card = Card::withFrame({{0, 0}, {375, 667}});
    }
    void TearDown() override { settings()->deckSwitcherForegroundDarkeningFactor = 0; }

    static std::shared_ptr<KSAppSwitcherSettings> settings() {
        return KSShellServices::current().settings().prototypeController()->rootSettings()->appSwitcherSettings();
    }
    // A request opening the switcher with `snapshot` handed over as the home screen's picture.
    static std::shared_ptr<KSMainWorkspaceTransitionRequest> requestHandingOver(const std::shared_ptr<TKView>& snapshot) {
        auto request = KSMainWorkspaceTransitionRequest::withDisplay(WKDisplayManager::sharedInstance()->mainDisplay());
        auto switcher = std::make_shared<KSMainWorkspacePrimarySwitcherEntity>();
        switcher->setObjectForActivationSetting(Value(snapshot), kKSAppActivationSettingHomeScreenSnapshot);
        request->applicationContext()->setEntityForLayoutRole(switcher, KSLayoutRole::Primary);
        return request;
    }

    KSTestShell shell;
    std::shared_ptr<Card> card;
};

} // namespace

TEST_F(KSSwitcherMetahostingHomePageContentViewTests, TheCardDarkensAsTheSwitcherComesAndLightensAsItGoes) {
    ASSERT_NE(card->darkeningView(), nullptr);
    EXPECT_EQ(card->darkeningView()->alpha(), 0);
    EXPECT_EQ(card->darkeningView()->superview(), card);

    // A finger drives it: the darkening follows the progress.
    card->viewPresenting(nullptr, true, 0.4, nullptr);
    EXPECT_DOUBLE_EQ(card->darkeningView()->alpha(), 0.2);
    card->updateTransitionProgress(0.8);
    EXPECT_DOUBLE_EQ(card->darkeningView()->alpha(), 0.4);
    // Dismissing from a progress P starts from the darkening of 1 - P.
    card->viewDismissing(nullptr, true, 0.3, nullptr);
    EXPECT_DOUBLE_EQ(card->darkeningView()->alpha(), 0.35);

    // Without a finger the caller's animation carries it to its end at once.
    card->viewPresenting(nullptr, false, 0, nullptr);
    EXPECT_DOUBLE_EQ(card->darkeningView()->alpha(), 0.5);
    card->viewDismissing(nullptr, false, 0, nullptr);
    EXPECT_DOUBLE_EQ(card->darkeningView()->alpha(), 0);
}

TEST_F(KSSwitcherMetahostingHomePageContentViewTests, AHandedOverHomeScreenPictureCoversTheCardUntilItsIconsAreHosted) {
    const auto snapshot = std::make_shared<TKView>(Rect{{0, 0}, {10, 10}});
    card->viewPresenting(nullptr, false, 0, requestHandingOver(snapshot));
    EXPECT_EQ(card->externalHomeScreenSnapshotView(), snapshot);
    EXPECT_EQ(snapshot->superview(), card);
    EXPECT_EQ(card->subviews().back(), snapshot) << "on top of the card";
    EXPECT_EQ(snapshot->frame(), card->bounds());

    // The icons' requester becomes active: the picture goes.
    card->sceneHostManagerWillActivateRequester(nullptr, "another requester");
    EXPECT_EQ(snapshot->superview(), card);
    card->sceneHostManagerWillActivateRequester(nullptr, card->iconsHostRequester());
    EXPECT_EQ(card->externalHomeScreenSnapshotView(), nullptr);
    EXPECT_EQ(snapshot->superview(), nullptr);
}

TEST_F(KSSwitcherMetahostingHomePageContentViewTests, WithoutAHandedOverPictureNothingCoversTheCard) {
    card->viewPresenting(nullptr, false, 0, requestHandingOver(nullptr));
    EXPECT_EQ(card->externalHomeScreenSnapshotView(), nullptr);
    card->viewPresenting(nullptr, false, 0, nullptr);
    EXPECT_EQ(card->externalHomeScreenSnapshotView(), nullptr);
}

TEST_F(KSSwitcherMetahostingHomePageContentViewTests, TheCardShowsTheHomeScreenLiveWhileItIsPresented) {
    const auto homeWindow = KSShellServices::current().homeScreen().uiController()->window();
    ASSERT_NE(homeWindow->scene(), nullptr) << "the home window is in the shell's own scene";
    // A point where the home window draws something opaque of its own (an icon).
    const TKPixelBuffer own = TKRenderer::surfaceWithWindowScale(homeWindow, 1)->pixelBuffer();
    std::optional<std::pair<int, int>> opaque;
    for (int y = 0; y < own.height() && !opaque; ++y) {
        for (int x = 0; x < own.width() && !opaque; ++x) {
            if (own.pixelAt(x, y).alpha == 255) {
                opaque = {x, y};
            }
        }
    }
    ASSERT_TRUE(opaque);

    card->viewPresenting(nullptr, false, 0, nullptr);
    const auto hostView = std::dynamic_pointer_cast<WKSceneHostView>(card->iconsHostView());
    ASSERT_NE(hostView, nullptr);
    EXPECT_TRUE(hostView->isHosting());
    EXPECT_EQ(homeWindow->alpha(), 0) << "the window shows nothing of its own meanwhile";
    const TKPixelBuffer hosted = TKRenderer::surfaceWithLayerScale(hostView->layer(), 1)->pixelBuffer();
    EXPECT_EQ(hosted.pixelAt(opaque->first, opaque->second), own.pixelAt(opaque->first, opaque->second))
        << "the card shows the home window's picture";

    card.reset();
    EXPECT_EQ(homeWindow->alpha(), 1) << "the window has its content back once the card goes";
}

// The home screen's status bar lies over the icons, drawn in the home
// screen's style; it is hidden while the switcher is up and back whenever
// the card may grow into the home screen again.
TEST_F(KSSwitcherMetahostingHomePageContentViewTests, TheStatusBarIsOverTheIconsAndHiddenWhileTheSwitcherIsUp) {
    const auto bar = card->fakeStatusBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->styleRequest()->style(), KSHomeScreenStatusBarStyle());
    EXPECT_EQ(bar->frame().size.width, 375);
    EXPECT_GT(bar->frame().size.height, 0);
    const auto hostView = card->iconsHostView();
    ASSERT_NE(hostView, nullptr);
    const auto& layers = hostView->superview()->subviews();
    EXPECT_GT(std::ranges::find(layers, bar->superview()) - layers.begin(),
              std::ranges::find(layers, hostView) - layers.begin())
        << "above the icons";
    EXPECT_EQ(bar->alpha(), 1);

    struct Step {
        const char* name;
        std::function<void()> act;
        double alpha;
    };
    const Step steps[] = {
        {"presented without a finger", [&] { card->viewPresenting(nullptr, false, 0, nullptr); }, 0},
        {"dismissed without a finger", [&] { card->viewDismissing(nullptr, false, 0, nullptr); }, 1},
        {"a finger begins to open it", [&] { card->viewPresenting(nullptr, true, 0.1, nullptr); }, 0},
        {"the finger gives up", [&] { card->interactionDidEnd(false); }, 1},
        {"a finger opens it again", [&] { card->viewPresenting(nullptr, true, 0.1, nullptr); }, 0},
        {"and lets it open", [&] { card->interactionDidEnd(true); }, 0},
        {"a finger begins to close it", [&] { card->viewDismissing(nullptr, true, 0.9, nullptr); }, 0},
        {"and closes it", [&] { card->interactionDidEnd(true); }, 1},
    };
    for (const Step& step : steps) {
        step.act();
        RunLoop::advance(KSSwitcherCardStatusBar::kFadeDuration + 0.05);
        EXPECT_EQ(bar->alpha(), step.alpha) << step.name;
    }
}

TEST_F(KSSwitcherMetahostingHomePageContentViewTests, ASwitcherWithoutStatusBarsGivesTheCardNone) {
    settings()->simplicityOptions = KSAppSwitcherSettings::kSimplicityNoStatusBars;
    const auto plain = Card::withFrame({{0, 0}, {375, 667}});
    settings()->simplicityOptions = 0;
    EXPECT_EQ(plain->fakeStatusBar(), nullptr);
    plain->viewPresenting(nullptr, true, 0.2, nullptr);
    plain->interactionDidEnd(false);
    plain->viewDismissing(nullptr, false, 0, nullptr);
}

namespace {

// A device that draws with low graphics quality, from a card made there on.
void useLowGraphicsQuality() {
    DeviceProfile profile = *SimulatedDevice::sharedInstance()->profile();
    Value::Dictionary capabilities = profile.capabilities.isDictionary() ? profile.capabilities.dictionaryValue()
                                                                         : Value::Dictionary();
    capabilities["graphics-quality"] = Value(10);
    profile.capabilities = Value(std::move(capabilities));
    SimulatedDevice::sharedInstance()->setProfile(profile);
}

std::size_t stillPicturesIn(const TKView& card) {
    return std::ranges::count_if(card.subviews(), [](const std::shared_ptr<TKView>& view) {
        return std::dynamic_pointer_cast<TKImageView>(view) != nullptr;
    });
}

} // namespace

// With low graphics quality the settled card is a still picture of itself;
// anything that moves brings the live icons back, and only the newest
// request, still unprevented at the commit, makes a picture.
TEST_F(KSSwitcherMetahostingHomePageContentViewTests, OnALowQualityDeviceTheSettledCardIsAStillPicture) {
    EXPECT_FALSE(card->usesSnapshots());
    KSSwitcherMetahostingHomePageContentViewTestApi::addSnapshotPreventionReason(
        *card, Card::kSnapshotPreventionQuesaDismiss);
    EXPECT_TRUE(card->snapshotPreventionReasons().empty()) << "nothing on a device with full quality";

    useLowGraphicsQuality();
    const auto still = Card::withFrame({{0, 0}, {375, 667}});
    ASSERT_TRUE(still->usesSnapshots());
    EXPECT_EQ(still->snapshotPreventionReasons(), (std::set<std::string>{Card::kSnapshotPreventionInactive}));
    const auto window = std::make_shared<TKWindow>(Rect{{0, 0}, {375, 667}});
    window->setHidden(false);
    window->addSubview(still);
    const auto hostView = still->iconsHostView();
    ASSERT_NE(hostView, nullptr);

    still->viewPresenting(nullptr, false, 0, nullptr);
    still->transitionDidEnd(true, true);
    EXPECT_EQ(still->snapshotView(), nullptr) << "only after the commit";
    RunLoop::advance(0.1);
    ASSERT_NE(still->snapshotView(), nullptr);
    EXPECT_EQ(still->snapshotView()->superview(), still);
    EXPECT_EQ(still->snapshotView()->frame(), still->bounds());
    EXPECT_TRUE(hostView->isHidden());

    const auto center = NotificationCenter::defaultCenter();
    center->post(std::string(KSSignificantAnimationWillBeginNotification));
    EXPECT_EQ(still->snapshotView(), nullptr);
    EXPECT_FALSE(hostView->isHidden());

    // Two removals of the last reason before one commit give one picture;
    // a reason back before the commit gives none.
    center->post(std::string(KSSignificantAnimationDidEndNotification));
    center->post(std::string(KSQuesaWillDismissInHomeScreenViewNotification));
    center->post(std::string(KSQuesaDidDismissInHomeScreenViewNotification));
    RunLoop::advance(0.1);
    EXPECT_EQ(stillPicturesIn(*still), 1U);
    center->post(std::string(KSQuesaWillDismissInHomeScreenViewNotification));
    center->post(std::string(KSQuesaDidDismissInHomeScreenViewNotification));
    center->post(std::string(KSQuesaWillDismissInHomeScreenViewNotification));
    RunLoop::advance(0.1);
    EXPECT_EQ(stillPicturesIn(*still), 0U);
    EXPECT_FALSE(hostView->isHidden());
    center->post(std::string(KSQuesaDidDismissInHomeScreenViewNotification));
    RunLoop::advance(0.1);
    EXPECT_EQ(stillPicturesIn(*still), 1U);

    // Dismissing the switcher brings the live icons back at once.
    still->viewDismissing(nullptr, false, 0, nullptr);
    EXPECT_EQ(still->snapshotView(), nullptr);
    EXPECT_FALSE(hostView->isHidden());
    EXPECT_THROW(KSSwitcherMetahostingHomePageContentViewTestApi::addSnapshotPreventionReason(*still, ""),
                 InternalInconsistencyException);
}
