/*
 * Exercises the user notification center from end to end: raw request messages go to its port,
 * alerts appear on the shared modal presenter, and the answers are read back from the same
 * connection. The fixture entitles this process, lifts the boot hold on alerts, starts the center
 * and connects, in that order. A token together with the sender's identity names an alert, so
 * later messages can update or cancel it, and its end is answered if a reply port was given. Tests
 * that loop over cases use a new token, end the alert and read its answer in each round, because
 * answers queue on the one connection. The last tests add a simulated device whose services and
 * extensions supply content for the alert.
 */
#include "alerts/KSAlertController.h"
#include "alerts/KSAlertItemsController.h"
#include "alerts/KSSharedModalAlertItemPresenter.h"
#include "alerts/KSUserNotificationAlert.h"
#include "alerts/KSUserNotificationCenter.h"
#include "alerts/KSUserNotificationKeys.h"
#include "alerts/KSRemoteAlertContentHostViewController.h"
#include "base/KSShellServices.h"

#include "audio/AudioPlayerItem.h"
#include "foundation/ResourceDirectory.h"
#include "kestrineservices/KSSServicesConnection.h"
#include "kestrineui/KSUISound.h"
#include "sillwork/SWPeerCredentials.h"
#include "sillwork/SWProcessTable.h"
#include "simulator/SimulatedDevice.h"
#include "viewservices/TKApplicationExtension.h"
#include "viewservices/TKServiceViewController.h"
#include "viewservices/TKViewServiceRegistry.h"

#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"
#include "harness/TestEnvironment.h"
#include "toolkit/TKAlertController.h"
#include "toolkit/TKTextField.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Request flags for an alert that goes when its sender does, if it is sent without button titles.
// The alert that survives the sender's death below was sent with flags 0 and a default button
// title.
constexpr std::int32_t kPlain = 3;

// Searches every record the test environment holds, so a fragment has to be particular enough not
// to match some other message.
bool logged(std::string_view fragment) { return !TestEnvironment::logs().recordsContaining(fragment).empty(); }

// Copies the word in the machine's own byte order, as wordAt reads it back. On a little-endian
// machine 28 becomes the bytes 28, 0, 0, 0.
void appendWord(Bytes& bytes, std::uint32_t word) {
    const auto* raw = reinterpret_cast<const std::uint8_t*>(&word);
    bytes.insert(bytes.end(), raw, raw + 4);
}

std::uint32_t wordAt(const Bytes& bytes, std::size_t offset) {
    // Copied out byte by byte because the offset into the buffer need not be aligned for a word.
    // The caller makes sure that offset + 4 bytes are there.
    std::uint32_t word = 0;
    std::memcpy(&word, bytes.data() + offset, 4);
    return word;
}

// A request as a sender's transport puts it on the port; `replyPort` 0 asks for no answer.
Bytes requestMessage(const Value& dictionary, std::int32_t flags, std::uint32_t replyPort = 77) {
    // The header is seven words, 28 bytes, with the property list right behind it. The length word
    // at offset 4 counts both, so a list of 200 bytes gives 228; the reply port is at offset 8 and
    // the flags are at offset 20.
    const Value::Bytes plist = PropertyList::write(dictionary, PropertyList::Format::XML).bytes;
    Bytes message;
    appendWord(message, 0x1513);
    appendWord(message, static_cast<std::uint32_t>(28 + plist.size()));
    appendWord(message, replyPort);
    appendWord(message, 0);
    appendWord(message, 0);
    appendWord(message, static_cast<std::uint32_t>(flags));
    appendWord(message, 0);
    message.insert(message.end(), plist.begin(), plist.end());
    return message;
}

// An answer taken apart. The code sits where a request has its flags, at offset 20, and the
// payload stays null when the message is nothing but its header.
struct Response {
    std::int32_t code;
    std::uint32_t replyPort;
    Value payload;
};

// Shown alerts on the shared modal presenter; this test program stands in
// for the sending process.
class KSUserNotificationCenterTests : public ::testing::Test {
protected:
    void SetUp() override {
        entitle(true);
        controller = KSShellServices::current().alerts().alertItemsController();
        // With this reason in force the alerts would wait as pending, and the tests that look at
        // the visible alert would find none.
        controller->setForceAlertsToPendForReason(false, std::string(KSForceAlertItemsToPendForBootReason));
        KSInstallModalAlertItemPresenters(*controller, nullptr);
        KSUserNotificationCenter::startUserNotificationCenter();
        connection = KSSServicesConnection::connectToPort(KSUserNotificationCenter::kPortName);
        // Without a connection no test here can run; a fatal failure in SetUp makes the framework
        // skip the test body.
        ASSERT_TRUE(connection);
    }

    void TearDown() override {
        // Whatever is still live answers its sender, so that nothing outlives the test uncleaned.
        for (const auto& alert : KSUserNotificationCenter::liveAlerts()) {
            // Cancelling also covers alerts whose reply port is 0 or whose sender has gone, which
            // some tests leave behind on purpose.
            alert->cancel();
        }
        // Lets the last dismissal finish.
        RunLoop::advance(1);
    }

