/*
 * Checks the alerts that telephony notices raise, from activation and call forwarding to data
 * plans and calls in airplane mode. The fixture gives the device its data plan capability before
 * the services start and keeps the alert items controller. A test either posts a notice on the
 * simulated server and reads what was raised with items(), or makes an item itself and configures
 * it with buttons() to see its texts and actions. Separate tables check the functions that write
 * the time left on a plan and recognise emergency numbers.
 */
#include "base/KSShellServices.h"
#include "telephony/KSSIMLockManagerTestApi.h"
#include "telephony/tests/KSTelephonyTesting.h"
#include "testsupport/KSTestLaunch.h"
#include "testsupport/KSTestShell.h"

#include "alerts/KSAlertController.h"
#include "alerts/KSAlertItemsController.h"
#include "alerts/KSDismissOnlyAlertItem.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationTestApi.h"
#include "base/KSDefaults.h"
#include "telephony/KSActivationFailedAlertItem.h"
#include "telephony/KSDataPlanActivationAlertItem.h"
#include "telephony/KSDataPlanCompletionAlertItem.h"
#include "telephony/KSDataPlanDisableAlertItem.h"
#include "telephony/KSDataPlanExpirationAlertItem.h"
#include "telephony/KSDataPlanUsageAlertItem.h"
#include "telephony/KSEmergencyNumbers.h"
#include "telephony/KSPhoneAlertItem.h"
#include "telephony/KSSIMLockManager.h"
#include "telephony/KSTelephonyAirplaneModeAlertItem.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/tests/KSWorkspaceTestingApplications.h"

#include "foundation/Date.h"
#include "foundation/UserDefaults.h"

namespace {

class KSTelephonyAlertTests : public KSTelephonyTestCase {
protected:
    void SetUp() override {
        KSTelephonyTestCase::SetUp();
        // A copy is changed and handed back before start(), so that the telephony services find
        // the capability as they start.
        DeviceProfile profile = *SimulatedDevice::sharedInstance()->profile();
        profile.capabilities.set("data-plan", Value(true));
        SimulatedDevice::sharedInstance()->setProfile(profile);
        start();
        alerts = KSShellServices::current().alerts().alertItemsController();
    }

    // The controller hands out its items by their base type, so each is cast back to T. The list
    // is a snapshot: a test has to call this again after every notice.
    template <class T> std::vector<std::shared_ptr<T>> items() const {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& item : alerts->alertItemsOfClass<T>()) {
            found.push_back(std::dynamic_pointer_cast<T>(item));
        }
        return found;
    }
    // The titles of the item's buttons, configured as shown unlocked.
    static std::vector<std::string> buttons(const std::shared_ptr<KSAlertItem>& item, bool locked = false) {
        // Besides giving the titles, this leaves the item with a prepared controller. Tests that
        // read alertController() or invoke an action afterwards depend on that.
        item->prepareNewAlertControllerWithLockedStateRequirePasscodeForActions(locked, false);
        std::vector<std::string> titles;
        for (const auto& action : item->alertController()->actions()) {
            titles.push_back(action->title());
        }
        return titles;
    }
    void postPlanStatus(Value info) { server->post(Radl::DataPlanStatus, std::move(info)); }

    std::shared_ptr<KSAlertItemsController> alerts;
};

} // namespace

TEST_F(KSTelephonyAlertTests, ProvisioningFailuresOfferARetryUntilTheThird) {
    // The carrier's leave to start activation again, which the Try Again button needs. The next
    // test does not set it and gets a lone Dismiss.
    UserDefaults::forDomain("com.orvane.carrier")
        ->setObjectForKey(Value(true), "UserCanReinitiateActivation");
    for (int i = 0; i < 3; ++i) {
        server->post(Radl::ServiceProvisioningFailed);
    }
    // Each failure takes down the one before.
    const auto failed = items<KSActivationFailedAlertItem>();
    // Three posts leave one item, the third failure's. It offers no further retry and gives the
    // support number instead.
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_FALSE(failed[0]->showsRetryButton());
    EXPECT_TRUE(failed[0]->showsSupportNumber());

    // Made by hand as a first failure, the item is still short of the third and keeps its retry.
    const auto first = std::make_shared<KSActivationFailedAlertItem>(1);
    EXPECT_EQ(buttons(first), (std::vector<std::string>{"Ignore", "Try Again"}));
    // No customer service number is set in this test, so the message names the carrier without
    // one.
    EXPECT_EQ(first->alertMessage(), "Contact your carrier if this problem continues to occur.");
}

