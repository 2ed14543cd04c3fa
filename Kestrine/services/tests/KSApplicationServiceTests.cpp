/*
 * Sends messages to the shell's application service in the name of simulated processes, then
 * checks the replies, the stored shortcut items and the log. The fixture installs three
 * applications and launches two of them as clients; tools that are no application stand in for
 * holders of special entitlements. Every message goes through send, which drains the run loop, and
 * the typed helpers build payloads and unpack replies on top of it. The services behind the server
 * do not exist until makeServices is called, so a test can also see what the server answers
 * without them.
 */
#include "ServicesTestSupport.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationInfo.h"
#include "base/KSShellServices.h"
#include "services/KSApplicationAmbrelService.h"
#include "services/KSApplicationRemovabilityService.h"
#include "services/KSApplicationServer.h"
#include "services/KSApplicationShortcutService.h"
#include "services/KSApplicationShortcutStoreManager.h"
#include "statusbar/KSAmbrelController.h"

#include "kestrineservices/KSSApplicationRoadlinkService.h"
#include "kestrineservices/KSSApplicationService.h"
#include "kestrineservices/KSSApplicationShortcutItem.h"

#include "display/DisplayAdaptationClient.h"
#include "harness/TestEnvironment.h"
#include "sillwork/SWAuditToken.h"
#include "sillwork/SWProcessTable.h"
#include "simulator/SimulatedDevice.h"
#include "welkin/WKApplicationLibrary.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKDisplayIdentifiers.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKSystemServiceClient.h"
#include "welkin/WKSystemServiceFacility.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using Type = KSSApplicationServiceMessageType;
using Item = KSSApplicationShortcutItem;

constexpr const char* kNotes = "com.example.notes";
constexpr const char* kMaps = "com.example.maps";
constexpr const char* kPreferences = "com.orvane.preferences";
const std::string kBundleKey(kKSSApplicationServiceMessageKeyBundleIdentifier);

// One quick action as an application declares it in its information dictionary. The fetch test
// expects it back as an Item with the same type and title.
Value declaration(const char* type, const char* title) {
    return Value{{"TKApplicationShortcutItemType", Value(type)},
                 {"TKApplicationShortcutItemTitle", Value(title)}};
}

// Every kind of item the sanitiser looks at, in order.
std::vector<Item> itemsOfEveryKind() {
    // The sanitiser test checks these by index: 0 launches another application, 1 has a custom
    // image, 2 a contact icon with image data and 3 a contact icon with initials alone. A new kind
    // belongs at the end, or those indices shift.
    Item launcher("launch", "Launch Maps");
    launcher.setBundleIdentifierToLaunch(kMaps);
    Item custom("custom", "Custom");
    custom.setIcon(std::make_shared<KSSApplicationShortcutCustomImageIcon>(Value::Bytes{1, 2, 3}));
    Item pictured("pictured", "Ada");
    pictured.setIcon(std::make_shared<KSSApplicationShortcutContactIcon>("Ada", "L", Value::Bytes{4}));
    Item initials("initials", "Bo");
    // The absent image is what sets this icon apart from the one above: with no picture data it
    // needs no entitlement and must survive for every caller.
    initials.setIcon(std::make_shared<KSSApplicationShortcutContactIcon>("Bo", "K", std::nullopt));
    return {launcher, custom, pictured, initials};
}

