/*
 * Drives the card items controller by direct calls, by messages from simulated client processes,
 * and in a shell with cover pages, where cards travel as notification requests. A test hands over
 * a whole set of cards under a client identifier, turns the run loop so that thumbnails can be
 * made, then compares the rows of the lock screen list with what the controller stores. The
 * fixture has to boot and lock the shell before it can fetch that list. Passes sit in static state
 * of the snapshot maker, so tests that add them also clear them.
 */
#include "base/KSShellServices.h"
#include "legacylock/KSCardItemsController.h"

#include "core/Kestrine.h"
#include "legacylock/KSAwayCardListItem.h"
#include "legacylock/KSCardItemsControllerTestApi.h"
#include "legacylock/KSLockScreenNotificationListController.h"
#include "legacylock/KSLockScreenViewController.h"
#include "lock/KSLockScreenManager.h"
#include "notifications/KSCardfoldNotificationSource.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include "cardfold/CDPassSnapshotMaker.h"
#include "connections/ServiceConnection.h"
#include "dispatch/RunLoop.h"
#include "foundation/CaptureLogSink.h"
#include "graphics/TKImage.h"
#include "harness/TestEnvironment.h"
#include "praxwarden/PWProfileConnection.h"
#include "sillwork/SWProcessTable.h"
#include "usernotifications/NCNotificationDestination.h"
#include "usernotifications/NCNotificationDispatcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds a card for one pass. The manifest hash is derived from the unique ID, so "pass-1" goes
// with "hash-pass-1", the very pair that SetUp registers with the snapshot maker; change one side
// and the other has to follow. Two calls with the same arguments give separate objects with equal
// contents, which the test of an unchanged set depends on.
std::shared_ptr<KSSCardItem> card(const std::string& identifier, const std::string& uniqueID,
                                  const std::string& body = "Gate B12") {
    Value userInfo;
    userInfo.set(KSSCardItem::kUniqueIDsKey, Value::array({Value(uniqueID)}));
    userInfo.set(KSSCardItem::kManifestHashesKey, Value::array({Value("hash-" + uniqueID)}));
    auto item = std::make_shared<KSSCardItem>(identifier, userInfo);
    item->setTitle("Boarding pass");
    item->setBody(body);
    return item;
}

} // namespace

// With three entries, seeds 0 and 2 pick "a" and "c", while 3 and 5 lie past the end and fall back
// to "a". Seed 5 tells this fallback from wrapping round: 5 modulo 3 is 2, which would give "c".
TEST(KSSCardItemTests, TheSeedIndexPicksAnEntryAndOnePastTheEndPicksTheFirst) {
    struct Case {
        std::int64_t seed;
        std::string expected;
    };
    for (const Case& c : std::vector<Case>{{0, "a"}, {2, "c"}, {3, "a"}, {5, "a"}}) {
        Value userInfo;
        userInfo.set(KSSCardItem::kUniqueIDsKey, Value::array({Value("a"), Value("b"), Value("c")}));
        userInfo.set(KSSCardItem::kSeedIndexKey, Value(c.seed));
        EXPECT_EQ(KSSCardItem("card", userInfo).seededEntryForKey(KSSCardItem::kUniqueIDsKey), c.expected)
            << "seed " << c.seed;
    }
    // Without user info there is no list to pick from, so the answer is no value at all rather
    // than some default entry.
    EXPECT_FALSE(KSSCardItem("card", Value()).seededEntryForKey(KSSCardItem::kUniqueIDsKey));
}

