/*
 * Runs the icon-state commands against a kestrine started anew for each fixture test. The state is
 * read as a property list, changed, written to a file in the test's home and handed back by path;
 * a later read shows whether it took effect. The order of icons is judged by where their
 * identifiers stand in the printed XML. Two tests pad a real state to an exact size to try how
 * much can be sent. Another speaks to the services port directly, which it may do once admitted
 * over the control socket.
 */
#include "ProgramRun.h"
#include "RunningKestrine.h"

#include "kestrineservices/KSSReplyFrame.h"
#include "kestrineservices/KSSRequestCatalogue.h"
#include "kestrineservices/KSSRequestFrame.h"
#include "kestrineservices/KSSServicePorts.h"
#include "kestrineservices/KSSServicesConnection.h"

#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"
#include "foundation/Value.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The fixture owns the running kestrine, whose destructor stops it, so no test sees the icons that
// another one moved.
class IconStateCommandTests : public ::testing::Test {
protected:
    void SetUp() override {
        kestrine = std::make_unique<RunningKestrine>(
            std::vector<std::string>{"--virtual-time", "--home", kestrineHome()});
        ASSERT_TRUE(kestrine->waitUntilReady());
        // On the virtual clock time is moved on by command, so the shell is given some here before
        // a test asks for its icons.
        ASSERT_EQ(control("advance 5").status, 0);
    }

    // Writes `contents` as XML in the test's home and answers the path, which the caller still has
    // to quote for the shell. writeFile answers an error or nothing, so a false result is the good
    // one.
    static std::string file(const std::string& name, const Value& contents) {
        const std::string path = FileManager::join(TestEnvironment::home(), name);
        EXPECT_FALSE(PropertyList::writeFile(contents, path, PropertyList::Format::XML));
        return path;
    }

    std::unique_ptr<RunningKestrine> kestrine;
};

// The tags are part of what is searched, so an identifier that merely begins or ends with `word`
// does not match. A word that is absent gives npos, which is larger than any real offset.
std::size_t positionOf(const std::string& text, const std::string& word) {
    return text.find("<string>" + word + "</string>");
}

} // namespace

TEST_F(IconStateCommandTests, TheIconStateIsReadAndSetThroughTheServicesPort) {
    const ProgramRun before = control("icon-state get");
    ASSERT_EQ(before.status, 0) << before.errors;
    const auto read = PropertyList::read(before.output);
    ASSERT_TRUE(read) << before.output;
    // The order before the change has to be known, or the reversed order at the end would prove
    // nothing.
    ASSERT_LT(positionOf(before.output, "com.orvane.mobilephone"), positionOf(before.output, "com.orvane.messages"));

    // The dock is the first list: its first two icons change places.
    Value::Array lists = read.value.arrayValue();
    ASSERT_FALSE(lists.empty());
    Value::Array dock = lists[0].arrayValue();
    ASSERT_GE(dock.size(), 2U);
    std::swap(dock[0], dock[1]);
    // `dock` is a copy of the first list, so the swap counts only once the copy is put back.
    lists[0] = Value(std::move(dock));
    const ProgramRun set = control("icon-state set " + quoted(file("swapped.plist", Value(std::move(lists)))));
    ASSERT_EQ(set.status, 0) << set.errors;

    const ProgramRun after = control("icon-state get");
    ASSERT_EQ(after.status, 0) << after.errors;
    EXPECT_LT(positionOf(after.output, "com.orvane.messages"), positionOf(after.output, "com.orvane.mobilephone"))
        << after.output;
}

TEST_F(IconStateCommandTests, AStateOfTheWrongShapeIsRefusedAndNothingChanges) {
    const ProgramRun before = control("icon-state get");
    ASSERT_EQ(before.status, 0) << before.errors;

    // A lone string is a valid property list, so the command can read the file and gets as far as
    // making the request; the refusal is the answer to that request.
    const ProgramRun refused = control("icon-state set " + quoted(file("wrong.plist", Value("not a state"))));
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.errors.find("refused _KSXXSetIconState with code 5"), std::string::npos) << refused.errors;

    // This file is written as raw bytes, since file() can only produce well-formed lists. Here the
    // command fails on reading, before there is a state to send.
    const std::string notAList = FileManager::join(TestEnvironment::home(), "garbage.plist");
    ASSERT_EQ(FileManager::writeAtomically(notAList, std::string("garbage")), std::nullopt);
    const ProgramRun unreadable = control("icon-state set " + quoted(notAList));
    EXPECT_EQ(unreadable.status, 1);
    EXPECT_NE(unreadable.errors.find("cannot read"), std::string::npos) << unreadable.errors;

    // The whole printed state is compared, so a change left by either attempt would show.
    EXPECT_EQ(control("icon-state get").output, before.output);
}

