#include "switcher/KSSwitcherMetahostingHomePageContentView.h"

#include "applications/KSActivationSettings.h"
#include "settings/KSAppSwitcherSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSMainWorkspacePrimarySwitcherEntity.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"

#include "dispatch/RunLoop.h"
#include "welkin/WKDisplayManager.h"

#include <gtest/gtest.h>

#include <memory>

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
        return KSPrototypeController::sharedInstance()->rootSettings()->appSwitcherSettings();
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