namespace {

// The shell with the older lock screen up; its passes are the simulation's.
class KSCardItemsControllerTests : public testing::Test {
public:
    // The steps build on each other: the shell without cover pages supplies the older lock screen,
    // locking makes that screen the active alert, and only then is its list taken. A failed ASSERT
    // here makes the test framework skip the test body, so the tests can use these members without
    // null checks.
    void SetUp() override {
        ASSERT_TRUE(shell.boot(KSTestShell::Options().withCover(false)));
        cards = KSApp()->cardItemsController();
        ASSERT_TRUE(cards);
        manager = KSShellServices::current().lock().lockScreenManager();
        lockScreen = std::dynamic_pointer_cast<KSLockScreenViewController>(manager->lockScreenViewController());
        ASSERT_TRUE(lockScreen);
        manager->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
        RunLoop::advance(1);
        ASSERT_EQ(KSWorkspaceActiveAlert(), lockScreen);
        list = lockScreen->notificationController();
        ASSERT_TRUE(list);
        CDPassSnapshotMaker::addPassWithUniqueIDManifestHash("pass-1", "hash-pass-1");
        CDPassSnapshotMaker::addPassWithUniqueIDManifestHash("pass-2", "hash-pass-2");
    }
    // Runs even when an ASSERT cut SetUp short, so the passes of one test do not reach the next.
    void TearDown() override { CDPassSnapshotMaker::removeAllPasses(); }

    // Walks the rows of section 0 and keeps those that are cards. The cast drops rows of another
    // kind, so the sizes compared in the tests count cards alone, in list order.
    std::vector<std::shared_ptr<KSAwayCardListItem>> listedCards() const {
        std::vector<std::shared_ptr<KSAwayCardListItem>> found;
        for (long row = 0; row < list->count(); ++row) {
            if (auto item = std::dynamic_pointer_cast<KSAwayCardListItem>(list->listItemAtIndexPath({0, row})))
                found.push_back(item);
        }
        return found;
    }
    // Depends on the handler being called before the getter returns. The handler writes to the
    // local `items` by reference, so a later call would come too late for the result and would
    // write to a variable that no longer exists.
    std::vector<std::shared_ptr<KSSCardItem>> stored(const std::string& client) {
        std::vector<std::shared_ptr<KSSCardItem>> items;
        cards->getCardItemsForControllerWithIdentifierWithHandler(
            client, [&](const auto& answer, const auto& error) {
                EXPECT_FALSE(error);
                items = answer;
            });
        return items;
    }

    // Members are destroyed in reverse order of declaration, so the shell goes last, after the
    // fixture has let go of the objects it took from it.
    KSTestShell shell;
    std::shared_ptr<KSCardItemsController> cards;
    std::shared_ptr<KSLockScreenManager> manager;
    std::shared_ptr<KSLockScreenViewController> lockScreen;
    std::shared_ptr<KSLockScreenNotificationListController> list;
};

} // namespace

// Looks at the list on both sides of the wait: no row straight after the call, one row half a
// second later. The first look shows that a card is held back until its picture is there, instead
// of appearing bare and being filled in afterwards.
TEST_F(KSCardItemsControllerTests, ANewCardShowsOnTheOlderLockScreenWithItsThumbnail) {
    const auto boarding = card("boarding", "pass-1");
    cards->setCardItemsForControllerWithIdentifier({boarding}, "com.example.passes");
    EXPECT_TRUE(listedCards().empty()) << "shown once its thumbnail is made";
    RunLoop::advance(0.5);
    const auto listed = listedCards();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]->title(), "Boarding pass");
    ASSERT_TRUE(listed[0]->cardThumbnail());
    EXPECT_EQ(listed[0]->cardThumbnail()->size(),
              (Size{KSCardItemsController::kThumbnailWidth, KSCardItemsController::kThumbnailHeight}));
    EXPECT_TRUE(lockScreen->hasNotifications());
}