TEST_F(KSTelephonyAlertTests, ActivationFailedShowsTheSupportNumberWhenTheCarrierGivesOne) {
    // Stored as bare digits, the number comes out in the message as (555) 123-4567.
    UserDefaults::forDomain("com.orvane.carrier")
        ->setObjectForKey(Value("5551234567"), "CustomerServicePhoneNumber");
    const auto item = std::make_shared<KSActivationFailedAlertItem>(1);
    EXPECT_EQ(buttons(item), (std::vector<std::string>{"Dismiss"}));
    EXPECT_EQ(item->alertMessage(),
              "Contact your carrier at (555) 123-4567 from another phone if this problem continues to occur.");
}

TEST_F(KSTelephonyAlertTests, AProvisioningStartWithAnUnreadySIMRaisesNothingAndCanRaiseLater) {
    server->simStatus = std::string(Radl::SIMStatusPINLocked);
    server->post(Radl::SIMStatusChange);
    // Makes the lock manager take in the status now. The run loop is not run here, and the start
    // posted next has to meet a locked SIM.
    KSSIMLockManagerTestApi::tryToUpdateStatus(*KSShellServices::current().telephony().simLockManager());
    server->post(Radl::ServiceProvisioningStarted);
    // The refused start must not use up the one that is allowed: the same post raises its item
    // below, once the SIM is ready.
    EXPECT_TRUE(items<KSDismissOnlyAlertItem>().empty());

    server->simStatus = std::string(Radl::SIMStatusReady);
    server->post(Radl::SIMStatusChange);
    KSSIMLockManagerTestApi::tryToUpdateStatus(*KSShellServices::current().telephony().simLockManager());
    server->post(Radl::ServiceProvisioningStarted);
    ASSERT_EQ(items<KSDismissOnlyAlertItem>().size(), 1u);
    EXPECT_EQ(items<KSDismissOnlyAlertItem>()[0]->alertTitle(), "Waiting for Activation");
    // Raised at most once.
    server->post(Radl::ServiceProvisioningSuccessful);
    server->post(Radl::ServiceProvisioningStarted);
    // Still one item, but with the success's title: it took the place of the waiting item, and the
    // second start added nothing.
    ASSERT_EQ(items<KSDismissOnlyAlertItem>().size(), 1u);
    EXPECT_EQ(items<KSDismissOnlyAlertItem>()[0]->alertTitle(), "Phone Activated");
}

TEST_F(KSTelephonyAlertTests, CallForwardingAndADeadRadioAreTold) {
    // A call attached to the notice and marked outgoing makes it the user's own call that is
    // forwarded. The second post has no call and is told as an incoming one.
    const auto outgoing = std::make_shared<RadlCall>();
    outgoing->outgoing = true;
    server->post(Radl::CallForwarded, Value(), outgoing);
    server->post(Radl::CallForwarded);
    server->post(Radl::RadioModuleDead);
    std::vector<std::string> titles;
    for (const auto& item : items<KSDismissOnlyAlertItem>()) {
        // The slash keeps title and message apart, so a text that ends in it had an empty message.
        // The comparison below also fixes the order, which is that of the posts.
        titles.push_back(item->alertTitle() + "/" + item->alertMessage());
    }
    EXPECT_EQ(titles, (std::vector<std::string>{
                          "Your Call Is Being Forwarded/", "Incoming Call Forwarded/",
                          "Cellular Radio Not Responding/Calls and cellular data are unavailable. Restart your "
                          "phone to try again."}));
}

TEST_F(KSTelephonyAlertTests, UsageReportsGiveTheRemainingPortion) {
    const auto usage = [&](Value used, Value size) {
        Value info{{std::string(Radl::KeyStatusType), Value(std::string(Radl::StatusTypeUsage))},
                   {std::string(Radl::KeyUsage), std::move(used)}};
        // A null size leaves the key out altogether, which is a different report from one with a
        // size of 0.
        if (!size.isNull()) {
            info.set(std::string(Radl::KeyBucketPlanSize), std::move(size));
        }
        postPlanStatus(info);
    };
    // 3 used of 4 leaves (4 - 3) / 4 = 0.25.
    usage(Value(3), Value(4));
    usage(Value(3), Value(0));
    usage(Value(3), Value());
    const auto made = items<KSDataPlanUsageAlertItem>();
    // Three reports make two items. Of the two without a usable size, one counts as a whole plan
    // left, 1.0, and the other is logged as unsupported and raises nothing.
    ASSERT_EQ(made.size(), 2u);
    EXPECT_FLOAT_EQ(made[0]->remainingPortion(), 0.25f);
    EXPECT_FLOAT_EQ(made[1]->remainingPortion(), 1.0f);
    EXPECT_TRUE(logged("Unsupported combination of usage values"));
}

