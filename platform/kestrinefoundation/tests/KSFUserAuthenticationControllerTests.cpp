/*
 * Runs passcode and fingerprint attempts through the shared authentication controller and checks
 * its answer, the authenticated state and the lock-out count. A passcode attempt is counted as
 * wrong and kept before it is judged, and a right passcode takes the count back; a blocked device
 * refuses without judging. The passcode itself is kept as a salted digest in a store file, read
 * when the controller is made. The tests therefore change files or fill the disk, restart by
 * resetting the singletons, and check that doubt keeps the device locked.
 */
#include "kestrinefoundation/KSFAuthenticationAssertion.h"
#include "kestrinefoundation/KSFAuthenticationRequest.h"
#include "kestrinefoundation/KSFLockOutController.h"
#include "kestrinefoundation/KSFSimulatedBiometricMatcher.h"
#include "kestrinefoundation/KSFUserAuthenticationController.h"
#include "kestrinefoundation/KSFUserAuthenticationControllerTestApi.h"

#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/FileManagerTestApi.h"
#include "foundation/PropertyList.h"
#include "foundation/SingletonRegistry.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Six digits, which the kind read back after a restart depends on.
constexpr std::string_view kPasscode = "482916";

// A device with a passcode, locked since it was set: the user has yet to prove who they are.
std::shared_ptr<KSFUserAuthenticationController> deviceWithPasscode() {
    const auto controller = KSFUserAuthenticationController::sharedInstance();
    // A device without a passcode counts as authenticated, so the passcode is set first and the
    // lock follows.
    controller->setPasscode(kPasscode);
    controller->setAuthenticated(false);
    return controller;
}

std::optional<bool> attemptPasscode(const std::string& passcode) {
    // Stays empty unless the callback runs, so a test can tell a refusal from no answer at all.
    // The callback writes to this local by reference and so has to run before the function
    // returns.
    std::optional<bool> result;
    KSFUserAuthenticationController::sharedInstance()->processAuthenticationRequest(
        KSFAuthenticationRequest::forPasscode(passcode, 0, [&](bool success) { result = success; }));
    return result;
}

// Judges the finger last presented to the simulated matcher; with none presented the attempt
// fails.
std::optional<bool> attemptTessel() {
    std::optional<bool> result;
    KSFUserAuthenticationController::sharedInstance()->processAuthenticationRequest(
        KSFAuthenticationRequest::forTesselWithSource(0, [&](bool success) { result = success; }));
    return result;
}

// Every wrong passcode up to the first block.
void failFreeAttempts() {
    // Five attempts, none of which blocks the device. A failed ASSERT leaves only this helper, and
    // the calling test goes on.
    for (int i = 0; i < KSFDeviceBlockTimer::kAttemptsBeforeFirstBlock; ++i) {
        ASSERT_EQ(attemptPasscode("000000"), false);
    }
}

} // namespace