    // Admits this program anew, in place of its earlier admission.
    void entitle(bool entitled) {
        SWProcessTable::Process process;
        process.processName = "sender";
        // A refused sender carries the entitlement with the value false, so the center has to look
        // at the value and not just for the key.
        process.entitlements =
            Value{{std::string(KSUserNotificationCenter::kEntitlement), Value(entitled)}};
        const auto table = SWProcessTable::sharedInstance();
        // On the first call admitted is still 0, as this fixture has admitted nothing yet. Later
        // calls take away the entry made before, so that the same process is not listed with two
        // different entitlements.
        table->removeProcessWithPID(admitted);
        admitted = table->admitPeer(SWPeerCredentials::ofCurrentProcess(), process);
    }

    // Delivers one request and lets the alert come up. Each call moves the simulated clock on by
    // one second, which the timeout tests have to count in. The fatal check inside leaves this
    // helper only, and the test body goes on after it.
    void send(const Value& dictionary, std::int32_t flags = 0, std::uint32_t replyPort = 77) {
        ASSERT_TRUE(connection->send(requestMessage(dictionary, flags, replyPort)));
        RunLoop::runUntilIdle();
        RunLoop::advance(1);
    }

    std::optional<Response> response() {
        RunLoop::runUntilIdle();
        // Does not wait: with nothing queued the result is empty, and that is how the tests show
        // that no answer was sent. One call takes one message, so answers left unread turn up in
        // later calls.
        const std::optional<Bytes> bytes = connection->receive(false);
        if (!bytes) {
            return std::nullopt;
        }
        // Checked for every answer a test reads, so the individual tests need not look at the
        // header themselves.
        EXPECT_EQ(wordAt(*bytes, 0), KSUserNotificationCenter::kResponseHeaderBits);
        EXPECT_EQ(wordAt(*bytes, 4), bytes->size());
        Value payload;
        // A message of exactly 28 bytes has no property list, so there is nothing to parse.
        if (bytes->size() > 28) {
            payload = PropertyList::read(bytes->data() + 28, bytes->size() - 28).value;
        }
        return Response{static_cast<std::int32_t>(wordAt(*bytes, 20)), wordAt(*bytes, 8), payload};
    }

    // Null for no alert and also for several, so a test that asserts on the result checks as well
    // that nothing is left over from the round before.
    std::shared_ptr<KSUserNotificationAlert> onlyAlert() {
        const auto alerts = KSUserNotificationCenter::liveAlerts();
        return alerts.size() == 1 ? alerts.front() : nullptr;
    }

    // The remote content the shown alert hosts, and whether it is of the size
    // the content service asks for; none when the alert hosts none.
    std::shared_ptr<KSRemoteAlertContentHostViewController>
    hostedContent(const std::shared_ptr<KSUserNotificationAlert>& alert) {
        // The alert must be the visible one before its content is asked for. A missing or
        // different kind of content gives null, which the callers compare with what their case
        // expects.
        EXPECT_EQ(controller->visibleAlertItem(), alert);
        auto content = std::dynamic_pointer_cast<KSRemoteAlertContentHostViewController>(
            alert->contentViewControllerForAlertController());
        if (content) {
            // The size that ContentService replies with below; finding it here shows that the
            // reply has made its way from the service to the host controller.
            EXPECT_EQ(content->preferredContentSize(), (Size{200, 80}));
        }
        return content;
    }

    // Keeps the order of the controller's actions, so that comparing lists checks the order of the
    // buttons too.
    static std::vector<std::string> buttonTitles(const KSAlertController& alert) {
        std::vector<std::string> titles;
        for (const auto& action : alert.actions()) {
            titles.push_back(action->title());
        }
        return titles;
    }

    // Performs the first action with this title and returns at once, so the loop does not go on
    // over actions that the press may have changed. A title that is not found is recorded as a
    // failure, but the test carries on.
    static void press(KSUserNotificationAlert& alert, const std::string& title) {
        for (const auto& action : alert.alertController()->actions()) {
            if (action->title() == title) {
                alert.alertController()->_performAction(action);
                return;
            }
        }
        ADD_FAILURE() << "no button " << title;
    }

    std::shared_ptr<KSAlertItemsController> controller;
    std::shared_ptr<KSSServicesConnection> connection;
    // The pid this program is known by to the shell.
    pid_t admitted = 0;
};

} // namespace