TEST_F(KSTelephonyAlertTests, AnExpiryWithAutorenewRaisesNothing) {
    postPlanStatus(Value{{std::string(Radl::KeyStatusType), Value(std::string(Radl::StatusTypeUsage))},
                         {std::string(Radl::KeyAutorenew), Value(true)}});
    // This status has no end date, so the log shows that autorenew is enough to have it ignored.
    EXPECT_TRUE(logged("Ignoring data plan expiration notification because autorenew is enabled"));
    // Two hours ahead. Both reports below carry this same date, and together they must leave a
    // single item.
    const Value later(Date::now().dateByAddingTimeInterval(7200));
    for (int i = 0; i < 2; ++i) {
        postPlanStatus(Value{{std::string(Radl::KeyStatusType), Value(std::string(Radl::StatusTypeUsage))},
                             {std::string(Radl::KeyPeriodEndDate), later}});
    }
    EXPECT_EQ(items<KSDataPlanExpirationAlertItem>().size(), 1u);
    // A notice without any contents counts as an unsuccessful status: it is logged and raises
    // nothing.
    postPlanStatus(Value());
    EXPECT_TRUE(logged("Ignoring unsuccessful data plan status"));
}

TEST_F(KSTelephonyAlertTests, AFailedPlanActivationPromptsOnlyAnApplicationInFrontThatUsesTheNetwork) {
    // Declared first and so destroyed last, after the registry and the application that are used
    // with it.
    KSTestShell shell;
    const auto registry = KSWorkspaceTestingApplications::installAndStartWorkspace(shell, {"com.example.notes"});
    const auto notes = registry->applicationWithBundleIdentifier("com.example.notes");
    server->post(Radl::DataPlanActivateFailed);
    EXPECT_TRUE(items<KSDataPlanActivationAlertItem>().empty()) << "nothing in front";

    ASSERT_TRUE(KSTestLaunch(notes));
    // Gives the launch time to finish, so that the application counts as the one in front.
    RunLoop::advance(5);
    KSApplicationTestApi::setDataUsage(*notes, 0);
    server->post(Radl::DataPlanActivateFailed);
    EXPECT_TRUE(items<KSDataPlanActivationAlertItem>().empty()) << "it uses no network";

    // Neither refused notice used up the prompt: as soon as the application in front uses cellular
    // data, the same notice raises it.
    KSApplicationTestApi::setDataUsage(*notes, KSApplicationNetworkUse::kDataUsageCellular);
    server->post(Radl::DataPlanActivateFailed);
    EXPECT_EQ(items<KSDataPlanActivationAlertItem>().size(), 1U);
    // Nothing has changed since the post before, so what holds this one back is the memory that
    // the prompt was made.
    server->post(Radl::DataPlanActivateFailed);
    EXPECT_EQ(items<KSDataPlanActivationAlertItem>().size(), 1U) << "once until the next lock";
}

TEST_F(KSTelephonyAlertTests, DecliningAPromptToDisableOffersTheDisableItem) {
    const auto item = std::make_shared<KSDataPlanActivationAlertItem>(std::nullopt, false, true);
    EXPECT_EQ(buttons(item), (std::vector<std::string>{"Later", "Now"}));
    // Index 0 is "Later", the refusal. The handler can be invoked because buttons() prepared the
    // controller just before.
    item->alertController()->actions()[0]->invokeHandler();
    // The disable item goes to the shared controller, although the declined item was made by hand
    // and was never put there.
    EXPECT_EQ(items<KSDataPlanDisableAlertItem>().size(), 1u);
}

TEST_F(KSTelephonyAlertTests, DataPlanItemsConfiguredOverTheLockScreen) {
    // Over the lock screen the usage item loses its buttons, while the completion item, which has
    // just an OK, keeps it.
    EXPECT_TRUE(buttons(std::make_shared<KSDataPlanUsageAlertItem>(std::nullopt, 0.5f), true).empty());
    EXPECT_EQ(buttons(std::make_shared<KSDataPlanCompletionAlertItem>(std::string("Halden"), true), true),
              (std::vector<std::string>{"OK"}));
    // The wording changes between these two values: 0.01 already reads as nothing left, whereas
    // 0.02 is given as 2%.
    EXPECT_EQ(std::make_shared<KSDataPlanUsageAlertItem>(std::nullopt, 0.01f)->alertMessage(),
              "You have no cellular data left on your plan. Add more data to keep using the cellular network.");
    // The two escapes are the Unicode marks that open and close a left-to-right run. They keep the
    // digit and its percent sign together in right-to-left text and are part of the string
    // compared.
    EXPECT_EQ(std::make_shared<KSDataPlanUsageAlertItem>(std::nullopt, 0.02f)->alertMessage(),
              "You have \u202A2%\u202C of your cellular data plan left.");
}

