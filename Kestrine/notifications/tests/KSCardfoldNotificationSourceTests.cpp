#include "notifications/KSCardfoldNotificationSource.h"

#include "notifications/NCRevealCardfoldPassActionRunner.h"

#include "graphics/TKImage.h"
#include "graphics/TKPixelSurface.h"
#include "kestrineservices/KSSCardItem.h"
#include "praxwarden/PWProfileConnection.h"
#include "usernotifications/NCNotificationDestination.h"
#include "usernotifications/NCNotificationDispatcher.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The lock-screen list: records what reaches it, by identifier.
class LockScreenList final : public Object, public NCNotificationDestination {
public:
    std::string identifier() const override { return NCNotificationDestinationLockScreen; }
    bool canReceiveNotificationRequest(const NCNotificationRequestRef&) const override { return true; }
    void postNotificationRequest(const NCNotificationRequestRef& request) override {
        log.push_back("post " + request->notificationIdentifier());
        last = request;
    }
    void modifyNotificationRequest(const NCNotificationRequestRef& request) override {
        log.push_back("modify " + request->notificationIdentifier());
        last = request;
    }
    void withdrawNotificationRequest(const NCNotificationRequestRef& request) override {
        log.push_back("withdraw " + request->notificationIdentifier());
    }
    std::vector<std::string> log;
    NCNotificationRequestRef last;
};

std::shared_ptr<TKImage> picture(int width, int height) {
    return TKImage::imageWithPixelSurfaceScaleOpaque(*TKPixelSurface::surfaceWithPixelSize(width, height), 1, true);
}

std::shared_ptr<KSSCardItem> boardingPass(bool requiresPasscode = false) {
    auto card = std::make_shared<KSSCardItem>("pass-42", Value{{"uniqueIDs", Value::array({"pass-42"})}});
    card->setTitle("Flight 42");
    card->setSubtitle("Gate 7");
    card->setBody("Boarding at 9:40");
    card->setCategoryIdentifier("boardingPass");
    card->setBundleName("PassfoldLockScreen");
    card->setRequiresPasscode(requiresPasscode);
    card->setThumbnail(picture(53, 66));
    return card;
}

class KSCardfoldNotificationSourceTests : public testing::Test {
protected:
    void TearDown() override {
        PWProfileConnection::sharedConnection()->setEffectiveBoolValueForSetting(PWRestrictedBoolValue::Unset,
                                                                                PWFeatureCardsWhileLockedAllowed);
    }
};

} // namespace

TEST_F(KSCardfoldNotificationSourceTests, ACardIsPostedModifiedAndWithdrawnUnderItsOwnIdentifier) {
    const auto library = std::make_shared<NCNotificationDispatcher>(nullptr);
    const auto list = std::make_shared<LockScreenList>();
    library->registerDestination(list);
    KSCardfoldNotificationSource source(library);
    const auto card = boardingPass();

    source.postNotificationRequestForCardItem(card);
    card->setBody("Boarding now");
    source.modifyNotificationRequestForCardItem(card);
    source.withdrawNotificationRequestForCardItem(card);
    source.postNotificationRequestForCardItem(nullptr);
    EXPECT_EQ(list->log, (std::vector<std::string>{"post pass-42", "modify pass-42", "withdraw pass-42"}));
    ASSERT_TRUE(list->last);
    EXPECT_EQ(list->last->content().message, "Boarding now");
}