TEST_F(KSUserNotificationCenterTests, ShowsUpdatesInPlaceAndAnswersTheButton) {
    send(Value{{kSysUserNotificationTokenKey, Value(7)},
               {kSysUserNotificationAlertHeaderKey, Value("Update available")},
               {kSysUserNotificationAlertMessageKey, Value::array({Value("One"), Value("two"), Value("three")})},
               {kSysUserNotificationAlternateButtonTitleKey, Value("Later")},
               {kSysUserNotificationDefaultButtonTitleKey, Value("Install")}});
    const auto alert = onlyAlert();
    ASSERT_TRUE(alert);
    ASSERT_EQ(controller->visibleAlertItem(), alert);
    const auto shown = alert->alertController();
    EXPECT_EQ(shown->title(), "Update available");
    EXPECT_EQ(shown->message(), "One two three");
    EXPECT_EQ(buttonTitles(*shown), (std::vector<std::string>{"Later", "Install"}));
    // With just a default button beside it the alternate button has the cancel style, and the
    // default button is the preferred one.
    EXPECT_EQ(shown->actions()[0]->style(), TKAlertActionStyle::Cancel);
    EXPECT_EQ(shown->preferredAction(), shown->actions()[1]);

    // The same token with the update flag changes the alert that is already up instead of making a
    // second one. The request gives no default title this time, so that button falls back to "OK"
    // and stands last, after "Later" and "Tonight".
    send(Value{{kSysUserNotificationTokenKey, Value(7)},
               {kSysUserNotificationAlertHeaderKey, Value("Ready to install")},
               {kSysUserNotificationAlternateButtonTitleKey, Value("Later")},
               {kSysUserNotificationOtherButtonTitleKey, Value("Tonight")}},
         kSysUserNotificationUpdateFlag);
    ASSERT_EQ(onlyAlert(), alert);
    EXPECT_EQ(controller->visibleAlertItem(), alert);
    EXPECT_EQ(alert->alertController()->title(), "Ready to install");
    // With another button beside it the alternate one is a default-style button.
    EXPECT_EQ(buttonTitles(*alert->alertController()), (std::vector<std::string>{"Later", "Tonight", "OK"}));
    EXPECT_EQ(alert->alertController()->actions()[0]->style(), TKAlertActionStyle::Default);
    // An update is not answered on its own; the one answer comes when the alert ends.
    EXPECT_FALSE(response());

    press(*alert, "Tonight");
    const auto answer = response();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->code, kSysUserNotificationOtherResponse);
    EXPECT_EQ(answer->replyPort, 77u);
    // An alert without text fields answers with the bare header.
    EXPECT_TRUE(answer->payload.isNull());
    EXPECT_TRUE(KSUserNotificationCenter::liveAlerts().empty());
    RunLoop::advance(1);
    EXPECT_FALSE(controller->hasVisibleAlert());
    // Done: a later cancel with its token finds nothing and gets no answer.
    send(Value{{kSysUserNotificationTokenKey, Value(7)}}, kSysUserNotificationCancelFlag);
    EXPECT_FALSE(response());
}

TEST_F(KSUserNotificationCenterTests, UnentitledSenderIsAnsweredCancelledAndNothingShows) {
    // SetUp has already connected with the entitlement, so this also shows that the permission is
    // looked up when a request comes in and not just when the connection is made.
    entitle(false);
    send(Value{{kSysUserNotificationAlertHeaderKey, Value("Hello")}});
    const auto answer = response();
    ASSERT_TRUE(answer);
    // A refused sender is told that its alert was cancelled, so it does not wait for an answer
    // that will not come. Requests dropped for their form get no answer at all.
    EXPECT_EQ(answer->code, kSysUserNotificationCancelResponse);
    EXPECT_TRUE(KSUserNotificationCenter::liveAlerts().empty());
    EXPECT_FALSE(controller->hasAlerts());
    EXPECT_TRUE(logged("is not permitted to send SysUserNotifications"));
}

TEST_F(KSUserNotificationCenterTests, CancelAndUpdateReachOnlyTheSendersOwnAlert) {
    send(Value{{kSysUserNotificationTokenKey, Value(1)}, {kSysUserNotificationAlertHeaderKey, Value("Mine")}});
    const auto alert = onlyAlert();
    ASSERT_TRUE(alert);

    // Another process that picks the same token.
    SWAuditToken::Words stranger = alert->auditToken()->auditToken();
    // A token that differs from the real sender's in the process ID word alone, which must be
    // enough to make it a different sender.
    stranger[SWAuditToken::kProcessIDWord] += 1;
    for (const std::int32_t flags : {kSysUserNotificationCancelFlag, kSysUserNotificationUpdateFlag}) {
        const Bytes message = requestMessage(
            Value{{kSysUserNotificationTokenKey, Value(1)}, {kSysUserNotificationAlertHeaderKey, Value("Theirs")}}, flags);
        // Hands the message to the center directly, since one sent over the connection would carry
        // this process's own audit token.
        KSUserNotificationCenter::dispatchUserNotificationFromMachMessageAuditToken(message, stranger);
    }
    RunLoop::advance(1);
    EXPECT_EQ(onlyAlert(), alert);
    EXPECT_EQ(alert->alertHeader(), "Mine");
    // Neither message may end or change the alert, and neither may send its owner an answer.
    EXPECT_FALSE(response());

    // Both bits: a cancel.
    send(Value{{kSysUserNotificationTokenKey, Value(1)}},
         kSysUserNotificationCancelFlag | kSysUserNotificationUpdateFlag);
    const auto answer = response();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->code, kSysUserNotificationCancelResponse);
    EXPECT_TRUE(KSUserNotificationCenter::liveAlerts().empty());
}

TEST_F(KSUserNotificationCenterTests, ButtonsFollowTheFlagsAndTitles) {
    struct Case {
        const char* name;
        Value request;
        std::int32_t flags;
        std::vector<std::string> buttons;
    };
    const std::vector<Case> cases = {
        {"no title: the localized OK", Value{{kSysUserNotificationAlertHeaderKey, Value("A")}}, 0, {"OK"}},
        {"no default button and no other titles: none",
         Value{{kSysUserNotificationDefaultButtonTitleKey, Value("Go")}},
         kSysUserNotificationNoDefaultButtonFlag,
         {}},
        {"no default button beside an alternate: only the given titles",
         Value{{kSysUserNotificationAlternateButtonTitleKey, Value("Stop")}},
         kSysUserNotificationNoDefaultButtonFlag,
         {"Stop"}},
        {"a title that is no string counts as absent",
         Value{{kSysUserNotificationOtherButtonTitleKey, Value(5)}},
         0,
         {"OK"}},
    };
    // Raised before each use, so the rounds run with tokens 101 to 104 and no request can meet the
    // alert of an earlier round.
    std::int32_t token = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Value request = c.request;
        request.set(kSysUserNotificationTokenKey, Value(++token));
        send(request, c.flags);
        const auto alert = onlyAlert();
        ASSERT_TRUE(alert);
        // An empty list is a valid result: without a default button and without other titles the
        // alert has no button at all, even though the request names a default title.
        EXPECT_EQ(buttonTitles(*alert->alertController()), c.buttons);
        alert->cancel();
        // Also takes the answer off the connection, so that the next round does not read it as its
        // own.
        EXPECT_EQ(response()->code, kSysUserNotificationCancelResponse);
        RunLoop::advance(1);
    }
}