// The shell's application service with notes and maps (ordinary
// applications, notes declaring two quick actions) and the preferences (a
// system application the user cannot remove) running; maps may give its
// items icons of its own images.
class KSApplicationServiceTests : public testing::Test {
protected:
    // The device profile and the information factory are in place before the application
    // controller is first asked for, and the server exists before any client is launched. The
    // three services are left out on purpose, for the test of missing delegates.
    void SetUp() override {
        DeviceProfile device;
        auto notes = servicestest::applicationProfile(kNotes);
        // The string between the two declarations is deliberate. It is no dictionary, and the
        // fetch test expects it to be dropped while its neighbours are kept in order.
        notes.infoDictionary.set("TKApplicationShortcutItems",
                                 Value::array({declaration("compose", "New Note"), Value("not a declaration"),
                                               declaration("search", "Search")}));
        // The tests pass this 3 when they look up the stored items of notes. Maps declares no
        // version, and its items are looked up with 0.
        notes.infoDictionary.set("TKApplicationShortcutItemsVersion", Value(3));
        auto maps = servicestest::applicationProfile(kMaps);
        // Maps holds this one entitlement and notes holds none, which gives the sanitiser test its
        // middle case: images are kept, the launch identifier is not.
        maps.entitlements =
            Value{{std::string(KSSApplicationShortcutServiceCustomImageEntitlement), Value(true)}};
        auto preferences = servicestest::applicationProfile(kPreferences, 1);
        // Makes this the case that answers a removability of 3, where the ordinary applications
        // answer 1.
        preferences.removable = false;
        device.applications = {notes, maps, preferences};
        device.capabilities = Value{{kDisplayWhitePointAdaptationCapability, Value(true)}};
        SimulatedDevice::sharedInstance()->setProfile(device);
        WKApplicationLibrary::setApplicationInfoFactory(KSApplicationInfo::factory());
        // Called for its effect, with the result dropped: the controller is there before the first
        // process is launched.
        KSShellServices::current().applications().applicationController();
        server = KSShellServices::current().servers().applicationServer();
        notesClient = launch(kNotes);
        mapsClient = launch(kMaps);
    }

    std::shared_ptr<WKSystemServiceClient> launch(const std::string& bundleIdentifier) {
        const auto process =
            WKProcessManager::sharedInstance()->createApplicationProcessForBundleIDWithExecutionContext(
                bundleIdentifier, nullptr);
        // An EXPECT, because the ASSERT macros of GoogleTest return without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(process && process->launch()) << bundleIdentifier;
        // Work queued by the launch is finished before the client is made, so a test starts with
        // the process settled.
        RunLoop::runUntilIdle();
        return std::make_shared<WKSystemServiceClient>(SWAuditToken::tokenForPID(process->pid()));
    }

    // A process of no application holding `entitlements`.
    static std::shared_ptr<WKSystemServiceClient> tool(pid_t pid,
                                                       const std::vector<std::string_view>& entitlements) {
        // The entry carries a name and entitlements but no bundle identifier, which is why the
        // services see no application behind it. The process number becomes the client's audit
        // token, so each tool needs a number that no other process in the test uses.
        SWProcessTable::Process process;
        process.processName = "tool";
        for (const auto entitlement : entitlements) {
            process.entitlements.set(std::string(entitlement), Value(true));
        }
        SWProcessTable::sharedInstance()->addProcessWithPID(pid, process);
        return std::make_shared<WKSystemServiceClient>(SWAuditToken::tokenForPID(pid));
    }

    // The accessors are called for their effect, as the services come into being when first asked
    // for. A test that expects real answers calls this before its first message.
    static void makeServices() {
        KSShellServices::current().servers().applicationAmbrelService();
        KSShellServices::current().servers().applicationRemovabilityService();
        KSShellServices::current().servers().applicationShortcutService();
    }

    // The reply, or none when the service sent none.
    std::optional<Value> send(std::int64_t type, Value payload,
                              const std::shared_ptr<WKSystemServiceClient>& client) {
        // The callback writes to this local by reference, so the run loop must be drained before
        // the function returns. Being optional, it tells a reply with an empty value from no reply
        // at all.
        std::optional<Value> reply;
        // Checks that the message was accepted for delivery, not that it was answered. This holds
        // even for a kind the server does not know.
        EXPECT_TRUE(WKSystemServiceFacility::sendMessageToServiceFromClient(
            KSApplicationServer::kIdentifier, type, std::move(payload), client,
            [&reply](const Value& answer) { reply = answer; }));
        RunLoop::runUntilIdle();
        return reply;
    }