TEST(KSFUserAuthenticationControllerTests, AttemptsSucceedOnlyWithTheirCredential) {
    struct Case {
        const char* name;
        std::function<std::optional<bool>()> attempt;
        bool succeeds;
        int failedAttempts;
    };
    // Only wrong passcodes raise the count; a fingerprint that fails leaves it at 0. The longer
    // tail shows that a passcode has to match as a whole and not just at its start.
    const std::vector<Case> cases = {
        {"empty passcode", [] { return attemptPasscode(""); }, false, 1},
        {"wrong passcode", [] { return attemptPasscode("123456"); }, false, 1},
        {"right passcode", [] { return attemptPasscode(std::string(kPasscode)); }, true, 0},
        {"right passcode with a longer tail", [] { return attemptPasscode(std::string(kPasscode) + "0"); }, false, 1},
        {"fingerprint without a finger", [] { return attemptTessel(); }, false, 0},
        {"fingerprint that does not match",
         [] {
             KSFSimulatedBiometricMatcher::sharedInstance()->presentFinger(false);
             return attemptTessel();
         },
         false, 0},
        {"fingerprint that matches",
         [] {
             KSFSimulatedBiometricMatcher::sharedInstance()->presentFinger(true);
             return attemptTessel();
         },
         true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A device that has stored nothing yet.
        SingletonRegistry::resetAll();
        // The singletons are gone already, so the controllers made next find an empty home instead
        // of the previous case's passcode and count.
        FileManager::removeItem(FileManager::libraryDirectory());
        const auto controller = deviceWithPasscode();
        EXPECT_EQ(c.attempt(), c.succeeds);
        EXPECT_EQ(controller->isAuthenticated(), c.succeeds);
        EXPECT_EQ(KSFLockOutController::sharedInstance()->failedAttemptCount(), c.failedAttempts);
    }
}

TEST(KSFUserAuthenticationControllerTests, AFingerIsJudgedForOneAttemptOnly) {
    deviceWithPasscode();
    KSFSimulatedBiometricMatcher::sharedInstance()->presentFinger(true);
    EXPECT_EQ(attemptTessel(), true);
    // Locks the device again, so that the second attempt cannot lean on the first unlock. The
    // finger was used up by the first attempt and has to be presented anew.
    KSFUserAuthenticationController::sharedInstance()->setAuthenticated(false);
    EXPECT_EQ(attemptTessel(), false);
}

TEST(KSFUserAuthenticationControllerTests, ThePasscodeIsNeverLoggedNorKept) {
    deviceWithPasscode();
    // The wrong attempt leaves a count in the state file, so that there is a file to search below.
    // What the user typed wrongly is often close to the right passcode, so it must not show up
    // either.
    attemptPasscode("777777");
    attemptPasscode(std::string(kPasscode));
    for (const std::string& message : TestEnvironment::logs().messages()) {
        EXPECT_EQ(message.find(kPasscode), std::string::npos) << message;
        EXPECT_EQ(message.find("777777"), std::string::npos) << message;
    }
    const auto kept = FileManager::readFile(KSFLockOutController::stateFilePath(), StoredFileKind::Other);
    ASSERT_TRUE(kept);
    EXPECT_EQ(std::string(kept->begin(), kept->end()).find("777777"), std::string::npos);
    // The request is only described and never processed, so it needs no callback.
    const auto request = KSFAuthenticationRequest::forPasscode("555555", 0, nullptr);
    EXPECT_EQ(request->description().find("555555"), std::string::npos);
}

TEST(KSFUserAuthenticationControllerTests, ABlockedDeviceRefusesEvenTheRightPasscode) {
    deviceWithPasscode();
    failFreeAttempts();
    // Five failures leave the device open; the sixth, on the next line, starts the first block of
    // 60 s.
    EXPECT_FALSE(KSFLockOutController::sharedInstance()->isBlocked());
    EXPECT_EQ(attemptPasscode("000000"), false);
    ASSERT_TRUE(KSFLockOutController::sharedInstance()->isBlocked());
    EXPECT_DOUBLE_EQ(KSFLockOutController::sharedInstance()->blockTimeRemaining(), 60.0);

    // During a block the right passcode neither opens the device nor clears the count, and a
    // matching finger does no better. The count stays at 6, so trying during a block does not
    // lengthen the next one.
    EXPECT_EQ(attemptPasscode(std::string(kPasscode)), false);
    KSFSimulatedBiometricMatcher::sharedInstance()->presentFinger(true);
    EXPECT_EQ(attemptTessel(), false);
    EXPECT_EQ(KSFLockOutController::sharedInstance()->failedAttemptCount(), 6) << "refusals are not attempts";

    // Exactly the block's length. The count is still 6 at this point, and only the right passcode
    // sets it back to 0.
    TestEnvironment::clock().advanceMediaTimeTo(TestEnvironment::clock().mediaTime() + 60.0);
    EXPECT_FALSE(KSFLockOutController::sharedInstance()->isBlocked());
    EXPECT_EQ(attemptPasscode(std::string(kPasscode)), true);
    EXPECT_EQ(KSFLockOutController::sharedInstance()->failedAttemptCount(), 0);
}

TEST(KSFUserAuthenticationControllerTests, RevocationWaitsForTheSustainingAssertion) {
    const auto controller = deviceWithPasscode();
    controller->setAuthenticated(true);
    // While this assertion holds, a request to revoke leaves the device authenticated.
    // Invalidating the last such assertion is what revokes.
    auto assertion = std::make_shared<KSFAuthenticationAssertion>("UI unlocked",
                                                                  KSFAuthenticationAssertion::SustainAuthentication,
                                                                  controller);
    controller->revokeAuthenticationIfNecessaryForPublicReason("Lock button");
    EXPECT_TRUE(controller->isAuthenticated());
    assertion->invalidate();
    EXPECT_EQ(controller->assertionCountOfType(0), 0);
    EXPECT_FALSE(controller->isAuthenticated()) << "the last sustaining assertion took authentication with it";
    // The log gives the assertion's own name as the reason, not the Lock button that asked
    // earlier.
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("Revoking authentication: UI unlocked"));

    controller->setPasscode("");
    controller->setAuthenticated(true);
    // The assertion has no name and ends with this statement, so it is the last one taken and
    // dropped at once. With a passcode set that would lock the device.
    KSFAuthenticationAssertion("UI unlocked", KSFAuthenticationAssertion::SustainAuthentication, controller);
    EXPECT_TRUE(controller->isAuthenticated()) << "without a passcode there is nothing to ask for";
}