TEST_F(KSUserNotificationCenterTests, TextFieldsAreFilledAndAnswered) {
    // Bit 17: the second field is secure.
    send(Value{{kSysUserNotificationTextFieldTitlesKey, Value::array({Value("User"), Value("Password")})},
               {kSysUserNotificationTextFieldValuesKey, Value("guest")},
               {kSysUserNotificationKeyboardTypesKey, Value::array({Value(3), Value(4)})}},
         1 << 17);
    auto alert = onlyAlert();
    ASSERT_TRUE(alert);
    auto fields = alert->alertController()->textFields();
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0]->placeholder(), "User");
    // The request gives one string and not a list, and it fills both fields.
    EXPECT_EQ(fields[0]->text(), "guest");
    EXPECT_EQ(fields[1]->text(), "guest");
    EXPECT_FALSE(fields[0]->isSecureTextEntry());
    EXPECT_TRUE(fields[1]->isSecureTextEntry());
    // Keyboard types go by position, so the second field gets the second number of the list.
    EXPECT_EQ(fields[1]->keyboardType(), 4);
    EXPECT_EQ(fields[1]->keyboardAppearance(), TKKeyboardAppearance::Dark);
    fields[1]->setText("secret");
    press(*alert, "OK");
    auto answer = response();
    ASSERT_TRUE(answer);
    // With two fields the answer is a list in the order of the fields, holding the current text:
    // the first keeps the "guest" it was filled with and the second has what was typed.
    EXPECT_EQ(answer->payload[kSysUserNotificationTextFieldValuesKey],
              Value::array({Value("guest"), Value("secret")}));

    // One field answers with a string; a list of one value leaves the second field empty.
    send(Value{{kSysUserNotificationTokenKey, Value(2)}, {kSysUserNotificationTextFieldTitlesKey, Value("Name")}});
    alert = onlyAlert();
    ASSERT_TRUE(alert);
    alert->alertController()->textFields()[0]->setText("Ada");
    press(*alert, "OK");
    // With a single field the answer is the string itself and not a list of one.
    EXPECT_EQ(response()->payload[kSysUserNotificationTextFieldValuesKey], Value("Ada"));
}

TEST_F(KSUserNotificationCenterTests, TimeoutAnswersCancelledAfterTheAlertShows) {
    send(Value{{kSysUserNotificationTimeoutKey, Value(10)}, {kSysUserNotificationAlertHeaderKey, Value("Soon gone")}});
    ASSERT_TRUE(onlyAlert());
    // send() has already used one second, so this makes 1 + 8 = 9 of the ten seconds. The step of
    // 2 below takes it to 11.
    RunLoop::advance(8);
    EXPECT_FALSE(response());
    RunLoop::advance(2);
    const auto answer = response();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->code, kSysUserNotificationCancelResponse);
    EXPECT_TRUE(KSUserNotificationCenter::liveAlerts().empty());
}

// Deactivates an alert once for each combination of reason and request key. The defaults are
// opposite: without a key a lock leaves the alert live and an unlock ends it, and each key turns
// its own default round.
TEST_F(KSUserNotificationCenterTests, LockAndUnlockAnswerOnlyWhenTheRequestSaysSo) {
    struct Case {
        const char* name;
        // Null sends a request without any such key, which tests the default.
        const char* key;
        KSAlertItemDeactivateReason reason;
        bool answers;
    };
    const std::vector<Case> cases = {
        {"a lock dismisses an alert that asks for it", KSUserNotificationDismissOnLock, KSAlertItemDeactivateReason::Lock,
         true},
        {"a lock leaves other alerts to reappear", nullptr, KSAlertItemDeactivateReason::Lock, false},
        {"an unlock dismisses alerts by default", nullptr, KSAlertItemDeactivateReason::Unlock, true},
        {"an unlock leaves an alert that asks to stay", KSUserNotificationDontDismissOnUnlock,
         KSAlertItemDeactivateReason::Unlock, false},
    };
    std::int32_t token = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Value request{{kSysUserNotificationTokenKey, Value(++token)}};
        if (c.key) {
            request.set(c.key, Value(true));
        }
        send(request);
        const auto alert = onlyAlert();
        ASSERT_TRUE(alert);
        // Calls the controller with the reason itself, so no lock screen has to be locked or
        // unlocked for the test.
        controller->deactivateAlertItemReasonAnimated(alert, c.reason, false);
        const auto answer = response();
        EXPECT_EQ(answer.has_value(), c.answers);
        if (answer) {
            EXPECT_EQ(answer->code, kSysUserNotificationCancelResponse);
        } else {
            // Without an answer the alert must still be live. Cancelling it has to produce the
            // answer that the deactivation held back, and it clears the way for the next round.
            alert->cancel();
            EXPECT_TRUE(response());
        }
        RunLoop::advance(1);
    }
}