    std::optional<std::int64_t> removability(Type type, Value payload,
                                             const std::shared_ptr<WKSystemServiceClient>& client) {
        const auto reply = send(static_cast<std::int64_t>(type), std::move(payload), client);
        if (!reply) {
            return std::nullopt;
        }
        // The result is empty both without a reply and when the reply holds no integer, so
        // comparing it with 0 also proves that a number was really sent.
        return (*reply)[kKSSApplicationRemovabilityServiceServerMessageKeyRemovability].asInteger();
    }

    std::optional<KSSApplicationShortcutServiceFetchResult>
    fetch(std::uint64_t types, std::optional<std::string> bundleIdentifier,
          const std::shared_ptr<WKSystemServiceClient>& client) {
        // The kinds are a bit mask: 1 asks for the static items, 2 for the dynamic ones and 3 for
        // both. Without a bundle identifier the request is about the caller's own application.
        Value payload{{std::string(kKSSApplicationShortcutServiceClientMessageKeyItemTypes), Value(types)}};
        if (bundleIdentifier) {
            payload.set(kBundleKey, Value(*bundleIdentifier));
        }
        const auto reply =
            send(static_cast<std::int64_t>(Type::FetchApplicationShortcutItems), payload, client);
        if (!reply) {
            return std::nullopt;
        }
        // A refused fetch is answered without this key and comes out as no result, the same as no
        // reply would. A test that has to tell the two apart uses send itself.
        return KSSApplicationShortcutServiceFetchResult::resultFromPropertyList(
            (*reply)[kKSSApplicationShortcutServiceServerMessageKeyResult]);
    }

    void update(const std::vector<Item>& items, std::optional<std::string> bundleIdentifier,
                const std::shared_ptr<WKSystemServiceClient>& client) {
        Value payload{
            {std::string(kKSSApplicationShortcutServiceClientMessageKeyDynamicApplicationShortcutItems),
             Item::propertyListForItems(items)}};
        if (bundleIdentifier) {
            payload.set(kBundleKey, Value(*bundleIdentifier));
        }
        // No reply means neither acceptance nor refusal, so a test has to look at stored or at the
        // log to learn what the update did.
        EXPECT_FALSE(
            send(static_cast<std::int64_t>(Type::UpdateDynamicApplicationShortcutItems), payload, client))
            << "a change is not answered";
    }

    static std::optional<std::vector<Item>> stored(const std::string& bundleIdentifier,
                                                   std::uint64_t version) {
        // Reads the store directly, past the service and its entitlement checks, so it shows what
        // was kept and not what a caller may see.
        return KSShellServices::current()
            .servers().applicationShortcutStoreManager()
            ->applicationShortcutItemsForBundleIdentifierWithVersion(bundleIdentifier, version);
    }

    std::shared_ptr<KSApplicationServer> server;
    std::shared_ptr<WKSystemServiceClient> notesClient;
    std::shared_ptr<WKSystemServiceClient> mapsClient;
};

TEST_F(KSApplicationServiceTests, AnUnknownKindIsLoggedAndNeverAnsweredAndAMissingDelegateAnswersEmpty) {
    // 9 stands for a kind that the server does not handle. The client still gets no answer, and
    // the log line is the one sign that the message arrived.
    EXPECT_FALSE(send(9, Value(Value::Dictionary()), notesClient));
    EXPECT_TRUE(
        TestEnvironment::logs().containsMessage("[KSApplicationServer] Client process [" + notesClient->process()->description() + "] sent a "
                                                "message with an unknown format. Ignoring request."));

    // The services are not made in this test, so the 0 comes from the server itself. A client
    // waiting for a number gets one instead of silence.
    EXPECT_EQ(removability(Type::FetchRemovability, Value(Value::Dictionary()), notesClient), 0)
        << "no removability service yet";
    const auto style =
        send(static_cast<std::int64_t>(Type::FetchWhitePointAdaptivityStyle), Value(), notesClient);
    ASSERT_TRUE(style);
    EXPECT_EQ((*style)[kKSSApplicationAmbrelServiceServerMessageKeyWhitePointAdaptivityStyle].asInteger(), 0);
    // The payload is an empty value and not even a dictionary, and the reply still comes. It lacks
    // the result key, which is how a client learns that there is nothing to read.
    const auto result =
        send(static_cast<std::int64_t>(Type::FetchApplicationShortcutItems), Value(), notesClient);
    ASSERT_TRUE(result) << "a fetch is always answered";
    EXPECT_FALSE(result->contains(kKSSApplicationShortcutServiceServerMessageKeyResult));
}