namespace {

// What a restart leaves: the files of the home, and nothing of the process.
std::shared_ptr<KSFUserAuthenticationController> restart() {
    // One registry holds the singletons, so this starts the lock-out controller afresh too.
    // Pointers taken before still refer to the old controllers.
    SingletonRegistry::resetAll();
    return KSFUserAuthenticationController::sharedInstance();
}

// A missing store reads as empty bytes, so a comparison fails plainly instead of reaching into an
// empty optional.
FileManager::Bytes keptStore() {
    return FileManager::readFile(KSFUserAuthenticationController::storePath(), StoredFileKind::Other)
        .value_or(FileManager::Bytes{});
}

mode_t modeOf(const std::string& path) {
    struct stat status {};
    // Keeps the permission bits alone. A path that cannot be examined gives 0, which matches none
    // of the modes expected here.
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 0777 : 0;
}

} // namespace

TEST(KSFUserAuthenticationControllerTests, ThePasscodeIsKeptAcrossARestartAsASaltedDigestItsOwnerAloneReads) {
    ASSERT_TRUE(KSFUserAuthenticationController::sharedInstance()->setPasscode(kPasscode));
    const std::string path = KSFUserAuthenticationController::storePath();
    // Only the owner may read or write the store, and only the owner may enter its folder.
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(modeOf(FileManager::deletingLastPathComponent(path)), 0700u);
    const FileManager::Bytes kept = keptStore();
    // The search returns the end when it finds nothing, so equality means that the passcode's
    // characters appear nowhere in the file.
    EXPECT_EQ(std::search(kept.begin(), kept.end(), kPasscode.begin(), kPasscode.end()), kept.end())
        << "no passcode in the clear";

    auto controller = restart();
    EXPECT_TRUE(controller->hasPasscodeSet());
    EXPECT_FALSE(controller->isAuthenticated()) << "a device with a passcode starts locked";
    EXPECT_FALSE(controller->hasAuthenticatedAtLeastOnceSinceBoot());
    // The kind is kept beside the digest, so it is known before anyone has typed a passcode.
    EXPECT_EQ(controller->passcodeKind(), KSFPasscodeKind::SixDigits);
    EXPECT_EQ(attemptPasscode("123456"), false);
    EXPECT_EQ(attemptPasscode(std::string(kPasscode)), true);
    EXPECT_TRUE(controller->isAuthenticated());

    // Each setting salts anew: the same passcode is kept differently.
    ASSERT_TRUE(controller->setPasscode(kPasscode));
    // The passcode is the same and only the salt is new, yet the bytes differ, so two stores do
    // not show that they hold the same passcode.
    EXPECT_NE(keptStore(), kept);
    ASSERT_TRUE(controller->setPasscode("pass1"));
    EXPECT_EQ(restart()->passcodeKind(), KSFPasscodeKind::Alphanumeric);

    // An empty passcode takes the passcode away: the store is deleted, and the next start finds a
    // device with nothing to ask for, which counts as authenticated.
    ASSERT_TRUE(KSFUserAuthenticationController::sharedInstance()->setPasscode(""));
    EXPECT_FALSE(FileManager::fileExists(path));
    controller = restart();
    EXPECT_FALSE(controller->hasPasscodeSet());
    EXPECT_TRUE(controller->isAuthenticated());
}