// Tells the two kinds of alert apart when the sender goes. The first has plain flags and no titles
// and is cancelled; the second names a default button and stays, but its reply port becomes 0
// because nobody is left to answer.
TEST_F(KSUserNotificationCenterTests, SenderDeathCancelsPlainAlertsOnly) {
    send(Value{{kSysUserNotificationTokenKey, Value(1)}}, kPlain);
    send(Value{{kSysUserNotificationTokenKey, Value(2)}, {kSysUserNotificationDefaultButtonTitleKey, Value("Keep")}});
    ASSERT_EQ(KSUserNotificationCenter::liveAlerts().size(), 2u);
    // Dropping the connection plays the sender's death; the run loop then has to turn before the
    // center learns of it.
    connection.reset();
    RunLoop::runUntilIdle();
    RunLoop::advance(1);
    const auto alerts = KSUserNotificationCenter::liveAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.front()->token(), 2);
    EXPECT_EQ(alerts.front()->replyPort(), 0u);
}

TEST_F(KSUserNotificationCenterTests, OversizedDeepOrEmptyRequestsAreDropped) {
    // Twelve arrays around a string, inside the request's own dictionary; the log line checked at
    // the end belongs to this request.
    Value deep = Value("leaf");
    for (int i = 0; i < 12; ++i) {
        deep = Value::array({deep});
    }
    // 200 times 1024 is 204,800 characters in the header text alone. The connection accepts the
    // message, but no alert may come of it.
    send(Value{{kSysUserNotificationAlertHeaderKey, Value(std::string(200 * 1024, 'x'))}});
    send(Value{{kSysUserNotificationAlertHeaderKey, deep}});
    // A payload of zero bytes.
    Bytes empty = requestMessage(Value::Dictionary(), 0);
    empty.resize(28);
    // Corrects the length word to match the shortened message, so that it is the empty payload
    // that gets it dropped and not a wrong length. Changing this one byte is enough on a
    // little-endian machine as long as the length before was under 256, since the other three
    // bytes are then zero.
    empty[4] = 28;
    ASSERT_TRUE(connection->send(empty));
    RunLoop::runUntilIdle();
    EXPECT_TRUE(KSUserNotificationCenter::liveAlerts().empty());
    // Dropped requests are not answered, although each of them named a reply port.
    EXPECT_FALSE(response());
    EXPECT_TRUE(logged("nested deeper than"));
}

TEST_F(KSUserNotificationCenterTests, FilesAreUsedOnlyFromTheSystemResourcesOrTheSendersContainer) {
    const std::string resources = *ResourceDirectory::path();
    const std::string resourceFile = resources + "/Kestrine/en.lproj/Kestrine.strings";
    const std::string link = FileManager::temporaryDirectory() + "/outside-link";
    // Creating a link fails if the name is taken, for example by an earlier run that left it
    // behind. Removing a name that does not exist is no error.
    std::filesystem::remove(link);
    std::filesystem::create_symlink("/etc/hostname", link);
    struct Case {
        std::string path;
        bool accepted;
    };
    // The second path leads to the same file as the first but is refused for its ".." part, and
    // the third is refused because it is relative. The link has to be judged by the file it leads
    // to, which lies outside the resources.
    const std::vector<Case> cases = {
        {resourceFile, true},
        {resources + "/Kestrine/../Kestrine/en.lproj/Kestrine.strings", false},
        {"Kestrine/en.lproj/Kestrine.strings", false},
        {"/etc/hostname", false},
        {link, false},
    };
    std::int32_t token = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        send(Value{{kSysUserNotificationTokenKey, Value(++token)}, {kSysUserNotificationSoundPathKey, Value(c.path)},
                   {KSUserNotificationIconImagePath, Value(c.path)}});
        const auto alert = onlyAlert();
        ASSERT_TRUE(alert);
        // The same path goes in as sound and as icon, so both uses must come to the same decision.
        // A refused file costs the alert just that file: the alert still shows, with no sound path
        // and an empty icon path.
        EXPECT_EQ(alert->soundPath().has_value(), c.accepted);
        EXPECT_EQ(!alert->iconImagePath().empty(), c.accepted);
        alert->cancel();
        // Takes the cancel answer off the connection; its content does not matter here.
        response();
        RunLoop::advance(1);
    }
}

TEST_F(KSUserNotificationCenterTests, EachRequestReadsEveryKeyAgainButTheLaunchURL) {
    // Values of unexpected kinds are read leniently: the string "YES" counts as true and 2.9 is
    // cut down to 2.
    send(Value{{kSysUserNotificationTokenKey, Value(3)},
               {KSUserNotificationDismissOnLock, Value("YES")},
               {KSUserNotificationSoundRepeatDurationKey, Value(2.9)},
               {KSUserNotificationDefaultResponseLaunchURL, Value("weather:today")},
               {KSUserNotificationDefaultButtonTag, Value("second")},
               {KSUserNotificationAllowLockscreenDismissalKey, Value(2)}});
    const auto alert = onlyAlert();
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->dismissOnLock());
    EXPECT_FALSE(alert->reappearsAfterLock());
    EXPECT_EQ(alert->soundRepeatDuration(), 2);
    EXPECT_EQ(alert->defaultResponseLaunchURL(), "weather:today");
    // Present but not a number.
    EXPECT_EQ(alert->defaultButtonTag(), 0);
    // An absent tag reads as -1, while one that is present but not a number reads as 0, so the two
    // cases stay apart.
    EXPECT_EQ(alert->unlockActionButtonTag(), -1);
    // Only the lowest bit counts.
    EXPECT_FALSE(alert->allowLockScreenDismissal());

    // The update carries the token and nothing else, so what the first request set goes back to
    // its default: the repeat duration to 0, the tag to -1 and the lock screen dismissal to
    // allowed. The launch URL is the exception and keeps its value.
    send(Value{{kSysUserNotificationTokenKey, Value(3)}}, kSysUserNotificationUpdateFlag);
    EXPECT_EQ(onlyAlert(), alert);
    EXPECT_FALSE(alert->dismissOnLock());
    EXPECT_EQ(alert->soundRepeatDuration(), 0);
    EXPECT_EQ(alert->defaultResponseLaunchURL(), "weather:today");
    EXPECT_EQ(alert->defaultButtonTag(), -1);
    EXPECT_TRUE(alert->allowLockScreenDismissal());
}

