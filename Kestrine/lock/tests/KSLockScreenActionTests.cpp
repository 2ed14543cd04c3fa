#include "base/KSShellServices.h"
#include "lock/KSLockScreenActionContextFactory.h"
#include "lock/KSLockScreenActionManager.h"
#include "lock/KSLockScreenActionProvider.h"
#include "workspace/KSLockScreenActionContext.h"

#include "alerts/KSAlertItem.h"
#include "legacylock/KSSnoozedAlarmListItem.h"

#include "cardfold/CDPassLibrary.h"
#include "kestrineservices/KSSCardItem.h"
#include "praxwarden/PWProfileConnection.h"

#include "harness/TestEnvironment.h"
#include "tidings/TDBulletin.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

class Provider final : public KSLockScreenActionProvider {
public:
    std::shared_ptr<KSLockScreenActionContext> context;
    int invalidations = 0;
    std::shared_ptr<KSLockScreenActionContext> lockScreenActionContext() const override { return context; }
    void invalidateLockScreenActionContext() override {
        ++invalidations;
        context = nullptr;
    }
};

std::shared_ptr<KSLockScreenActionContext> contextRunning(std::vector<std::string>& ran, const std::string& name) {
    return KSLockScreenActionContext::withLockLabelShortLockLabelActionIdentifier(
        std::nullopt, std::nullopt, [&ran, name] { ran.push_back(name); }, name);
}

} // namespace

TEST(KSLockScreenActionContextTests, ContextsWithoutLabelsAnswerTheDefaultPrompt) {
    const auto context = std::make_shared<KSLockScreenActionContext>();
    EXPECT_EQ(context->lockLabel(), "slide to unlock");
    EXPECT_EQ(context->shortLockLabel(), "unlock");
    EXPECT_FALSE(context->hasCustomUnlockLabel());
    context->setLockLabel(std::string());
    EXPECT_EQ(context->lockLabel(), "") << "an empty label given is kept";
    EXPECT_FALSE(context->hasCustomUnlockLabel());
    context->setLockLabel(std::string("slide to answer"));
    EXPECT_TRUE(context->hasCustomUnlockLabel());
}

TEST(KSLockScreenActionManagerTests, TheLowestSourceWithAnActionRunsAndEveryProviderForgetsItsContext) {
    std::vector<std::string> ran;
    KSLockScreenActionManager manager;
    std::map<std::uint64_t, std::shared_ptr<Provider>> providers;
    for (const std::uint64_t source : {2, 5, 11}) {
        providers[source] = std::make_shared<Provider>();
        manager.registerLockScreenActionProviderForSource(providers[source], source);
    }
    providers[5]->context = contextRunning(ran, "list");
    providers[2]->context = contextRunning(ran, "alert item");
    std::uint64_t source = 0;
    EXPECT_EQ(manager.currentLockScreenActionContextActionSource(&source), providers[2]->context);
    EXPECT_EQ(source, 2u);

    manager.runUnlockAction();
    EXPECT_EQ(ran, std::vector<std::string>{"alert item"}) << "one action per unlock";
    for (const auto& [number, provider] : providers) {
        EXPECT_EQ(provider->invalidations, 1) << "source " << number;
    }
}

TEST(KSLockScreenActionManagerTests, WithoutAnActionThePlugInsContextIsTheAnswer) {
    KSLockScreenActionManager manager;
    const auto plugins = std::make_shared<Provider>();
    plugins->context = std::make_shared<KSLockScreenActionContext>();
    manager.registerLockScreenActionProviderForSource(plugins, 11);
    std::uint64_t source = 99;
    EXPECT_EQ(manager.currentLockScreenActionContextActionSource(&source), plugins->context);
    EXPECT_EQ(source, 99u) << "no source wins without an action";
    manager.registerLockScreenActionProviderForSource(nullptr, 11);
    EXPECT_EQ(manager.currentLockScreenActionContext(), nullptr);
}