// A kept passcode that cannot be used stays where it is and opens nothing:
// the device asks for a passcode no one can type, without counting the
// attempts, until its owner sets one again, which keeps the old store aside.
TEST(KSFUserAuthenticationControllerTests, AStoreThatCannotBeUsedIsKeptAndLetsNoPasscodeIn) {
    ASSERT_TRUE(KSFUserAuthenticationController::sharedInstance()->setPasscode(kPasscode));
    const std::string path = KSFUserAuthenticationController::storePath();
    const Value good = PropertyList::readFile(path, StoredFileKind::Other).value;
    ASSERT_TRUE(good.isDictionary());
    // Copies the good store and changes a single key, so a refusal can only come from that key.
    // The good store itself stays as it was for the next case.
    const auto changed = [&good](const std::string& key, Value value) {
        Value store = good;
        store.set(key, std::move(value));
        return PropertyList::write(store, PropertyList::Format::Binary).bytes;
    };
    struct Case {
        const char* name;
        FileManager::Bytes bytes;
        const char* problem;
    };
    // The first two are no usable store at all; the others are whole but for one value. Rounds are
    // bounded on both sides: 0 would leave the digest without work, and a thousand million would
    // hold up every attempt. The salt is there but as text instead of bytes, and a wrong salt,
    // digest or kind shares one message.
    const std::vector<Case> cases = {
        {"not a property list", {'n', 'o', 'p', 'e'}, "it is no property list"},
        {"no dictionary", PropertyList::write(Value::array({}), PropertyList::Format::Binary).bytes,
         "it holds no dictionary"},
        {"a later version", changed("Version", 2), "its version is not 1"},
        {"another digest", changed("Algorithm", "plain"), "its digest is not one of"},
        {"no rounds", changed("Rounds", 0), "its digest is not one of"},
        {"too many rounds", changed("Rounds", 1'000'000'000), "its digest is not one of"},
        {"a short digest", changed("Digest", Value(Value::Bytes(8, 0))), "wrong size"},
        {"no salt", changed("Salt", "salt"), "wrong size"},
        {"an unknown kind", changed("Kind", 9), "wrong size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also removes the copy that the previous case put aside, so the name ending in 1 is free
        // again for this one.
        FileManager::removeItem(FileManager::libraryDirectory());
        ASSERT_FALSE(FileManager::writeAtomically(path, c.bytes));
        TestEnvironment::logs().clear();
        const auto controller = restart();
        EXPECT_FALSE(TestEnvironment::logs().recordsContaining(c.problem).empty());
        // A damaged store still counts as a passcode being set. Reading it as none would start the
        // device unlocked.
        EXPECT_TRUE(controller->hasPasscodeSet());
        EXPECT_FALSE(controller->isAuthenticated());
        EXPECT_EQ(attemptPasscode(std::string(kPasscode)), false);
        EXPECT_EQ(KSFLockOutController::sharedInstance()->failedAttemptCount(), 0) << "the store's fault, not the user's";
        EXPECT_EQ(keptStore(), c.bytes) << "left as it was";

        // Setting a passcode is the way out: the damaged file moves aside with its bytes
        // untouched, and the new store works after a restart.
        ASSERT_TRUE(controller->setPasscode("1234"));
        EXPECT_EQ(FileManager::readFile(path + ".corrupt-1", StoredFileKind::Other), c.bytes) << "kept aside";
        EXPECT_TRUE(restart()->hasPasscodeSet());
        EXPECT_EQ(attemptPasscode("1234"), true);
    }

    // Something other than a file where the store goes is no store either.
    FileManager::removeItem(FileManager::libraryDirectory());
    // A folder now stands at the store's path. It too counts as a passcode that cannot be used,
    // not as a missing one.
    ASSERT_FALSE(FileManager::createDirectory(path));
    EXPECT_TRUE(restart()->hasPasscodeSet());
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("not a plain file").empty());
}

TEST(KSFUserAuthenticationControllerTests, APasscodeThatCannotBeKeptIsNotSet) {
    const auto controller = KSFUserAuthenticationController::sharedInstance();
    ASSERT_TRUE(controller->setPasscode(kPasscode));
    // A folder holding a file stands where the store would be renamed to.
    const std::string path = KSFUserAuthenticationController::storePath();
    ASSERT_FALSE(FileManager::removeItem(path));
    // The write makes the missing folder on its way, so the store's own path becomes a folder with
    // something in it.
    ASSERT_FALSE(FileManager::writeAtomically(FileManager::join(path, "in-the-way"), std::string("x")));
    EXPECT_FALSE(controller->setPasscode("1234"));
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("Could not keep the passcode").empty());
    controller->setAuthenticated(false);
    // The store file is gone by now, so both attempts are judged by what the controller holds in
    // memory. Had it taken over the new passcode before the write succeeded, 1234 would open the
    // device until the next restart.
    EXPECT_EQ(attemptPasscode("1234"), false);
    EXPECT_EQ(attemptPasscode(std::string(kPasscode)), true) << "the passcode is as it was";
}

// A wrong passcode is kept before it is judged, so that ending the process
// at any moment of an attempt buys no fresh one.
TEST(KSFUserAuthenticationControllerTests, AnAttemptIsCountedAsWrongBeforeItIsJudged) {
    deviceWithPasscode();
    // Does only the first half of an attempt, the counting, and the restart then cuts it off
    // before any verdict.
    ASSERT_TRUE(KSFLockOutController::sharedInstance()->noteAttemptWillBeJudged());
    restart();
    EXPECT_EQ(KSFLockOutController::sharedInstance()->failedAttemptCount(), 1)
        << "as if the process ended there";
    // This attempt is counted as the second and then found right, which clears the unfinished one
    // along with it.
    EXPECT_EQ(attemptPasscode(std::string(kPasscode)), true);
    restart();
    EXPECT_EQ(KSFLockOutController::sharedInstance()->failedAttemptCount(), 0)
        << "a right passcode takes it back";
}

// On a full disk the count is written over the last state kept: six wrong
// passcodes block the device, and a restart still refuses the right one
// until the block ends.
TEST(KSFUserAuthenticationControllerTests, OnAFullDiskTheBlockStandsAcrossARestart) {
    deviceWithPasscode();
    // This failure is noted while there is still room, so a state file exists that later counts
    // can be written over.
    ASSERT_EQ(attemptPasscode("000000"), false);
    // The disk counts as full for as long as this object lives, here until the test ends and so
    // across the restart as well.
    FileManagerTestApi::FullDisk full;
    // Starts at 1 because one failure is noted already: five more make six, the first count that
    // blocks.
    for (int i = 1; i < KSFDeviceBlockTimer::kAttemptsBeforeFirstBlock + 1; ++i) {
        ASSERT_EQ(attemptPasscode("000000"), false);
    }
    ASSERT_TRUE(KSFLockOutController::sharedInstance()->isBlocked());
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("written over the last one").empty());

    restart();
    const auto lockOut = KSFLockOutController::sharedInstance();
    EXPECT_EQ(lockOut->failedAttemptCount(), 6);
    EXPECT_TRUE(lockOut->isBlocked());
    EXPECT_EQ(attemptPasscode(std::string(kPasscode)), false);
    // The 60 s block runs out without the disk being freed. The right passcode still works, since
    // its attempt can be counted over the existing file.
    RunLoop::advance(60.0);
    EXPECT_FALSE(lockOut->isBlocked());
    EXPECT_EQ(attemptPasscode(std::string(kPasscode)), true) << "the block is over, the disk still full";
}