TEST_F(KSCardItemsControllerTests, TheSameSetAgainChangesNothingAndAChangedCardUpdatesItsRow) {
    cards->setCardItemsForControllerWithIdentifier({card("boarding", "pass-1")}, "com.example.passes");
    RunLoop::advance(0.5);
    const auto first = stored("com.example.passes");
    ASSERT_EQ(first.size(), 1u);

    cards->setCardItemsForControllerWithIdentifier({card("boarding", "pass-1")}, "com.example.passes");
    RunLoop::advance(0.5);
    // Compares pointers on purpose. card() makes a new object on each call, so a match means that
    // the controller held on to its stored card and dropped the equal newcomer.
    EXPECT_EQ(stored("com.example.passes")[0], first[0]) << "an equal card with its thumbnail is kept as it was";

    // Same identifier and same pass, only the body differs. The row has to be found again by the
    // card's identity; treated as a new card, it would leave two rows in the list.
    cards->setCardItemsForControllerWithIdentifier({card("boarding", "pass-1", "Gate C3")}, "com.example.passes");
    RunLoop::advance(0.5);
    const auto listed = listedCards();
    ASSERT_EQ(listed.size(), 1u) << "the changed card takes its old row";
    EXPECT_EQ(listed[0]->body(), "Gate C3");
}

// Two clients hold one pass each, so that emptying one of them shows how far the removal reaches:
// the other's row and its cached picture have to survive.
TEST_F(KSCardItemsControllerTests, AnEmptySetRemovesTheClientsCardsAndPurgesTheirPicturesOnly) {
    cards->setCardItemsForControllerWithIdentifier({card("boarding", "pass-1")}, "com.example.passes");
    cards->setCardItemsForControllerWithIdentifier({card("ticket", "pass-2")}, "com.example.tickets");
    RunLoop::advance(0.5);
    ASSERT_EQ(listedCards().size(), 2u);
    // The picture has to be in the cache at this point, or the later check that it was purged
    // would hold without any purge.
    ASSERT_TRUE(CDPassSnapshotMaker::hasCachedSnapshotForUniqueID("pass-1"));

    // The run loop is not turned between this call and the checks. Adding waits for a thumbnail,
    // but removing has nothing to wait for and must show at once.
    cards->setCardItemsForControllerWithIdentifier({}, "com.example.passes");
    const auto listed = listedCards();
    ASSERT_EQ(listed.size(), 1u) << "a removed card goes at once";
    EXPECT_EQ(listed[0]->cardItem()->identifier(), "ticket");
    EXPECT_FALSE(CDPassSnapshotMaker::hasCachedSnapshotForUniqueID("pass-1"));
    EXPECT_TRUE(CDPassSnapshotMaker::hasCachedSnapshotForUniqueID("pass-2"));
    EXPECT_TRUE(stored("com.example.passes").empty());
}

// A card with no user info has no unique ID, hence no pass to take a thumbnail from, and a row
// appears only once there is a thumbnail. Storing does not depend on that, so the client still
// gets its card back when it asks. The wait is the same half second after which an ordinary card
// is listed.
TEST_F(KSCardItemsControllerTests, ACardThatNamesNoPassIsKeptButNeverShown) {
    auto bare = std::make_shared<KSSCardItem>("bare", Value());
    cards->setCardItemsForControllerWithIdentifier({bare}, "com.example.passes");
    RunLoop::advance(0.5);
    EXPECT_TRUE(listedCards().empty());
    EXPECT_EQ(stored("com.example.passes").size(), 1u);
}

TEST_F(KSCardItemsControllerTests, AChangeOfTheRestrictionUpdatesEveryCardAndUnchangedSettingsNothing) {
    cards->setCardItemsForControllerWithIdentifier({card("boarding", "pass-1")}, "com.example.passes");
    RunLoop::advance(0.5);
    auto& logs = TestEnvironment::logs();
    const auto profiles = PWProfileConnection::sharedConnection();
    // The log line is the sign that a card was updated. Clearing first keeps lines written while
    // the card was being added from satisfying the check below.
    logs.clear();
    profiles->setEffectiveBoolValueForSetting(PWRestrictedBoolValue::Yes, PWFeatureCardsWhileLockedAllowed);
    RunLoop::advance(0.1);
    EXPECT_TRUE(cards->cardWhileLockedAllowed());
    EXPECT_TRUE(logs.containsMessage("Updating card item: boarding"));

    logs.clear();
    // Setting the value it already has might notify nobody, so the restriction update is also
    // called directly. That makes the controller read the setting again and find for itself that
    // nothing differs.
    profiles->setEffectiveBoolValueForSetting(PWRestrictedBoolValue::Yes, PWFeatureCardsWhileLockedAllowed);
    KSCardItemsControllerTestApi::updateRestrictions(*cards);
    RunLoop::advance(0.1);
    EXPECT_FALSE(logs.containsMessage("Updating card item: boarding"));
    // Unset reads as not allowed: showing cards while locked has to be granted explicitly.
    profiles->setEffectiveBoolValueForSetting(PWRestrictedBoolValue::Unset, PWFeatureCardsWhileLockedAllowed);
    RunLoop::advance(0.1);
    EXPECT_FALSE(cards->cardWhileLockedAllowed());
}