TEST(KSDataPlanExpirationAlertItemTests, TheTimeLeftIsWrittenInItsLargestUnit) {
    struct Case {
        double seconds;
        const char* expected;
    };
    // Short and past times alike give 2 minutes, as 30 and -100 show. Hours are cut off: 6000
    // seconds are 1.67 hours and read as 1, 84600 are 23.5 and read as 23. At 23.6 hours the unit
    // changes to days, written as "less than" the next whole number: 36 hours are 1.5 days, so
    // less than 2. Just past a whole number that number stands alone, so 48.1 hours are 2 days.
    const Case cases[] = {
        {30, "Your cellular data plan expires in 2 minutes."},
        {-100, "Your cellular data plan expires in 2 minutes."},
        {6000, "Your cellular data plan expires in 1 hour(s)."},
        {84600, "Your cellular data plan expires in 23 hour(s)."},
        {23.6 * 3600, "Your cellular data plan expires in less than 1 day(s)."},
        {36 * 3600, "Your cellular data plan expires in less than 2 day(s)."},
        {48.1 * 3600, "Your cellular data plan expires in 2 day(s)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(KSDataPlanExpirationAlertItem::expirationMessageForTimeInterval(c.seconds), c.expected);
    }
}

TEST(KSPhoneAlertItemTests, AReconfiguredItemHasItsTextsButNoButton) {
    const auto item = std::make_shared<KSPhoneAlertItem>("NETWORK_LOST", "NETWORK_LOST_TEXT");
    item->prepareNewAlertControllerWithLockedStateRequirePasscodeForActions(true, false);
    // The constructor's two strings reach the controller unchanged, and no action comes with them.
    EXPECT_EQ(item->alertController()->title(), "NETWORK_LOST");
    EXPECT_EQ(item->alertController()->message(), "NETWORK_LOST_TEXT");
    EXPECT_TRUE(item->alertController()->actions().empty());
}

TEST_F(KSTelephonyAlertTests, TheAirplaneModeCallAlertRaisedWhileLockedOutlastsALock) {
    const auto locked = std::make_shared<KSTelephonyAirplaneModeAlertItem>();
    // The two answers go together: an item raised while locked is not dismissed by a lock and
    // reappears after it. The second item is never told of a lock and answers both the other way
    // round.
    locked->setWasDeviceLocked(true);
    EXPECT_FALSE(locked->dismissOnLock());
    EXPECT_TRUE(locked->reappearsAfterLock());
    const auto unlocked = std::make_shared<KSTelephonyAirplaneModeAlertItem>();
    EXPECT_TRUE(unlocked->dismissOnLock());
    EXPECT_FALSE(unlocked->reappearsAfterLock());

    // Set through the manager, since the "Turn Off" action invoked below has to clear this very
    // state.
    manager->setIsInAirplaneMode(true);
    EXPECT_EQ(buttons(unlocked), (std::vector<std::string>{"Turn Off", "Cancel"}));
    EXPECT_EQ(unlocked->alertController()->title(), "Turn off Airplane Mode to make a call");
    unlocked->alertController()->actions()[0]->invokeHandler();
    EXPECT_FALSE(manager->isInAirplaneMode());
}

TEST_F(KSTelephonyAlertTests, AButtonlessDataPlanItemTheUserDismissesComesBack) {
    const auto item = std::make_shared<KSDataPlanUsageAlertItem>(std::nullopt, 0.5f);
    // Needed for its effect as well as for the check: it configures the item as locked, and so
    // without buttons.
    EXPECT_TRUE(buttons(item, true).empty());
    // The item was never put on the controller, so the one found next was raised by this
    // dismissal. With no button the user had no way to answer it.
    item->didDeactivateForReason(KSAlertItemDeactivateReason::MenuButton);
    EXPECT_EQ(items<KSDataPlanUsageAlertItem>().size(), 1u);

    const auto withButtons = std::make_shared<KSDataPlanUsageAlertItem>(std::nullopt, 0.5f);
    // The result is dropped, as the call is made just to give the item its buttons.
    buttons(withButtons);
    withButtons->didDeactivateForReason(KSAlertItemDeactivateReason::MenuButton);
    // The count is still 1, the item that came back above. One that could have been answered stays
    // away.
    EXPECT_EQ(items<KSDataPlanUsageAlertItem>().size(), 1u);
}

TEST(KSEmergencyNumbersTests, OnlyTheNumbersForHelpCountWrittenAsTheyMayBeDialled) {
    // Hyphens and brackets are passed over, so "9-1-1" and "(999)" count. What remains must be the
    // whole number: "1123" begins with 112 and still fails. Star, hash and comma are not passed
    // over, which rules out "*112", "911#" and "112,1", and an empty number is no emergency
    // either.
    const struct {
        const char* number;
        bool emergency;
    } cases[] = {{"112", true}, {"911", true}, {"9-1-1", true}, {"(999)", true}, {"08", true},
                 {"1123", false}, {"5551234", false}, {"", false}, {"*112", false}, {"112,1", false},
                 {"911#", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(KSIsEmergencyNumber(c.number), c.emergency) << c.number;
    }
}
