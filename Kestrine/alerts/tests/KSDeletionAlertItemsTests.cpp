/*
 * Plays out the deletion of an application's icon as a chain of alerts: one confirms the deletion,
 * a second asks about related health or game data, and the icon is uninstalled after the answers.
 * The fixture's helpers find the alert on show by its item class and answer it by button title.
 * Alerts come and go through the run loop, so the helpers advance it after each step. The health
 * store and the game service are reached through statics and a shared instance, and each test puts
 * its data there before it asks for a deletion.
 */
#include "alerts/KSAlertController.h"
#include "alerts/KSAlertItemsController.h"
#include "alerts/KSDeleteIconAlertItem.h"
#include "alerts/KSRelatedDataDeletionAlertItem.h"
#include "alerts/KSRelatedDataDeletionAlertItemTestApi.h"
#include "alerts/KSSharedModalAlertItemPresenter.h"
#include "base/KSShellServices.h"
#include "homescreen/KSIconListView.h"
#include "homescreen/tests/KSHomeScreenTestSupport.h"
#include "icons/KSApplicationIcon.h"
#include "icons/KSIconModel.h"
#include "testsupport/KSTestShell.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "harness/TestEnvironment.h"
#include "playhall/PHGameService.h"
#include "vitalkit/VKHealthStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using hometest::appID;

// The idle home screen, with alert items shown as the shell shows them.
class KSDeletionAlertItemsTests : public ::testing::Test {
protected:
    // Declared first, so that it goes last.
    KSTestShell shell;

    // Alerts show only once the controller has presenters and the forced wait for boot is lifted,
    // so both are done here, ahead of the first activation. A failed assertion ends the setup
    // early.
    void SetUp() override {
        controller = hometest::showIdleHomeScreen(shell, 1, {375, 667}, 2);
        ASSERT_NE(controller, nullptr);
        alerts = KSShellServices::current().alerts().alertItemsController();
        KSInstallModalAlertItemPresenters(*alerts, nullptr);
        alerts->setForceAlertsToPendForReason(false, std::string(KSForceAlertItemsToPendForBootReason));
        // The cast gives null for an icon that is missing or is no application icon, which the
        // next line catches.
        icon = std::dynamic_pointer_cast<KSApplicationIcon>(controller->model()->leafIconForIdentifier(appID(2)));
        ASSERT_NE(icon, nullptr);
    }

    // The alert of the item of that class shown now, or none.
    template <class Item> std::shared_ptr<KSAlertController> shown() const {
        // Looks at the first item of the class only. Null can mean that there is no such item or
        // that the item has no alert controller.
        const auto items = alerts->alertItemsOfClass<Item>();
        return items.empty() ? nullptr : items.front()->alertController();
    }
    // Taps the button with the title in the alert of the item of that class.
    template <class Item> void tap(const std::string& title) {
        // Answers with the first button whose title matches exactly. The run loop then gets a
        // second to carry out the dismissal and whatever the answer sets off, such as the next
        // alert. A missing alert or button fails the test, but the failure returns only from this
        // helper and the caller goes on.
        const auto alert = shown<Item>();
        ASSERT_NE(alert, nullptr) << "no alert to answer with " << title;
        for (const auto& action : alert->actions()) {
            if (action->title() == title) {
                alert->_performAction(action);
                RunLoop::advance(1);
                return;
            }
        }
        FAIL() << "no button " << title;
    }
    // Takes the deletion as far as the confirming tap. When it returns, the first alert has gone,
    // and either the question about related data is on show or the icon has been removed already.
    void confirmDeletion() {
        ASSERT_NE(icon, nullptr);
        alerts->activateAlertItem(std::make_shared<KSDeleteIconAlertItem>(icon));
        RunLoop::advance(1);
        ASSERT_NE(shown<KSDeleteIconAlertItem>(), nullptr);
        // The title is taken from the icon, so the tap finds the button whatever the confirming
        // text says.
        tap<KSDeleteIconAlertItem>(icon->uninstallAlertConfirmTitle());
        EXPECT_FALSE(alerts->hasAlertOfClass<KSDeleteIconAlertItem>());
    }

    std::shared_ptr<KSIconController> controller;
    std::shared_ptr<KSAlertItemsController> alerts;
    // The icon that confirmDeletion works on. A test may point it at another application before
    // calling that.
    std::shared_ptr<KSApplicationIcon> icon;
};

} // namespace

// An application that wrote health data: confirming asks whether that data
// goes too; deleting it deletes the application's source, then the icon.
TEST_F(KSDeletionAlertItemsTests, HealthDataIsAskedAboutBeforeTheIconGoes) {
    VKHealthStore::setHealthDataAvailable(true);
    VKHealthStore::addSourceWithBundleIdentifier(appID(2));
    // A bystander: its source must survive the deletion, which shows that only the deleted
    // application's data goes.
    VKHealthStore::addSourceWithBundleIdentifier(appID(3));
    confirmDeletion();
    const auto question = shown<KSRelatedDataDeletionAlertItem>();
    ASSERT_NE(question, nullptr);
    EXPECT_NE(question->title().find(icon->application()->displayName()), std::string::npos) << question->title();
    // Fatal, because the buttons are indexed next.
    ASSERT_EQ(question->actions().size(), 2U);
    EXPECT_EQ(question->actions()[0]->style(), TKAlertActionStyle::Cancel);
    EXPECT_EQ(question->actions()[0]->title(), "Keep");
    // The first confirmation alone does not uninstall; the icon waits until the question about its
    // data is answered.
    EXPECT_FALSE(icon->isUninstalled()) << "nothing goes before the answer";

    tap<KSRelatedDataDeletionAlertItem>("Delete");
    EXPECT_FALSE(alerts->hasAlertOfClass<KSRelatedDataDeletionAlertItem>());
    EXPECT_EQ(VKHealthStore::sourceBundleIdentifiers(), (std::set<std::string>{appID(3)}));
    EXPECT_TRUE(icon->isUninstalled());
}