// Hands the controller a listener for another service name and calls the accept callback directly.
// A refusal must also leave nothing behind in the list of connections.
TEST_F(KSCardItemsControllerTests, OnlyItsOwnListenersConnectionsAreAccepted) {
    const auto other = ServiceListener::listenerWithServiceName("com.example.elsewhere");
    const auto connection = std::make_shared<ServiceConnection>("com.example.elsewhere", 1, true);
    EXPECT_FALSE(cards->listenerShouldAcceptNewConnection(other, connection));
    EXPECT_TRUE(cards->connections().empty());
}

namespace {

// The first two pids belong to one application before and after a relaunch. They share a bundle
// identifier, which lets a test tell ownership by application from ownership by process.
constexpr pid_t kPassesPID = 910;
constexpr pid_t kRelaunchedPassesPID = 911;
constexpr pid_t kOtherAppPID = 912;
// The log message expected in the entitlement test spells this number out as text, so the two have
// to change together.
constexpr pid_t kUnentitledPID = 913;

// Puts a process into the shared process table, where its bundle identifier and entitlements can
// be looked up by pid. It has to run before connectAs() for the same pid. A process without the
// entitlement gets an empty dictionary.
void addClient(pid_t pid, const std::string& bundleIdentifier, bool entitled) {
    Value entitlements = Value::Dictionary();
    if (entitled)
        entitlements = Value{{std::string(KSCardItemsControllerRemoteInterface::kEntitlement), true}};
    SWProcessTable::sharedInstance()->addProcessWithPID(
        pid, {bundleIdentifier, bundleIdentifier, "/Applications/" + bundleIdentifier, entitlements});
}

// A client process's end of the service.
std::shared_ptr<ServiceConnection> connectAs(pid_t pid) {
    auto connection = ServiceConnection::connectionWithServiceNameForProcess(
        KSCardItemsControllerRemoteInterface::kServiceName, pid);
    // The run loop is turned after resuming so that the service has accepted or refused the
    // connection by the time the caller looks at isValid().
    connection->resume();
    RunLoop::runUntilIdle();
    return connection;
}

void sendSet(const std::shared_ptr<ServiceConnection>& connection, std::vector<std::shared_ptr<KSSCardItem>> items,
             const std::string& identifier) {
    // The closure owns the cards and the identifier, so it does not matter when the message is
    // delivered. The half second afterwards covers both the delivery and the making of thumbnails,
    // so callers can read the list directly.
    connection->sendMessage<KSCardItemsControllerRemoteInterface>(
        [items = std::move(items), identifier](KSCardItemsControllerRemoteInterface& service) {
            service.setCardItemsForControllerWithIdentifier(items, identifier);
        });
    RunLoop::advance(0.5);
}

// What a client reads back: the identifiers of the cards, or the error.
std::string readBack(const std::shared_ptr<ServiceConnection>& connection, const std::string& identifier) {
    // Stays as it is if the handler is never called. That keeps a lost message apart from an empty
    // set, which reads back as an empty string.
    std::string answer = "no answer";
    connection->sendMessage<KSCardItemsControllerRemoteInterface>(
        [identifier, &answer](KSCardItemsControllerRemoteInterface& service) {
            service.getCardItemsForControllerWithIdentifierWithHandler(
                identifier, [&answer](const std::vector<std::shared_ptr<KSSCardItem>>& items,
                                      const std::optional<std::string>& error) {
                    answer = error ? "error" : "";
                    // The loop runs after an error too. Cards sent along with an error would turn
                    // the answer into "error boarding", so a plain "error" also proves that no
                    // card was given away. Two cards "a" and "b" read back as "a b".
                    for (const auto& item : items)
                        answer += (answer.empty() ? "" : " ") + item->identifier();
                });
        });
    RunLoop::runUntilIdle();
    return answer;
}

} // namespace