TEST_F(KSCardfoldNotificationSourceTests, TheRequestCarriesTheCardForTheLockScreenWithTheRevealAction) {
    const auto card = boardingPass();
    const auto request = KSCardfoldNotificationSource::notificationRequestWithCardItem(card);
    EXPECT_EQ(request->notificationIdentifier(), "pass-42");
    EXPECT_EQ(request->categoryIdentifier(), "boardingPass");
    EXPECT_EQ(request->sectionIdentifier(), "com.orvane.Passfold");
    EXPECT_EQ(request->threadIdentifier(), "com.orvane.Passfold");
    EXPECT_EQ(request->requestDestinations(), std::set<std::string>{NCNotificationDestinationLockScreen});
    EXPECT_EQ(request->content().title, "Flight 42");
    EXPECT_EQ(request->content().subtitle, "Gate 7");
    EXPECT_EQ(request->content().message, "Boarding at 9:40");
    EXPECT_EQ(request->content().attachmentImage, card->thumbnail());
    EXPECT_FALSE(request->content().icon);
    EXPECT_TRUE(request->content().date);
    const auto& options = request->options();
    EXPECT_TRUE(options.addsToLockScreenWhenUnlocked);
    EXPECT_EQ(options.lockScreenPersistence, 2);
    EXPECT_EQ(options.lockScreenPriority, 300);
    EXPECT_TRUE(options.hidesClearActionInList);
    EXPECT_TRUE(options.ignoresAttachmentImageThumbnailCrop);

    const auto& reveal = request->defaultAction();
    ASSERT_TRUE(reveal);
    EXPECT_EQ(reveal->identifier(), card->className() + "-" + std::to_string(static_cast<unsigned long>(card->hash())) +
                                        "-default");
    EXPECT_EQ(reveal->activationMode(), NCMutableNotificationAction::Foreground);
    EXPECT_FALSE(reveal->shouldDismissNotification());
    EXPECT_FALSE(reveal->title().empty());
    const auto supplementary = request->supplementaryActionsForEnvironment(NCNotificationActionEnvironmentDefault);
    ASSERT_EQ(supplementary.size(), 1u);
    EXPECT_EQ(supplementary.front()->identifier(), reveal->identifier());
}

TEST_F(KSCardfoldNotificationSourceTests, TheCardsIconIsDecodedAndDamagedIconDataGivesNone) {
    const auto card = boardingPass();
    card->setIconData(*picture(20, 20)->pngData());
    const auto icon = KSCardfoldNotificationSource::notificationRequestWithCardItem(card)->content().icon;
    ASSERT_TRUE(icon);
    EXPECT_GT(icon->size().width, 0);
    card->setIconData({1, 2, 3});
    EXPECT_FALSE(KSCardfoldNotificationSource::notificationRequestWithCardItem(card)->content().icon);
}

TEST_F(KSCardfoldNotificationSourceTests, RevealingNeedsAuthenticationUnlessCardsAreExplicitlyAllowedWhileLocked) {
    struct Case {
        bool requiresPasscode;
        PWRestrictedBoolValue allowed;
        bool requiresAuthentication;
    };
    for (const Case& c : {Case{false, PWRestrictedBoolValue::Yes, false}, Case{false, PWRestrictedBoolValue::Unset, true},
                          Case{false, PWRestrictedBoolValue::No, true}, Case{true, PWRestrictedBoolValue::Yes, true}}) {
        SCOPED_TRACE(testing::Message() << "passcode " << c.requiresPasscode << " allowed "
                                        << static_cast<int>(c.allowed));
        PWProfileConnection::sharedConnection()->setEffectiveBoolValueForSetting(c.allowed,
                                                                                PWFeatureCardsWhileLockedAllowed);
        const auto action =
            KSCardfoldNotificationSource::revealCardfoldPassNotificationActionForCardItem(boardingPass(c.requiresPasscode));
        EXPECT_EQ(action->requiresAuthentication(), c.requiresAuthentication);
    }
}

TEST_F(KSCardfoldNotificationSourceTests, TheRevealRunnerReportsNoOnceWhenThePluginHasBeenPresented) {
    const auto action = KSCardfoldNotificationSource::revealCardfoldPassNotificationActionForCardItem(boardingPass());
    const auto runner = std::dynamic_pointer_cast<NCRevealCardfoldPassActionRunner>(action->actionRunner());
    ASSERT_TRUE(runner);
    EXPECT_EQ(runner->cardItem()->bundleName(), "PassfoldLockScreen");
    std::vector<bool> reports;
    runner->executeAction(action, 4, Value(), [&](bool ran) { reports.push_back(ran); });
    EXPECT_TRUE(reports.empty());
    runner->willPresentLockScreenPlugin(nullptr);
    EXPECT_TRUE(reports.empty());
    runner->didPresentLockScreenPlugin(nullptr);
    runner->didPresentLockScreenPlugin(nullptr);
    EXPECT_EQ(reports, std::vector<bool>{false});
    EXPECT_FALSE(runner->pluginCompletionBlock());
}