TEST_F(KSApplicationServiceTests, RemovabilityIsAnsweredForOnesOwnBundleOrWithTheProxyEntitlement) {
    makeServices();
    const auto proxy = tool(7101, {KSSApplicationRemovabilityServiceProxyEntitlement});
    // The expected numbers are 1 for an application the user can remove, 3 for the system
    // application that cannot be removed, and 0 both for a refusal and for an unknown bundle.
    struct Case {
        const char* what;
        std::shared_ptr<WKSystemServiceClient> client;
        std::optional<std::string> bundleIdentifier;
        std::int64_t removability;
    };
    // The empty braces leave the identifier out of the payload, and the service then falls back to
    // the sender's own bundle. Preferences is asked about through the proxy, since it is installed
    // but not launched.
    for (const Case& c :
         {Case{"its own, named", notesClient, kNotes, 1}, Case{"its own, unnamed", notesClient, {}, 1},
          Case{"another's, unentitled", mapsClient, kNotes, 0},
          Case{"a system application", proxy, kPreferences, 3},
          Case{"an ordinary application", proxy, kMaps, 1},
          Case{"no such application", proxy, "com.example.none", 0}}) {
        Value payload = Value(Value::Dictionary());
        if (c.bundleIdentifier) {
            payload.set(kBundleKey, Value(*c.bundleIdentifier));
        }
        EXPECT_EQ(removability(Type::FetchRemovability, payload, c.client), c.removability) << c.what;
    }
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "[KSApplicationRemovabilityService] Client process [" + mapsClient->process()->description() + "] is not entitled to request "
        "application removability on behalf of another process. Ignoring request."));

    // Setting it for another application without the entitlement changes
    // nothing and is answered as a fetch.
    EXPECT_EQ(removability(Type::SetRemovalAllowed,
                           Value{{kBundleKey, Value(kNotes)},
                                 {std::string(kKSSApplicationRemovabilityServiceClientMessageKeyAllowed),
                                  Value(false)}},
                           mapsClient),
              0);
    // The text for a refused change differs from the one for a refused request, so the earlier
    // line from the fetch case cannot satisfy this check.
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "[KSApplicationRemovabilityService] Client process [" + mapsClient->process()->description() + "] is not entitled to set application "
        "removability on behalf of another process. Ignoring request."));
    // Asked by notes itself, which needs no entitlement for its own bundle. The 1 shows that the
    // refused change left the value as it was; the 0 answered above could not show that.
    EXPECT_EQ(removability(Type::FetchRemovability, Value{{kBundleKey, Value(kNotes)}}, notesClient), 1);
}