// The unentitled client goes first and its card must not show. The same card from the entitled
// client is then listed, so the empty list before was due to the refusal and not to the card.
TEST_F(KSCardItemsControllerTests, OnlyEntitledProcessesAreServed) {
    addClient(kPassesPID, "com.example.passes", true);
    addClient(kUnentitledPID, "com.example.snoop", false);
    const auto refused = connectAs(kUnentitledPID);
    EXPECT_FALSE(refused->isValid());
    sendSet(refused, {card("boarding", "pass-1")}, "com.example.snoop");
    EXPECT_TRUE(listedCards().empty());
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "KSCardItemsController refused a connection from pid 913: it lacks the com.orvane.kestrine.carditems "
        "entitlement."));

    const auto served = connectAs(kPassesPID);
    EXPECT_TRUE(served->isValid());
    sendSet(served, {card("boarding", "pass-1")}, "com.example.passes");
    EXPECT_EQ(listedCards().size(), 1u);
}

// An identifier belongs to the application that filled it, not to one process or connection. The
// steps are: one client fills it, a second is kept out, the first application empties it from a
// new process, and then the second may take it.
TEST_F(KSCardItemsControllerTests, AClientsIdentifierIsItsOwnAcrossItsConnectionsUntilItEmptiesIt) {
    addClient(kPassesPID, "com.example.passes", true);
    addClient(kOtherAppPID, "com.example.other", true);
    const auto passes = connectAs(kPassesPID);
    const auto other = connectAs(kOtherAppPID);
    sendSet(passes, {card("boarding", "pass-1")}, "com.example.passes");
    ASSERT_EQ(listedCards().size(), 1u);

    // Another client can neither wipe, replace nor read them.
    sendSet(other, {}, "com.example.passes");
    sendSet(other, {card("fake", "pass-2")}, "com.example.passes");
    ASSERT_EQ(listedCards().size(), 1u);
    EXPECT_EQ(listedCards()[0]->cardItem()->identifier(), "boarding");
    EXPECT_EQ(readBack(other, "com.example.passes"), "error");
    EXPECT_EQ(readBack(passes, "com.example.passes"), "boarding");

    // The same application, started again, still owns them.
    addClient(kRelaunchedPassesPID, "com.example.passes", true);
    // The connection of the first process is still held here, so ownership is not passed on by a
    // disconnect. The new pid is recognised by the bundle identifier that it shares with the old
    // one.
    const auto relaunched = connectAs(kRelaunchedPassesPID);
    sendSet(relaunched, {}, "com.example.passes");
    EXPECT_TRUE(listedCards().empty());

    // An emptied identifier is anybody's.
    sendSet(other, {card("ticket", "pass-2")}, "com.example.passes");
    ASSERT_EQ(listedCards().size(), 1u);
    EXPECT_EQ(readBack(other, "com.example.passes"), "ticket");
}

