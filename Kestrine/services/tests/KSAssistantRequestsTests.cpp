/*
 * Sends the assistant and recognition requests as a made-up tester process and checks the reply
 * codes, the notifications that follow and the fate of the ports passed along. The first test
 * calls the path check directly on real files and links; the others boot a shell so that requests
 * travel through the services server. Two conditions guard the test input, an entitlement and an
 * internal install, and only after both does the content of the list matter.
 */
#include "ServicesTestSupport.h"

#include "assistant/KSAssistantController.h"
#include "assistant/KSVoiceControlController.h"
#include "services/KSAssistantRequests.h"
#include "testsupport/KSTestShell.h"

#include "kestrineservices/KSSReplyFrame.h"

#include "sillwork/SWAuditToken.h"
#include "sillwork/SWPlatform.h"
#include "sillwork/SWProcessTable.h"

#include "dispatch/RunLoop.h"
#include "dispatch/DeadNameSource.h"
#include "foundation/FileManager.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using E = KSSMessageEncoding;
using Bytes = std::vector<std::uint8_t>;

fs::path mediaFolder() { return fs::path(FileManager::homeDirectory()) / "Media"; }

// The parent folders are made first, since the stream would not create them and the file would
// silently be missing.
void makeFile(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "audio";
}

Bytes listData(const Value& list) { return PropertyList::write(list, PropertyList::Format::Binary).bytes; }

TEST(KSAssistantRequestsTests, RecognitionInputIsAFileUnderTheMediaFolderReachedThroughNoLink) {
    const fs::path media = mediaFolder();
    makeFile(media / "Recordings" / "hello.wav");
    const fs::path outside = fs::path(FileManager::homeDirectory()) / "Library" / "secret.db";
    makeFile(outside);
    // Both links lead to a file that exists, so those cases are refused for the way they are
    // reached and not because nothing is there.
    fs::create_symlink(outside, media / "link.wav");
    fs::create_directory_symlink(outside.parent_path(), media / "Linked");
    struct Case {
        std::string path;
        bool allowed;
    };
    // The one accepted path is spelled plainly from the root. The same file is refused with a "."
    // component or as a relative path, folders are refused even inside the media folder, and the
    // "\xff" name is not valid UTF-8.
    const std::vector<Case> cases{
        {(media / "Recordings" / "hello.wav").string(), true},
        {(media / "Recordings").string(), false},
        {media.string(), false},
        {(media / "absent.wav").string(), false},
        {outside.string(), false},
        {(media / "link.wav").string(), false},
        {(media / "Linked" / "secret.db").string(), false},
        {(media / "Recordings" / ".." / ".." / "Library" / "secret.db").string(), false},
        {(media / "Recordings" / "." / "hello.wav").string(), false},
        {"Media/Recordings/hello.wav", false},
        {(media / "\xff.wav").string(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KSIsMediaFileForRequest(c.path), c.allowed) << c.path;
    }
}

class KSAssistantRequestsShellTests : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(_shell.boot(KSTestShell::Options().firstTurnOnly()));
        RunLoop::runUntilIdle();
        // Listens for both notifications and records which one came with which user info, in order
        // of arrival, so a test can tell a dropped list from no notification at all.
        for (const auto name : {KSTestingConfigureNextVoiceRecognitionAudioInputPathsNotification,
                                KSTestingConfigureNextAssistantRecognitionStrings}) {
            _tokens.push_back(NotificationCenter::defaultCenter()->addObserverForName(
                std::string(name), nullptr, nullptr,
                [this, name](const Notification& notification) { _heard.emplace_back(name, notification.userInfo()); }));
        }
    }

    // The observers hold `this`, so they must go before the fixture does. The install flag sits on
    // a shared instance and would otherwise carry over into the next test.
    void TearDown() override {
        for (const auto& token : _tokens) {
            NotificationCenter::defaultCenter()->removeObserver(token);
        }
        SWPlatform::sharedInstance()->setInternalInstall(false);
    }

    // Adds a process holding exactly one entitlement and returns its token. The process must be in
    // the table before the token is asked for. Two testers in one test need different pids, hence
    // 7601 and 7602.
    static SWAuditToken::Words tester(const std::string& entitlement, pid_t pid = 7601) {
        SWProcessTable::Process process;
        process.bundleIdentifier = "com.example.tester";
        process.processName = "tester";
        process.entitlements = Value{{entitlement, Value(true)}};
        SWProcessTable::sharedInstance()->addProcessWithPID(pid, process);
        return SWAuditToken::tokenForPID(pid)->auditToken();
    }

    // Decodes with no expected values, so it suits requests that answer with a code alone.
    static std::int32_t code(const SWAuditToken::Words& token, std::string_view name,
                             const std::vector<KSSMessageValue>& arguments) {
        return KSSReplyFrame::decode(servicestest::serveRequest(token, name, arguments), {})->returnCode;
    }

    KSTestShell _shell;
    std::vector<std::shared_ptr<Object>> _tokens;
    std::vector<std::pair<std::string_view, Value>> _heard;
};