// `lists` with pages of made-up identifiers added after them, so that they
// come to exactly `size` bytes as a binary property list.
Value::Array paddedState(Value::Array lists, std::size_t size) {
    constexpr std::size_t kPerPage = 24;
    constexpr std::size_t kIdentifierLength = 1000;
    // Captures `lists` by reference, so each call measures the pages added up to then.
    const auto written = [&lists] { return PropertyList::write(Value(lists), PropertyList::Format::Binary).bytes.size(); };
    // Short of the size by a little, whatever each identifier costs beyond its characters.
    const std::size_t count = (size - written()) / (kIdentifierLength + 16);
    // `size` must not be below what `lists` already takes, as the subtraction is unsigned. With a
    // size of 1048576 and lists of 3000 bytes, count is 1045576 / 1016 = 1029: 42 full pages of
    // 24, and 21 identifiers on the page that also gets the last one.
    Value::Array page;
    for (std::size_t index = 0; index < count; ++index) {
        // The index keeps the identifiers distinct once they are filled up to 1000 characters.
        std::string identifier = "com.example.padding" + std::to_string(index) + ".";
        identifier.resize(kIdentifierLength, 'x');
        page.emplace_back(identifier);
        if (page.size() == kPerPage) {
            // std::exchange hands over the full page and leaves an empty one to fill, which a
            // plain move would not promise.
            lists.emplace_back(std::exchange(page, {}));
        }
    }
    // This identifier starts short and is the one that the loop below stretches. It has a page
    // even when the pages before it came out full.
    page.emplace_back("com.example.padding.last");
    lists.emplace_back(std::move(page));
    // The last identifier takes up what is left.
    for (std::size_t now = written(); now != size; now = written()) {
        Value::Array last = lists.back().arrayValue();
        std::string identifier = last.back().stringValue();
        // A longer string can also need more bytes for its length and for the offsets of the list,
        // so one step may miss and the size is measured again. The sum works downwards too: with
        // 500 characters, a size of 1000 and 1003 written, it gives 497.
        identifier.resize(identifier.size() + size - now, 'x');
        last.back() = Value(identifier);
        lists.back() = Value(std::move(last));
    }
    return lists;
}

TEST_F(IconStateCommandTests, AStateOfTheLargestSizeTheShellTakesIsDelivered) {
    const ProgramRun before = control("icon-state get");
    ASSERT_EQ(before.status, 0) << before.errors;
    // The 1048576 bytes are those of the binary form. The XML file that carries the state to the
    // command is larger, so its length on disk is not the one under test.
    const Value::Array state = paddedState(PropertyList::read(before.output).value.arrayValue(), 1024 * 1024);

    const ProgramRun set = control("icon-state set " + quoted(file("large.plist", Value(state))));
    EXPECT_EQ(set.status, 0) << set.errors;
    // This shows that the shell still answers after taking so large a state; what it answers is
    // not compared.
    EXPECT_EQ(control("icon-state get").status, 0);
}

TEST_F(IconStateCommandTests, ARequestThatCannotBeSentIsReportedAsSuch) {
    const ProgramRun before = control("icon-state get");
    ASSERT_EQ(before.status, 0) << before.errors;
    // Nine times the size that the test above delivers. "Message too long" is the system's text
    // for EMSGSIZE, so the failure comes from sending and not from a code in a reply.
    const Value::Array state = paddedState(PropertyList::read(before.output).value.arrayValue(), 9 * 1024 * 1024);

    const ProgramRun set = control("icon-state set " + quoted(file("huge.plist", Value(state))));
    EXPECT_EQ(set.status, 1);
    EXPECT_TRUE(set.errors.starts_with("kestrinectl: could not send the request: Message too long")) << set.errors;
    EXPECT_EQ(control("icon-state get").output, before.output);
}