TEST_F(KSApplicationServiceTests, TheWhitePointStyleIsTheMainDisplaysOnly) {
    makeServices();
    // Gives the main display a style other than 0, so that the zeros expected below can be told
    // from a style that was never set.
    KSShellServices::current().statusBar().ambrelController()->setWhitePointAdaptivityStyle(1);
    // Lets the change reach the display before the first question is sent.
    RunLoop::runUntilIdle();
    // A second display that really exists, so that its 0 comes from not being the main one and not
    // from an unknown number.
    const auto car = WKDisplayManager::sharedInstance()->connectCarDisplay({800, 480});
    ASSERT_NE(car, nullptr);
    const auto styleFor = [this](std::uint32_t displayId,
                                 const std::shared_ptr<WKSystemServiceClient>& client) {
        const auto reply = send(
            static_cast<std::int64_t>(Type::FetchWhitePointAdaptivityStyle),
            Value{{std::string(kKSSApplicationAmbrelServiceClientMessageKeyDisplayId), Value(displayId)}},
            client);
        return reply ? (*reply)[kKSSApplicationAmbrelServiceServerMessageKeyWhitePointAdaptivityStyle]
                           .asInteger()
                     : std::nullopt;
    };
    const std::uint32_t main = WKDisplayIdForDisplay(*WKDisplayManager::sharedInstance()->mainDisplay());
    // Checked first because it proves the style is in force; the three zeros after it mean
    // something only then.
    EXPECT_EQ(styleFor(main, notesClient), 2) << "the display's mode, as it reports it";
    EXPECT_EQ(styleFor(WKDisplayIdForDisplay(*car), notesClient), 0);
    // No display has this number. It is answered with 0 like the car's, and not left without a
    // reply.
    EXPECT_EQ(styleFor(4242, notesClient), 0);
    // The display is the same one that answered 2, so the client alone makes the difference here.
    EXPECT_EQ(styleFor(main, tool(7102, {})), 0) << "a client that is no application";
}

TEST_F(KSApplicationServiceTests, ItemsACallerMayNotSetAreClearedButKept) {
    makeServices();
    const auto fullAccess = tool(7104, {KSSApplicationShortcutServiceFullAccessEntitlement});
    // The version is the one used to look the items up again, and the two flags say which parts of
    // the same four items should survive for this caller.
    struct Case {
        const char* what;
        std::shared_ptr<WKSystemServiceClient> client;
        const char* bundleIdentifier;
        std::uint64_t version;
        bool keepsLauncher;
        bool keepsImages;
    };
    // The first and the last case both write to notes. The last one must find the launch
    // identifier and the images again, so it also shows that an update replaces the list stored
    // before.
    for (const Case& c : {Case{"no entitlement", notesClient, kNotes, 3, false, false},
                          Case{"custom images", mapsClient, kMaps, 0, false, true},
                          Case{"full access", fullAccess, kNotes, 3, true, true}}) {
        SCOPED_TRACE(c.what);
        update(itemsOfEveryKind(), c.bundleIdentifier, c.client);
        const auto items = stored(c.bundleIdentifier, c.version);
        // These two stop the test on failure, since the lines below dereference the list and index
        // it up to 3.
        ASSERT_TRUE(items);
        ASSERT_EQ(items->size(), 4u) << "every item is stored, in order";
        EXPECT_EQ((*items)[0].type(), "launch");
        // The item itself stays in place and just the forbidden field is gone. An index that moved
        // would show up here as a wrong type.
        EXPECT_EQ((*items)[0].bundleIdentifierToLaunch().has_value(), c.keepsLauncher);
        EXPECT_EQ((*items)[1].icon() != nullptr, c.keepsImages);
        EXPECT_EQ((*items)[2].icon() != nullptr, c.keepsImages);
        EXPECT_NE((*items)[3].icon(), nullptr) << "initials need no entitlement";
    }
    // The notes case alone gives rise to all three lines, as it holds neither entitlement. They
    // are checked once after the loop and so do not tell which case wrote them.
    for (const char* text :
         {"[KSApplicationShortcutService] Client is not entitled to set bundleIdentifierToLaunch. Ignoring.",
          "[KSApplicationShortcutService] Client is not entitled to set an icon using a custom (dynamic, "
          "non-masked) "
          "image. Ignoring.",
          "[KSApplicationShortcutService] Client is not entitled to set a contact icon with custom image "
          "data. "
          "Ignoring."}) {
        EXPECT_TRUE(TestEnvironment::logs().containsMessage(text)) << text;
    }
}