// Every flag of the request's dictionary reaches the alert, and an update
// without it takes it away again.
TEST_F(KSUserNotificationCenterTests, EachFlagKeySetsItsOwnBehaviourAndOnlyThat) {
    using Read = bool (*)(const KSUserNotificationAlert&);
    // Pairs a request key with the getter that must follow it. A key fits the table if its getter
    // is false when the key is absent; a setting that is true by default, such as
    // allowLockScreenDismissal(), would fail the checks below.
    struct Case {
        const char* key;
        Read read;
    };
    const std::vector<Case> cases = {
        {KSUserNotificationDisplayActionButtonOnLockScreen,
         [](const KSUserNotificationAlert& a) { return a._displayActionButtonOnLockScreen(); }},
        {KSUserNotificationDontDismissOnUnlock,
         [](const KSUserNotificationAlert& a) { return a.reappearsAfterUnlock(); }},
        {KSUserNotificationBehavesSuperModally,
         [](const KSUserNotificationAlert& a) { return a.behavesSuperModally(); }},
        {KSUserNotificationAllowInLoginWindow, [](const KSUserNotificationAlert& a) { return a.allowInLoginWindow(); }},
        {KSUserNotificationAllowInSetupKey, [](const KSUserNotificationAlert& a) { return a.allowInSetup(); }},
        {KSUserNotificationPendInSetupIfNotAllowedKey,
         [](const KSUserNotificationAlert& a) { return a.pendInSetupIfNotAllowed(); }},
        {KSUserNotificationPendWhileKeyBagLockedKey,
         [](const KSUserNotificationAlert& a) { return a.pendWhileKeyBagLocked(); }},
        {KSUserNotificationAllowInCarKey, [](const KSUserNotificationAlert& a) { return a.allowInCar(); }},
        {kSysUserNotificationAlertTopMostKey, [](const KSUserNotificationAlert& a) { return a.shouldShowInLockScreen(); }},
        {KSUserNotificationDismissOnLock, [](const KSUserNotificationAlert& a) { return a.dismissOnLock(); }},
        {KSUserNotificationAllowMenuButtonDismissal,
         [](const KSUserNotificationAlert& a) { return a.allowMenuButtonDismissal(); }},
        {KSUserNotificationForcesModalAlertAppearance,
         [](const KSUserNotificationAlert& a) { return a.forcesModalAlertAppearance(); }},
        {KSUserNotificationDismissesOverlaysInLockScreen,
         [](const KSUserNotificationAlert& a) { return a.dismissesOverlaysOnLockScreen(); }},
    };
    // One alert serves for all the cases; each round updates it in place under token 5.
    send(Value{{kSysUserNotificationTokenKey, Value(5)}});
    const auto alert = onlyAlert();
    ASSERT_TRUE(alert);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.key);
        send(Value{{kSysUserNotificationTokenKey, Value(5)}, {test.key, Value(true)}}, kSysUserNotificationUpdateFlag);
        ASSERT_EQ(onlyAlert(), alert);
        for (const Case& other : cases) {
            // Both loops run over the same vector, so equal addresses mean the same case. With 13
            // keys this makes 169 reads, which catch a key that sets a neighbour's behaviour as
            // well as one that sets nothing.
            EXPECT_EQ(other.read(*alert), &other == &test) << other.key;
        }
        send(Value{{kSysUserNotificationTokenKey, Value(5)}}, kSysUserNotificationUpdateFlag);
        EXPECT_FALSE(test.read(*alert)) << "gone with the update";
    }
    // The applications it may show over: the strings of the list; none without one.
    EXPECT_FALSE(alert->allowedBundleIDs());
    send(Value{{kSysUserNotificationTokenKey, Value(5)},
               {KSUserNotificationAllowedApplicationsKey, Value(Value::Array{Value("com.example.a"), Value(7)})}},
         kSysUserNotificationUpdateFlag);
    ASSERT_TRUE(alert->allowedBundleIDs());
    // The number 7 in the list is skipped and does not spoil the rest; the string beside it is
    // still taken.
    EXPECT_EQ(*alert->allowedBundleIDs(), (std::set<std::string>{"com.example.a"}));
}