// This test program admitted over the running kestrine's control socket, as
// kestrinectl is: the admission lasts while the connection stays open.
class AdmittedClient {
public:
    // The order matters: the admission is asked for and its answer read to the end before the
    // services port is opened, so the port is not tried ahead of the admission.
    AdmittedClient() {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = FileManager::join(kestrineHome(), "Run/kestrine.sock");
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        _control = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_EQ(::connect(_control, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        const std::string line = "services admit\n";
        // With MSG_NOSIGNAL a closed peer makes the check fail, where SIGPIPE would end the whole
        // test program.
        EXPECT_EQ(::send(_control, line.data(), line.size(), MSG_NOSIGNAL), static_cast<ssize_t>(line.size()));
        std::string reply;
        char byte;
        // Reading byte by byte stops right at the newline; the end of the connection or an error
        // ends the loop too, and the check below then fails on what came.
        while (!reply.ends_with('\n') && ::recv(_control, &byte, 1, 0) == 1) {
            reply += byte;
        }
        EXPECT_TRUE(reply.starts_with("ok admitted process ")) << reply;
        // The ports are under the kestrine's home.
        FileManager::setHomeDirectory(kestrineHome());
        _port = KSSServicesConnection::connectToPort(KSSServicesPortName);
        // The home directory is set for the whole program, so it goes back to the test's own as
        // soon as the port has been looked up.
        FileManager::setHomeDirectory(TestEnvironment::home());
        EXPECT_TRUE(_port);
    }
    ~AdmittedClient() { ::close(_control); }

    // The return code of the request `name`.
    std::int32_t request(std::string_view name, const std::vector<KSSMessageValue>& arguments,
                         const std::vector<KSSMessageEncoding>& expected = {}) {
        // Answers -1 for whatever keeps a return code from arriving: an unknown name, no port, a
        // failed send, no reply, or a reply that does not decode as `expected`. The arguments have
        // to fit the entry's layout.
        const KSSRequestCatalogue::Entry* entry = KSSRequestCatalogue::entryForName(name);
        if (!entry || !_port || !_port->send(*KSSRequestFrame::encode(entry->layout, arguments))) {
            return -1;
        }
        const std::optional<std::vector<std::uint8_t>> reply = _port->receive(true);
        const std::optional<KSSReplyFrame::Decoded> decoded = reply ? KSSReplyFrame::decode(*reply, expected) : std::nullopt;
        return decoded ? decoded->returnCode : -1;
    }

private:
    int _control = -1;
    std::shared_ptr<KSSServicesConnection> _port;
};

TEST_F(IconStateCommandTests, AnAdmittedProcessReachesTheIconStateAndNothingASystemClientMay) {
    AdmittedClient client;
    // This request must succeed first: it shows that the admission works, so the refusals below
    // are about the requests themselves.
    EXPECT_EQ(client.request("_KSXXGetIconState", {std::uint8_t(1)}, {KSSMessageEncoding::Data}), KSSReturnSuccess);
    struct Case {
        std::string_view name;
        std::vector<KSSMessageValue> arguments;
    };
    const std::vector<Case> systemClientsOnly = {
        {"_KSXXDisplayIdentifierForPID", {std::int32_t(50)}},
        {"_KSXXApplicationDisplayIdentifiers", {std::uint8_t(0), std::uint8_t(0)}},
        {"_KSXXFrontmostApplicationDisplayIdentifier", {}},
        {"_KSXXBundlePathForDisplayIdentifier", {std::string("com.orvane.mobilephone")}},
        {"_KSXXSetApplicationShowsProgress", {std::string("com.orvane.mobilephone"), std::int32_t(1)}},
        {"_KSXXSuspendFrontmostApp", {}},
        {"_KSXXReboot", {}},
        {"_KSXXShutDown", {}},
    };
    for (const Case& refused : systemClientsOnly) {
        EXPECT_EQ(client.request(refused.name, refused.arguments), KSSReturnRefused) << refused.name;
    }
    // The device is still up.
    const ProgramRun processes = control("dump processes");
    EXPECT_EQ(processes.status, 0) << processes.errors;
}

// No kestrine runs here. Status 2 stands for a wrong command line, where the tests above get 1 for
// a command that was understood but failed.
TEST(IconStateCommandUsageTests, BadCommandLinesAreExplained) {
    for (const char* arguments : {"icon-state", "icon-state get extra", "icon-state set", "icon-state put x"}) {
        SCOPED_TRACE(arguments);
        const ProgramRun run = runKestrinectl(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.errors.find("usage: kestrinectl"), std::string::npos) << run.errors;
    }
}