// Where not even that can be kept, no passcode is judged: the attempt is
// refused with the reason, the device counts as blocked until the state can
// be kept again, and a restart meanwhile lets no passcode in either.
TEST(KSFUserAuthenticationControllerTests, AttemptsThatCannotBeCountedAreRefused) {
    const auto controller = deviceWithPasscode();
    std::optional<FileManagerTestApi::FullDisk> full;
    // Held in an optional so that the test can free the disk halfway. No attempt came before, so
    // there is no kept state to write over, unlike in the test above.
    full.emplace();
    EXPECT_EQ(attemptPasscode(std::string(kPasscode)), false);
    const auto lockOut = KSFLockOutController::sharedInstance();
    EXPECT_TRUE(lockOut->isBlocked());
    ASSERT_TRUE(lockOut->attemptsUncountableReason());
    EXPECT_NE(lockOut->attemptsUncountableReason()->find("No space left on device"), std::string::npos);
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("passcode attempts cannot be counted").empty());
    EXPECT_FALSE(controller->isAuthenticated());
    // The refused attempt was never judged, so it is not held against the user.
    EXPECT_EQ(lockOut->failedAttemptCount(), 0);

    restart();
    EXPECT_EQ(attemptPasscode(std::string(kPasscode)), false) << "a restart buys no attempt";
    full.reset();
    // Freeing the disk does not lift the block by itself. The controller tries again at an
    // interval, and the block ends once that try has kept the state.
    EXPECT_TRUE(KSFLockOutController::sharedInstance()->isBlocked());
    RunLoop::advance(KSFLockOutController::kUncountableRetryInterval);
    EXPECT_FALSE(KSFLockOutController::sharedInstance()->isBlocked()) << "the state could be kept again";
    EXPECT_EQ(attemptPasscode(std::string(kPasscode)), true);
}