TEST_F(KSApplicationServiceTests, OnlyFullAccessActsForAnotherApplication) {
    makeServices();
    // Maps does hold the custom image entitlement, which shows that it gives no right to act for
    // another application.
    update({Item("route", "Route Home")}, kNotes, mapsClient);
    // The update has no reply, so the refusal is seen by notes having no stored list at all, not
    // even an empty one.
    EXPECT_FALSE(stored(kNotes, 3));
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "[KSApplicationShortcutService] Client process [" + mapsClient->process()->description() + "] is not entitled to change dynamic "
        "application shortcut items on behalf of another process. Ignoring "
        "request."));
    EXPECT_FALSE(fetch(3, kNotes, mapsClient)) << "refused: the reply holds no result";
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        "[KSApplicationShortcutService] Client process [" + mapsClient->process()->description() + "] is not entitled to request application "
        "shortcut items on behalf of another process. Ignoring request."));

    const auto fullAccess = tool(7105, {KSSApplicationShortcutServiceFullAccessEntitlement});
    // The same item as in the refused attempt, now from a tool with full access, so the
    // entitlement is what decides the outcome.
    update({Item("route", "Route Home")}, kMaps, fullAccess);
    EXPECT_EQ(stored(kMaps, 0), (std::vector<Item>{Item("route", "Route Home")}));
    // Full access passes the entitlement check, but the bundle must still belong to an installed
    // application for a list to be stored.
    update({Item("route", "Route Home")}, "com.example.none", fullAccess);
    EXPECT_FALSE(stored("com.example.none", 0)) << "nothing is stored for no application";
}

TEST_F(KSApplicationServiceTests, AFetchAnswersTheListsOfTheKindsAskedFor) {
    makeServices();
    // No bundle identifier is given, so the item is stored for notes as the sender, and the static
    // list comes from its information dictionary.
    update({Item("draft", "Last Draft")}, std::nullopt, notesClient);
    struct Case {
        std::uint64_t types;
        bool hasStatic;
        bool hasDynamic;
    };
    // All four values of the two-bit mask. For 0 the fetch still gives a result, with neither list
    // in it.
    for (const Case& c :
         {Case{0, false, false}, Case{1, true, false}, Case{2, false, true}, Case{3, true, true}}) {
        SCOPED_TRACE(c.types);
        const auto result = fetch(c.types, std::nullopt, notesClient);
        ASSERT_TRUE(result);
        // Tests whether the list is there, not whether it has items: a kind that was not asked for
        // is left out, which differs from an empty list.
        EXPECT_EQ(result->staticApplicationShortcutItems().has_value(), c.hasStatic);
        EXPECT_EQ(result->dynamicApplicationShortcutItems().has_value(), c.hasDynamic);
        if (c.hasStatic) {
            // Notes declares three entries, but the one that is a plain string is missing here,
            // and the order of the other two is that of the declaration.
            EXPECT_EQ(*result->staticApplicationShortcutItems(),
                      (std::vector<Item>{Item("compose", "New Note"), Item("search", "Search")}));
        }
        if (c.hasDynamic) {
            EXPECT_EQ(*result->dynamicApplicationShortcutItems(),
                      (std::vector<Item>{Item("draft", "Last Draft")}));
        }
    }
    // Both kinds are asked for with full access, so the missing lists are due to the application
    // being unknown. A refused caller, by contrast, gets no result at all.
    const auto unknown =
        fetch(3, "com.example.none", tool(7106, {KSSApplicationShortcutServiceFullAccessEntitlement}));
    ASSERT_TRUE(unknown) << "an unknown application still gets a result";
    EXPECT_FALSE(unknown->staticApplicationShortcutItems());
    EXPECT_FALSE(unknown->dynamicApplicationShortcutItems());
}

} // namespace