// Follows one timeout of ten seconds through an update and through a spell off screen. The update
// must start the ten seconds anew; being moved to pending must neither stop nor restart them.
TEST_F(KSUserNotificationCenterTests, TimeoutStartsAgainWhenShownAgainButRunsOnWhilePended) {
    send(Value{{kSysUserNotificationTokenKey, Value(4)}, {kSysUserNotificationTimeoutKey, Value(10)}});
    const auto alert = onlyAlert();
    ASSERT_TRUE(alert);
    RunLoop::advance(5);
    // Shown again with new content: the full ten seconds again.
    send(Value{{kSysUserNotificationTokenKey, Value(4)}, {kSysUserNotificationTimeoutKey, Value(10)}},
         kSysUserNotificationUpdateFlag);
    // The update's send() used one second, so eight have passed since the update. Since the first
    // showing it is 1 + 5 + 1 + 7 = 14, so a timeout that had not started again would have
    // answered by now.
    RunLoop::advance(7);
    EXPECT_FALSE(response());

    // Pended by the controller: the clock keeps running.
    controller->setForceAlertsToPendForReason(true, "test");
    // The reason set before holds alerts back from being shown; this call takes down the one that
    // is already on screen.
    controller->moveActiveUnlockedAlertsToPendingWithAnimation(false);
    EXPECT_FALSE(controller->hasVisibleAlert());
    // 8 + 3 = 11 seconds since the update, past the ten, although the alert was off screen for the
    // last three.
    RunLoop::advance(3);
    const auto answer = response();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->code, kSysUserNotificationCancelResponse);
    EXPECT_TRUE(KSUserNotificationCenter::liveAlerts().empty());
    // SetUp lifts the boot reason and no other, so this one has to be lifted here or it would hold
    // back later alerts on the same controller.
    controller->setForceAlertsToPendForReason(false, "test");
}

// Runs the unlock action against three kinds of tag. The answer's code is the tag itself, so a
// sender can tell its own number 9 from a press of one of the usual buttons.
TEST_F(KSUserNotificationCenterTests, UnlockActionAnswersWithTheChosenTag) {
    struct Case {
        const char* name;
        Value tag;
        std::optional<std::int32_t> answer;
    };
    const std::vector<Case> cases = {
        {"no tag: nothing", Value(), std::nullopt},
        {"a tag of the sender's choosing", Value(9), 9},
        {"tag 0 without authentication: 0 without a launch", Value(0), kSysUserNotificationDefaultResponse},
    };
    std::int32_t token = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Value request{{kSysUserNotificationTokenKey, Value(++token)}};
        // A null tag leaves the key out of the request altogether, which is the case that must
        // bring no answer.
        if (!c.tag.isNull()) {
            request.set(KSUserNotificationButtonTagForUnlockActionKey, c.tag);
        }
        send(request);
        const auto alert = onlyAlert();
        ASSERT_TRUE(alert);
        alert->performUnlockAction();
        const auto answer = response();
        EXPECT_EQ(answer ? std::optional<std::int32_t>(answer->code) : std::nullopt, c.answer);
        if (!answer) {
            // Nothing was answered, so the alert is still live and is cancelled; the answer this
            // produces is read and dropped before the next round.
            alert->cancel();
            response();
        } else {
            // Already answered, so it just has to leave the screen.
            alert->deactivate();
        }
        RunLoop::advance(1);
    }
}

TEST_F(KSUserNotificationCenterTests, ASenderThatWantsNoAnswerStillGetsItsAlert) {
    // The flags are the same plain ones with which an alert is cancelled when its sender goes.
    // Here the reply port is 0, and that alone must keep the alert up.
    send(Value{{kSysUserNotificationAlertHeaderKey, Value("Heads up")}}, kPlain, 0);
    const auto alert = onlyAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->replyPort(), 0u);
    EXPECT_EQ(controller->visibleAlertItem(), alert);
    // Nothing watches a reply port, so the sender's going does not cancel it.
    connection.reset();
    RunLoop::advance(1);
    EXPECT_EQ(onlyAlert(), alert);
    // With no port to answer to and the connection gone, a press still has to end the alert and
    // take it off the live list.
    press(*alert, "OK");
    EXPECT_TRUE(KSUserNotificationCenter::liveAlerts().empty());
}

TEST_F(KSUserNotificationCenterTests, ASoundFilesMediaItemTakesTheRequestsAttributesOneByOne) {
    // Not an audio file, but it exists under the system resources and so passes the check on
    // paths. The test looks at the attributes and plays nothing.
    const std::string sound = *ResourceDirectory::path() + "/Kestrine/en.lproj/Kestrine.strings";
    send(Value{{kSysUserNotificationSoundPathKey, Value(sound)},
               {KSUserNotificationSoundAudioPlayerItemAttributesDictionaryKey,
                Value{{"a-list", Value::array({1})}, {"volume", Value(0.5)}}}});
    const auto alert = onlyAlert();
    ASSERT_TRUE(alert);
    ASSERT_TRUE(alert->sound());
    ASSERT_TRUE(alert->sound()->avItem());
    // The list value is refused and logged, and the number beside it is still set: one bad
    // attribute does not lose the others.
    EXPECT_EQ(alert->sound()->avItem()->attributes(), (Value::Dictionary{{"volume", Value(0.5)}}));
    EXPECT_TRUE(logged("Unable to set attribute key 'a-list'"));
}