// Whatever lies in place of the kept passcode, nothing typed opens the device
// and nothing waits for it.
TEST(KSFUserAuthenticationControllerTests, ASpecialFileInPlaceOfTheStoreLetsNoPasscodeIn) {
    const std::string path = KSFUserAuthenticationController::storePath();
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* problem;
    };
    // Each would trap a plain read: a FIFO waits for a writer, /dev/zero has no end, and 2 GiB
    // would have to fit in memory. The store is therefore refused for what it is or for its size.
    const std::vector<Case> cases = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "it is a FIFO"},
        {"a link to /dev/zero", [&] { ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0); }, "symbolic link"},
        {"a file of 2 GiB",
         [&] {
             ASSERT_FALSE(FileManager::writeAtomically(path, std::string()));
             // Stretches the empty file to 2^31 bytes without writing them, so on file systems
             // with sparse files the case takes hardly any disk space.
             ASSERT_EQ(::truncate(path.c_str(), off_t{2} << 30), 0);
         },
         "more than the"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileManager::removeItem(FileManager::libraryDirectory());
        // Removing the library took the store's folder too, and mkfifo and symlink do not make
        // missing folders.
        ASSERT_FALSE(FileManager::createDirectory(FileManager::deletingLastPathComponent(path)));
        c.make();
        TestEnvironment::logs().clear();
        const auto controller = restart();
        EXPECT_FALSE(TestEnvironment::logs().recordsContaining(c.problem).empty());
        EXPECT_TRUE(controller->hasPasscodeSet());
        EXPECT_EQ(attemptPasscode(std::string(kPasscode)), false);
    }
}