TEST(KSLockScreenActionContextFactoryTests, BulletinPromptsComeFromTheBulletinOrTheShell) {
    struct Case {
        const char* name;
        std::string unlockLabel;
        std::string fullLabel;
        bool preservesCase;
        std::string shortLabel;
        std::string longLabel;
    };
    const std::vector<Case> cases = {
        {"no label", "", "Ignored", false, "View", "slide to view"},
        {"short label only", "Reply", "", false, "reply", "slide to reply"},
        {"both labels", "Reply", "Slide to Reply to Anna", false, "reply", "slide to reply to anna"},
        {"case kept", "Reply", "Slide to Reply to Anna", true, "Reply", "Slide to Reply to Anna"},
    };
    const auto factory = KSShellServices::current().lock().lockScreenActionContextFactory();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto bulletin = std::make_shared<TDBulletin>();
        bulletin->unlockActionLabel = c.unlockLabel;
        bulletin->fullUnlockActionLabel = c.fullLabel;
        bulletin->preservesUnlockActionCase = c.preservesCase;
        TDBulletinAction action;
        action.identifier = "open";
        action.handler = [](std::int64_t) { return true; };
        const auto context = factory->lockScreenActionContextForBulletin(bulletin, action, 1, true, nullptr);
        ASSERT_TRUE(context);
        EXPECT_EQ(context->shortLockLabel(), c.shortLabel);
        EXPECT_EQ(context->lockLabel(), c.longLabel);
    }
}

TEST(KSLockScreenActionContextFactoryTests, AlertItemsAndActivitiesNeedTheUnlockedDevice) {
    class Item final : public KSAlertItem {
    public:
        std::string lockLabel() const override { return "slide to answer"; }
    };
    const auto factory = KSShellServices::current().lock().lockScreenActionContextFactory();
    const auto item = factory->lockScreenActionContextForAlertItem(std::make_shared<Item>());
    const auto activity = factory->lockScreenActionContextForActivityBlock([] {});
    for (const auto& context : {item, activity}) {
        EXPECT_FALSE(context->canBypassPinLock());
        EXPECT_TRUE(context->deactivateAwayController());
        EXPECT_TRUE(context->requiresUIUnlock());
        EXPECT_FALSE(context->requiresAuthentication());
    }
    EXPECT_EQ(item->lockLabel(), "slide to answer");
    EXPECT_EQ(item->shortLockLabel(), "unlock") << "an item without a short label gets the default";
    EXPECT_EQ(activity->lockLabel(), "slide to unlock");
}


TEST(KSLockScreenActionContextFactoryTests, ACardSkipsThePasscodeOnlyWhenItAndTheDeviceManagementAllowIt) {
    struct Case {
        const char* name;
        bool cardRequiresPasscode;
        PWRestrictedBoolValue cardsWhileLocked;
        bool bypassesPasscode;
    };
    const std::vector<Case> cases = {
        {"allowed", false, PWRestrictedBoolValue::Yes, true},
        {"the card wants the passcode", true, PWRestrictedBoolValue::Yes, false},
        {"the setting is not set", false, PWRestrictedBoolValue::Unset, false},
        {"the setting says no", false, PWRestrictedBoolValue::No, false},
    };
    const auto factory = KSShellServices::current().lock().lockScreenActionContextFactory();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PWProfileConnection::sharedConnection()->setEffectiveBoolValueForSetting(c.cardsWhileLocked,
                                                                                PWFeatureCardsWhileLockedAllowed);
        const auto card = std::make_shared<KSSCardItem>("boarding pass", Value());
        card->setRequiresPasscode(c.cardRequiresPasscode);
        const auto context = factory->lockScreenActionContextForCardItem(card);
        ASSERT_TRUE(context);
        EXPECT_EQ(context->canBypassPinLock(), c.bypassesPasscode);
        EXPECT_EQ(context->requiresUIUnlock(), !c.bypassesPasscode);
        EXPECT_FALSE(context->deactivateAwayController()) << "the pass shows over the lock screen";
        EXPECT_EQ(context->shortLockLabel(), "view");
        EXPECT_EQ(context->lockLabel(), "slide to view");
    }
    EXPECT_FALSE(factory->lockScreenActionContextForCardItem(nullptr));
}

TEST(KSLockScreenActionContextFactoryTests, ACardThatAsksForTheContactlessInterfaceShowsItsSeededPass) {
    CDPassLibrary::setHasDefaultPass(true);
    const auto factory = KSShellServices::current().lock().lockScreenActionContextFactory();
    struct Case {
        const char* name;
        std::uint64_t seedIndex;
        std::optional<std::string> presented;
    };
    for (const Case& c : {Case{"the seed names a pass", 1, "pass-b"}, Case{"the seed is past the passes", 2, {}}}) {
        SCOPED_TRACE(c.name);
        const auto card = std::make_shared<KSSCardItem>(
            "card", Value{{"useContactlessInterface", true},
                          {KSSCardItem::kUniqueIDsKey, Value::Array{Value("pass-a"), Value("pass-b")}},
                          {KSSCardItem::kSeedIndexKey, Value(c.seedIndex)}});
        factory->lockScreenActionContextForCardItem(card)->action()();
        EXPECT_TRUE(CDPassLibrary::isPresentingContactlessInterface());
        EXPECT_EQ(CDPassLibrary::presentedPassUniqueIdentifier(), c.presented);
        CDPassLibrary::simulateDismissFromSource(3);
    }
}