namespace {

// Serves as the bundle identifier of the simulated application, as the name its view controller is
// registered under and as the service named in the requests, so the three have to agree.
const std::string kContentService = "com.orvane.test.contentservice";

// Content served into an alert, which wants to be 200 by 80 points; the
// last one made keeps what it was given to show.
class ContentService final : public TKServiceViewController, public KSSUIRemoteAlertItemContentServiceInterface {
public:
    void getPreferredContentSizeWithReplyBlock(std::function<void(const Size& size)> reply) override {
        // Replies at once, within the call. hostedContent() expects this same size, so the two
        // have to be changed together.
        reply({200, 80});
    }
};

// The device with one content service, and an extension when `extension` names one.
void installContentServices(const std::string& service, const std::string& extension = {}) {
    DeviceProfile device;
    for (const auto& identifier : {service, extension}) {
        // Skipping empty names first also means that the comparison with the extension below
        // cannot match when no extension was asked for.
        if (identifier.empty())
            continue;
        ApplicationProfile profile;
        profile.bundleIdentifier = identifier;
        profile.infoDictionary = Value{{std::string(ApplicationProfile::kBundleIdentifierKey), identifier}};
        if (identifier == extension)
            profile.infoDictionary.set(std::string(TKApplicationExtension::kExtensionViewControllerKey),
                                       Value("ContentViewController"));
        profile.entitlements = Value::Dictionary();
        device.applications.push_back(profile);
    }
    SimulatedDevice::sharedInstance()->setProfile(std::move(device));
}

} // namespace

TEST_F(KSUserNotificationCenterTests, ARemoteServicesContentShowsInsideTheAlertAtItsSize) {
    installContentServices(kContentService);
    TKViewServiceRegistry::sharedInstance()->registerViewControllerClass(
        kContentService, "ContentViewController", [] { return std::make_shared<ContentService>(); });

    struct Case {
        const char* name;
        std::string className;
        bool hasContent;
    };
    const std::vector<Case> cases = {
        {"served", "ContentViewController", true},
        {"not served: shown without it", "Missing", false},
    };
    std::int32_t token = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        send(Value{{kSysUserNotificationTokenKey, Value(++token)},
                   {kSysUserNotificationAlertHeaderKey, Value("Pair")},
                   {KSUserNotificationRemoteServiceBundleIdentifierKey, Value(kContentService)},
                   {KSUserNotificationRemoteViewControllerClassNameKey, Value(test.className)}});
        const auto alert = onlyAlert();
        // The alert must show in both cases; a service that cannot supply the class costs it the
        // content and nothing more.
        ASSERT_TRUE(alert);
        const auto content = hostedContent(alert);
        EXPECT_EQ(content != nullptr, test.hasContent);
        if (content) {
            // The controller on screen has to hold the very object the alert handed out, not a
            // second one.
            EXPECT_EQ(alert->alertController()->contentViewController(), content);
        }
        alert->cancel();
        response();
        RunLoop::advance(1);
    }
}

// Shows how an extension is found by its identifier, what items it is handed and what the alert
// does when either goes wrong. Each request names the working remote service as well, so a case
// without content proves that a failed extension does not fall back to it.
TEST_F(KSUserNotificationCenterTests, AnExtensionsContentShowsInsideTheAlertWithTheItemsItWasGiven) {
    const std::string extension = "com.orvane.test.contentextension";
    installContentServices(kContentService, extension);
    std::shared_ptr<TKServiceViewController> served;
    TKViewServiceRegistry::sharedInstance()->registerViewControllerClass(extension, "ContentViewController", [&] {
        // Kept outside the factory so that the test can ask the controller on the service side
        // which items have reached it.
        served = std::make_shared<ContentService>();
        return served;
    });
    const Value items{{"thread", Value("pairing")}};
    struct Case {
        const char* name;
        std::string identifier;
        Value archivedItems;
        bool hasContent;
        Value itemsGiven;
        // Null where the case expects no particular log message.
        const char* log;
    };
    const std::vector<Case> cases = {
        {"with its items", extension, Value(PropertyList::write(items, PropertyList::Format::Binary).bytes), true,
         items, nullptr},
        {"items that cannot be read", extension, Value(Value::Bytes{'n', 'o', 'p', 'e'}), true, Value(),
         "Unable to decode the extension items"},
        {"no such extension", "com.orvane.test.missing", Value(), false, Value(),
         "Unable to find extension for identifier: \"com.orvane.test.missing\""},
        // An extension wins over the remote service, even one that is not an extension.
        {"a service that is no extension", kContentService, Value(), false, Value(),
         "Unable to find extension for identifier"},
    };
    std::int32_t token = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Cleared for every round, so that a case in which the factory does not run cannot look at
        // the controller of the round before.
        served.reset();
        Value message{{kSysUserNotificationTokenKey, Value(++token)},
                      {kSysUserNotificationAlertHeaderKey, Value("Pair")},
                      {KSUserNotificationExtensionIdentifierKey, Value(test.identifier)},
                      {KSUserNotificationRemoteServiceBundleIdentifierKey, Value(kContentService)},
                      {KSUserNotificationRemoteViewControllerClassNameKey, Value("ContentViewController")}};
        // A null value leaves the key out, as for a request that has no items to pass on.
        if (!test.archivedItems.isNull())
            message.set(KSUserNotificationExtensionItemsKey, test.archivedItems);
        send(message);
        const auto alert = onlyAlert();
        ASSERT_TRUE(alert);
        const auto content = hostedContent(alert);
        EXPECT_EQ(content != nullptr, test.hasContent);
        if (content) {
            // Content on the alert's side means that the factory must have run, and this is
            // checked before the items are read through the pointer.
            ASSERT_TRUE(served);
            EXPECT_EQ(served->_extensionInputItems(), test.itemsGiven);
        }
        if (test.log) {
            EXPECT_TRUE(logged(test.log));
        }
        alert->cancel();
        response();
        RunLoop::advance(1);
    }
}