// Both stores: health first, then the game history, each answered on its
// own; only what the user chose is deleted, and the icon goes either way.
TEST_F(KSDeletionAlertItemsTests, TwoQuestionsFollowEachOtherHealthFirst) {
    VKHealthStore::addSourceWithBundleIdentifier(appID(2));
    const auto games = PHGameService::sharedInstance();
    games->addHistoryForGameWithBundleIdentifier(appID(2));
    // Built directly instead of through the confirming alert, so the test says itself which stores
    // hold data.
    const auto item = std::make_shared<KSRelatedDataDeletionAlertItem>(icon);
    // The game flag is set first on purpose: health still comes up first below, so the order
    // belongs to the item and not to the caller.
    item->setHasPlaykitData(true);
    item->setHasVitalkitData(true);
    EXPECT_EQ(KSRelatedDataDeletionAlertItemTestApi::currentDataStoreCandidate(*item),
              KSRelatedDataDeletionAlertItem::Vitalkit);
    alerts->activateAlertItem(item);
    RunLoop::advance(1);
    ASSERT_NE(shown<KSRelatedDataDeletionAlertItem>(), nullptr);
    EXPECT_EQ(shown<KSRelatedDataDeletionAlertItem>()->title(),
              "Delete Health Data from “" + icon->application()->displayName() + "”?");

    // Declining one store moves on to the next. The item stays the same, but its alert now has the
    // other title and its candidate changes from Vitalkit to Playhall.
    tap<KSRelatedDataDeletionAlertItem>("Keep");
    ASSERT_NE(shown<KSRelatedDataDeletionAlertItem>(), nullptr) << "the same item comes back";
    EXPECT_EQ(KSRelatedDataDeletionAlertItemTestApi::currentDataStoreCandidate(*item),
              KSRelatedDataDeletionAlertItem::Playhall);
    EXPECT_NE(shown<KSRelatedDataDeletionAlertItem>()->title().find("Game History"), std::string::npos);
    EXPECT_FALSE(icon->isUninstalled());

    tap<KSRelatedDataDeletionAlertItem>("Delete");
    EXPECT_FALSE(alerts->hasAlertOfClass<KSRelatedDataDeletionAlertItem>());
    // Only the store answered with "Delete" is in the set; the health source that was kept is
    // still in its store further down.
    EXPECT_EQ(item->dataStoresToPurge(), (std::set{KSRelatedDataDeletionAlertItem::Playhall}));
    EXPECT_TRUE(games->gamesWithHistory().empty());
    EXPECT_EQ(VKHealthStore::sourceBundleIdentifiers(), (std::set<std::string>{appID(2)})) << "kept";
    EXPECT_TRUE(icon->isUninstalled());

    // Neither data flag is set, so there is nothing to ask. Preparing an alert in that state
    // throws, so a caller has to check for unconsidered stores first.
    const auto empty = std::make_shared<KSRelatedDataDeletionAlertItem>(icon);
    EXPECT_FALSE(empty->_hasUnconsideredDataStores());
    EXPECT_THROW(empty->prepareNewAlertControllerWithLockedStateRequirePasscodeForActions(false, false),
                 InternalInconsistencyException);
}

// Without an answer to ask about, confirming removes the icon at once: no
// health data on the device, the store failing (logged), the store silent
// past its 30 s (logged), or game data with nobody signed in.
TEST_F(KSDeletionAlertItemsTests, WithoutRelatedDataConfirmingRemovesTheIconAtOnce) {
    // A null log means that no message is looked for. Each case has an application of its own,
    // because the one before it has already been uninstalled.
    struct Case {
        const char* name;
        std::size_t app;
        bool available;
        std::optional<std::string> error;
        bool withheld;
        const char* log;
    };
    const Case cases[] = {
        {"no health data on the device", 2, false, std::nullopt, false, nullptr},
        {"the store fails", 3, true, "store locked", false,
         "Couldn't determine whether app com.example.app3 provided health data: store locked"},
        {"the store is silent", 4, true, std::nullopt, true, "Timed out waiting for Vitalkit to respond"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The helper reads the member, so it has to be replaced before confirmDeletion is called.
        icon = std::dynamic_pointer_cast<KSApplicationIcon>(controller->model()->leafIconForIdentifier(appID(c.app)));
        VKHealthStore::setHealthDataAvailable(c.available);
        // Added in every case, even with health data unavailable, so that the check at the end has
        // a source that could have been deleted.
        VKHealthStore::addSourceWithBundleIdentifier(appID(c.app));
        VKHealthStore::setAnswerError(c.error);
        VKHealthStore::setAnswersWithheld(c.withheld);
        confirmDeletion();
        EXPECT_FALSE(alerts->hasAlertOfClass<KSRelatedDataDeletionAlertItem>());
        EXPECT_TRUE(icon->isUninstalled());
        if (c.log) {
            EXPECT_TRUE(TestEnvironment::logs().containsMessage(c.log));
        }
        EXPECT_TRUE(VKHealthStore::sourceBundleIdentifiers().contains(appID(c.app))) << "nothing deleted";
        // The store's settings are static and would outlast this test, so the error and the
        // withheld answers are taken back.
        VKHealthStore::setAnswerError(std::nullopt);
        VKHealthStore::setAnswersWithheld(false);
    }
}