// Both identifiers are filled by direct calls, which count as one client. With a limit of 32, the
// first set takes 30, so only 2 of the next 5 cards fit.
TEST_F(KSCardItemsControllerTests, AClientHoldsAtMostItsShareOfCardsAcrossItsIdentifiers) {
    const std::size_t limit = KSCardItemsController::kMaximumCardItemsPerClient;
    // Cards without user info are enough here: they are stored although they are never shown, so
    // no passes are needed and the run loop need not turn.
    const auto many = [](const std::string& prefix, std::size_t count) {
        std::vector<std::shared_ptr<KSSCardItem>> items;
        for (std::size_t i = 0; i < count; ++i)
            items.push_back(std::make_shared<KSSCardItem>(prefix + std::to_string(i), Value()));
        return items;
    };
    cards->setCardItemsForControllerWithIdentifier(many("a", limit - 2), "com.example.first");
    cards->setCardItemsForControllerWithIdentifier(many("b", 5), "com.example.second");
    EXPECT_EQ(stored("com.example.second").size(), 2u) << "what room was left";
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "KSCardItemsController kept 2 of the 5 card items sent for com.example.second: a client holds at most 32."));
    // Its own set again counts only once.
    cards->setCardItemsForControllerWithIdentifier(many("a", limit + 4), "com.example.first");
    // The identifier's old cards are not held against its new set. The second identifier uses 2 of
    // the 32, which leaves room for 30 of the 36 sent; counting the old 30 as well would have left
    // none.
    EXPECT_EQ(stored("com.example.first").size(), limit - 2);
}

namespace {

// Records the requests that reach the lock screen, by identifier.
class RecordingLockScreenList final : public Object, public NCNotificationDestination {
public:
    // Takes the lock screen's destination identifier, so that requests meant for the lock screen
    // are routed to this recorder.
    std::string identifier() const override { return NCNotificationDestinationLockScreen; }
    bool canReceiveNotificationRequest(const NCNotificationRequestRef&) const override { return true; }
    void postNotificationRequest(const NCNotificationRequestRef& request) override {
        log.push_back("post " + request->notificationIdentifier());
    }
    void modifyNotificationRequest(const NCNotificationRequestRef& request) override {
        log.push_back("modify " + request->notificationIdentifier());
    }
    void withdrawNotificationRequest(const NCNotificationRequestRef& request) override {
        log.push_back("withdraw " + request->notificationIdentifier());
    }
    std::vector<std::string> log;
};

} // namespace

// Boots with the default options, which bring the cover pages, and watches the cards as
// notification requests instead of as rows. The controller is given a source bound to a dispatcher
// of the test's own, whose registered destination is the recorder.
TEST(KSCardItemsControllerCoverTests, WithTheCoverPagesCardsArePostedChangedAndWithdrawnAsNotifications) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot());
    const auto cards = KSApp()->cardItemsController();
    ASSERT_TRUE(cards);
    const auto library = std::make_shared<NCNotificationDispatcher>(nullptr);
    const auto list = std::make_shared<RecordingLockScreenList>();
    library->registerDestination(list);
    // Has to be in place before the first card is handed over, or the recorder would miss the post
    // that the later change and withdrawal refer to.
    cards->setCardfoldNotificationSource(std::make_shared<KSCardfoldNotificationSource>(library));
    CDPassSnapshotMaker::addPassWithUniqueIDManifestHash("pass-1", "hash-pass-1");

    cards->setCardItemsForControllerWithIdentifier({card("boarding", "pass-1")}, "com.example.passes");
    RunLoop::advance(0.5);
    cards->setCardItemsForControllerWithIdentifier({card("boarding", "pass-1", "Gate C3")}, "com.example.passes");
    RunLoop::advance(0.5);
    cards->setCardItemsForControllerWithIdentifier({}, "com.example.passes");
    RunLoop::advance(0.5);
    // Compares the whole log, so order and number count too. A changed card must arrive as one
    // modification, not as a withdrawal followed by a new post.
    EXPECT_EQ(list->log, (std::vector<std::string>{"post boarding", "modify boarding", "withdraw boarding"}));
    // There is no fixture here to clear the shared passes, so the test does it itself.
    CDPassSnapshotMaker::removeAllPasses();
}