TEST(KSLockScreenActionContextFactoryTests, ASnoozedAlarmOpensTheClockOnceTheDeviceIsUnlocked) {
    const auto context = KSShellServices::current()
                             .lock().lockScreenActionContextFactory()
                             ->lockScreenActionContextForSnoozedAlarmItem(KSSnoozedAlarmListItem());
    ASSERT_TRUE(context);
    EXPECT_TRUE(context->action());
    EXPECT_FALSE(context->canBypassPinLock());
    EXPECT_TRUE(context->deactivateAwayController());
    EXPECT_TRUE(context->requiresUIUnlock());
    EXPECT_EQ(context->shortLockLabel(), "view");
    EXPECT_EQ(context->lockLabel(), "slide to view");
}

TEST(KSLockScreenActionContextFactoryTests, BulletinFlagsFollowTheActionsModeAndPlugInActionsMayBeReplaced) {
    const auto factory = KSShellServices::current().lock().lockScreenActionContextFactory();
    const auto action = [](std::string identifier) {
        TDBulletinAction made;
        made.identifier = std::move(identifier);
        made.handler = [](std::int64_t) { return true; };
        return made;
    };
    struct Case {
        const char* name;
        TDBulletinAction::ActivationMode mode;
        bool canBypassPinLock;
        bool pluginAction;
        bool deactivates;
        bool requiresUIUnlock;
    };
    const std::vector<Case> cases = {
        {"foreground", TDBulletinAction::ActivationModeForeground, false, false, true, true},
        {"background", TDBulletinAction::ActivationModeBackground, false, false, false, false},
        {"foreground plug-in, passcode bypassed", TDBulletinAction::ActivationModeForeground, true, true, false, false},
        {"foreground plug-in", TDBulletinAction::ActivationModeForeground, false, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto chosen = action("open");
        chosen.activationMode = c.mode;
        chosen.canBypassPinLock = c.canBypassPinLock;
        chosen.pluginAction = c.pluginAction;
        const auto context =
            factory->lockScreenActionContextForBulletin(std::make_shared<TDBulletin>(), chosen, 1, true, nullptr);
        ASSERT_TRUE(context);
        EXPECT_EQ(context->deactivateAwayController(), c.deactivates);
        EXPECT_EQ(context->requiresUIUnlock(), c.requiresUIUnlock);
        EXPECT_EQ(context->canBypassPinLock(), c.canBypassPinLock);
    }

    auto bulletin = std::make_shared<TDBulletin>();
    bulletin->defaultAction = action("plug-in");
    bulletin->defaultAction->pluginAction = true;
    bulletin->alternateAction = action("alternate");
    EXPECT_EQ(factory->lockScreenActionContextForBulletin(bulletin, bulletin->defaultAction, 1, false, nullptr)
                  ->identifier(),
              "alternate");
    EXPECT_EQ(factory->lockScreenActionContextForBulletin(bulletin, bulletin->defaultAction, 1, true, nullptr)
                  ->identifier(),
              "plug-in");
    TDBulletinAction withoutBlock;
    EXPECT_FALSE(factory->lockScreenActionContextForBulletin(bulletin, withoutBlock, 1, true, nullptr));
}

TEST(KSLockScreenActionManagerTests, RegisteringTheSameProviderAgainChangesNothing) {
    KSLockScreenActionManager manager;
    const auto provider = std::make_shared<Provider>();
    manager.registerLockScreenActionProviderForSource(provider, 5);
    TestEnvironment::logs().clear();
    manager.registerLockScreenActionProviderForSource(provider, 5);
    EXPECT_EQ(manager.providerForSource(5), provider);
    EXPECT_TRUE(TestEnvironment::logs().recordsContaining("existing provider").empty());
    const auto other = std::make_shared<Provider>();
    manager.registerLockScreenActionProviderForSource(other, 5);
    EXPECT_EQ(manager.providerForSource(5), other) << "a different provider still replaces it";
}