// A digest kept by an older system, of fewer rounds, still verifies, and the
// next right passcode keeps it anew with the rounds a digest takes now.
TEST(KSFUserAuthenticationControllerTests, AnOlderDigestIsMadeAnewAtTheNextRightPasscode) {
    // Has to come before the passcode is set, since the digest takes the number of rounds in force
    // at that moment.
    KSFUserAuthenticationControllerTestApi::setDigestRounds(10'000);
    deviceWithPasscode();
    // Reads the file anew at each call, so it tells what is kept and not what the controller
    // remembers.
    const auto rounds = [] {
        return PropertyList::readFile(KSFUserAuthenticationController::storePath(), StoredFileKind::Other)
            .value["Rounds"]
            .integerValue();
    };
    ASSERT_EQ(rounds(), 10'000);
    KSFUserAuthenticationControllerTestApi::setDigestRounds(KSFUserAuthenticationController::kDigestRounds);
    // The new controller wants 600000 rounds but finds a digest of 10000, and has to verify with
    // the number kept beside it.
    restart();
    EXPECT_EQ(attemptPasscode("000000"), false);
    EXPECT_EQ(rounds(), 10'000) << "a wrong passcode changes nothing";
    // Only a right passcode can renew the digest: the passcode is not kept, so it is at hand only
    // while it is being typed.
    EXPECT_EQ(attemptPasscode(std::string(kPasscode)), true);
    EXPECT_EQ(rounds(), 600'000);
    // The new controller has nothing but the rewritten store to go by, so the two attempts below
    // are judged by the new digest.
    restart()->setAuthenticated(false);
    EXPECT_EQ(attemptPasscode("000000"), false);
    EXPECT_EQ(attemptPasscode(std::string(kPasscode)), true) << "the new digest verifies";

    // One that cannot be kept leaves the old one, which still verifies.
    KSFUserAuthenticationControllerTestApi::setDigestRounds(10'000);
    deviceWithPasscode();
    // Asking for more rounds than the 10000 just kept makes that digest due for renewal at the
    // next right passcode.
    KSFUserAuthenticationControllerTestApi::setDigestRounds(20'000);
    {
        // The attempt can still be counted, because earlier ones left a state file to write over.
        // The new digest finds no room, and that must not turn the right passcode away.
        FileManagerTestApi::FullDisk full;
        EXPECT_EQ(attemptPasscode(std::string(kPasscode)), true);
    }
    EXPECT_EQ(rounds(), 10'000);
    EXPECT_FALSE(
        TestEnvironment::logs().recordsContaining("digest of 10000 rounds is kept as it was").empty());
}

// A device started without a passcode: a passcode its owner sets on it while
// unlocked counts as their first proof since the start; the key store's plain
// setting, and the owner's setting on a locked device, do not.
TEST(KSFUserAuthenticationControllerTests, APasscodeItsOwnerSetsOnTheUnlockedDeviceCountsAsTheirFirstUnlock) {
    struct Case {
        const char* name;
        bool asItsOwner;
        bool locked;
        bool countsAsUnlocked;
    };
    // The owner's way of setting counts as an unlock only on a device that is unlocked already.
    // Otherwise setting a passcode on a locked device would pass for proof of knowing the old one.
    for (const Case& check : {Case{"plain setting", false, false, false}, Case{"owner, unlocked", true, false, true},
                              Case{"owner, locked", true, true, false}}) {
        auto controller = restart();
        ASSERT_FALSE(controller->hasPasscodeSet()) << check.name;
        if (check.locked) {
            // A device with a passcode starts locked, so setting one and restarting gives the
            // locked case.
            ASSERT_TRUE(controller->setPasscode("1357"));
            controller = restart();
        }
        ASSERT_TRUE(check.asItsOwner ? controller->setPasscodeAsItsOwner(kPasscode) : controller->setPasscode(kPasscode))
            << check.name;
        EXPECT_EQ(controller->hasAuthenticatedAtLeastOnceSinceBoot(), check.countsAsUnlocked) << check.name;
        // Takes the passcode away, so the next case's restart finds the device without one, as the
        // check at its start demands.
        ASSERT_TRUE(controller->setPasscode(""));
    }
}