TEST_F(KSAssistantRequestsShellTests, TestInputComesOnlyFromAnEntitledTesterOnAnInternalInstallAndIsDroppedWhole) {
    const fs::path recording = mediaFolder() / "hello.wav";
    makeFile(recording);
    const Value paths = Value::array({Value(recording.string())});
    const Value strings = Value::array({Value("call home"), Value("louder")});
    const auto entitled = tester("com.orvane.kestrine.assistantTestInput");

    // The caller holds the right entitlement here, so the refusal comes from the install flag
    // alone; the next check turns this round.
    EXPECT_EQ(code(entitled, "_KSXXSetVoiceRecognitionAudioInputPaths", {listData(paths)}), KSSReturnRefused)
        << "no internal install";
    SWPlatform::sharedInstance()->setInternalInstall(true);
    EXPECT_EQ(code(tester("com.orvane.kestrine.unrelated", 7602), "_KSXXSetAssistantRecognitionStrings", {listData(strings)}),
              KSSReturnRefused);
    // A refused request must not post anything, not even a notification with an empty list.
    EXPECT_TRUE(_heard.empty());

    struct Case {
        std::string_view request;
        Bytes data;
        Value heard;
    };
    // Refusal depends on who asks, not on what is sent: bad content from an accepted tester is
    // answered with success, and the notification carries a null value. The lists mixing one good
    // and one bad entry show that the good part is not kept.
    const std::vector<Case> cases{
        {"_KSXXSetVoiceRecognitionAudioInputPaths", listData(paths), paths},
        {"_KSXXSetAssistantRecognitionStrings", listData(strings), strings},
        // One number among the strings drops the list whole.
        {"_KSXXSetAssistantRecognitionStrings", listData(Value::array({Value("call"), Value(3)})), Value()},
        {"_KSXXSetAssistantRecognitionStrings", Bytes{'n', 'o', 't'}, Value()},
        {"_KSXXSetVoiceRecognitionAudioInputPaths", Bytes{}, Value()},
        // A path outside the media folder drops the list whole.
        {"_KSXXSetVoiceRecognitionAudioInputPaths",
         listData(Value::array({Value(recording.string()), Value("/etc/passwd")})), Value()},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that a count of 1 means this request posted exactly once.
        _heard.clear();
        EXPECT_EQ(code(entitled, c.request, {c.data}), KSSReturnSuccess) << c.request;
        ASSERT_EQ(_heard.size(), 1U) << c.request;
        EXPECT_EQ(_heard[0].second, c.heard) << c.request;
    }
}

TEST_F(KSAssistantRequestsShellTests, TheAssistantIsNeitherBroughtUpNorTakenDownWhenItCannotBe) {
    const auto entitled = tester("com.orvane.kestrine.activateassistant");
    // Sends a deactivation with a new send right as its fence and returns the byte in the reply.
    // The fence is checked on each call, so it must be released whether or not the caller is
    // entitled.
    const auto deactivate = [&](const SWAuditToken::Words& token, double duration) {
        const std::uint32_t fence = SendRights::insert();
        const auto decoded = KSSReplyFrame::decode(
            servicestest::serveRequest(token, "_KSXXDeactivateAssistant",
                                       {duration, std::uint8_t(1), KSSMessagePort{fence}}),
            {E::UInt8});
        EXPECT_FALSE(SendRights::isValid(fence)) << "the fence is let go";
        return decoded ? std::optional(std::get<std::uint8_t>(decoded->values.at(0))) : std::nullopt;
    };
    // Fixes the starting point: with no assistant up, a 0 from both callers means nothing was
    // taken down.
    ASSERT_FALSE(KSAssistantController::isAssistantVisible());
    EXPECT_EQ(deactivate(entitled, 0.3), std::optional<std::uint8_t>(0));
    // The caller without the entitlement gets 0 as well, not an undecodable reply.
    EXPECT_EQ(deactivate(tester("com.orvane.kestrine.unrelated", 7602), 0.3), std::optional<std::uint8_t>(0));

    // The simulated device has no assistant: every activation is refused,
    // whatever its reason.
    for (const std::uint32_t reason : {0U, 1U, 7U}) {
        EXPECT_EQ(code(entitled, "_KSXXActivateAssistantWithContext", {reason, Bytes{}}), KSSReturnRefused) << reason;
    }
}

} // namespace
