/*
 * Judges attempts to unlock the device and keeps its passcode as a salted digest in memory and in
 * a property list on disk. Construction reads that list, and its outcome decides whether the
 * device starts locked. Requests then pass the lock-out controller, the digest comparison or the
 * biometric matcher, and a success ends in setAuthenticated, which tells file protection and posts
 * the notifications. A change of passcode reaches the disk before the fields in memory, so a
 * failed write leaves both as they were. Revocation goes the other way: assertions of type 0 and
 * the policy can hold it back before the state returns to locked.
 */
#include "kestrinefoundation/KSFUserAuthenticationController.h"

#include "kestrinefoundation/KSFAuthenticationPolicy.h"
#include "kestrinefoundation/KSFAuthenticationRequest.h"
#include "kestrinefoundation/KSFLockOutController.h"
#include "kestrinefoundation/KSFSimulatedBiometricMatcher.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/FileManager.h"
#include "foundation/FileProtection.h"
#include "foundation/Logger.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "foundation/SingletonRegistry.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// A stored count beyond this would hold the main thread for minutes at each attempt.
constexpr int kMostDigestIterations = 10'000'000;
// 32 bytes is the full output of SHA-256, so PBKDF2 has one block to compute; a longer digest
// would cost another full run of the rounds.
constexpr std::size_t kDigestLength = 32;
// The length of a new salt, and also the least that _loadStore accepts: raising it would make
// stores with shorter salts unusable.
constexpr std::size_t kSaltLength = 16;

// The store: a binary property list of one version.
constexpr std::int64_t kStoreVersion = 1;
// These names and the algorithm's text are the format on disk. Changing one makes _loadStore
// refuse the stores already written, unless it learns to read both.
constexpr std::string_view kVersionKey = "Version";
constexpr std::string_view kAlgorithmKey = "Algorithm";
constexpr std::string_view kRoundsKey = "Rounds";
constexpr std::string_view kSaltKey = "Salt";
constexpr std::string_view kDigestKey = "Digest";
constexpr std::string_view kKindKey = "Kind";
constexpr std::string_view kAlgorithm = "PBKDF2-HMAC-SHA256";

Logger& authenticationLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.KestrineFoundation", "Authentication");
    return logger;
}

// Answers an empty vector on failure. Callers must check for that, because an empty digest means
// "no passcode" elsewhere in this class.
std::vector<std::uint8_t> digestOf(std::string_view passcode, const std::vector<std::uint8_t>& salt, int rounds) {
    std::vector<std::uint8_t> digest(kDigestLength);
    if (PKCS5_PBKDF2_HMAC(passcode.data(), static_cast<int>(passcode.size()), salt.data(),
                          static_cast<int>(salt.size()), rounds, EVP_sha256(), static_cast<int>(digest.size()),
                          digest.data()) != 1) {
        return {};
    }
    return digest;
}

// A fresh salt and the digest of `passcode` with it; nothing, with why in
// `error`, when either cannot be made.
struct SaltedDigest {
    std::vector<std::uint8_t> salt;
    std::vector<std::uint8_t> digest;
};
std::optional<SaltedDigest> saltedDigestOf(std::string_view passcode, int rounds, std::string& error) {
    SaltedDigest made;
    made.salt.resize(kSaltLength);
    if (RAND_bytes(made.salt.data(), static_cast<int>(made.salt.size())) != 1) {
        error = "no random salt";
        return std::nullopt;
    }
    // The salt is new for each digest, so setting the same passcode twice gives two different
    // digests.
    made.digest = digestOf(passcode, made.salt, rounds);
    if (made.digest.empty()) {
        error = "it could not be digested";
        return std::nullopt;
    }
    return made;
}

KSFPasscodeKind kindOf(std::string_view passcode) {
    // The cast to unsigned char matters: isdigit is undefined for a negative char, which a byte of
    // a non-ASCII character can be.
    if (!std::ranges::all_of(passcode, [](unsigned char c) { return std::isdigit(c) != 0; })) {
        return KSFPasscodeKind::Alphanumeric;
    }
    // "1234" is FourDigits, "123456" SixDigits, "12345" Numeric, and "12a4" has already left as
    // Alphanumeric. Empty text would come out as Numeric, so setPasscode handles it before calling
    // here.
    return passcode.size() == 4   ? KSFPasscodeKind::FourDigits
           : passcode.size() == 6 ? KSFPasscodeKind::SixDigits
                                  : KSFPasscodeKind::Numeric;
}

// A whole number of the store within [lowest, highest].
std::optional<std::int64_t> integerFrom(const Value& value, std::int64_t lowest, std::int64_t highest) {
    // Both ends are included. Passing the same number as both, as the version check does, accepts
    // exactly that number.
    if (!value.isInteger() || value.isUnsignedInteger() || value.integerValue() < lowest ||
        value.integerValue() > highest) {
        return std::nullopt;
    }
    return value.integerValue();
}

// Writes the store, readable by its owner alone, in a folder of its owner's
// alone, so that no one else can even see when the passcode changes.
std::optional<std::string> writeStoreFile(const std::string& path, const std::vector<std::uint8_t>& salt,
                                          const std::vector<std::uint8_t>& digest, int rounds,
                                          KSFPasscodeKind kind) {
    Value store = Value::Dictionary();
    store.set(std::string(kVersionKey), kStoreVersion);
    store.set(std::string(kAlgorithmKey), std::string(kAlgorithm));
    // The rounds go with the digest because it can be checked only with the count that made it,
    // even after the count for new digests has changed.
    store.set(std::string(kRoundsKey), rounds);
    store.set(std::string(kSaltKey), Value(Value::Bytes(salt)));
    store.set(std::string(kDigestKey), Value(Value::Bytes(digest)));
    store.set(std::string(kKindKey), static_cast<std::int64_t>(kind));
    PropertyList::WriteResult written = PropertyList::write(store, PropertyList::Format::Binary);
    if (!written) {
        return written.error->message;
    }
    const std::string folder = FileManager::deletingLastPathComponent(path);
    if (const std::optional<std::string> error = FileManager::createDirectory(folder)) {
        return error;
    }
    // The folder may have existed before with wider permissions, so its mode is set at each write.
    // This comes before the file is written: if it fails, the previous store is untouched.
    if (::chmod(folder.c_str(), 0700) != 0) {
        return "cannot narrow " + folder + " to its owner: " + std::strerror(errno);
    }
    // The file is replaced as a whole, so an interrupted write does not leave a store with a new
    // salt beside an old digest, which no passcode would match.
    const std::optional<std::string> error = FileManager::writeAtomically(
        path, written.bytes, FileManager::Sync::BeforeRename, FileManager::Readers::OwnerOnly);
    // Runs whether or not the write succeeded. OPENSSL_cleanse is used because a plain fill of a
    // buffer about to be freed may be optimised away.
    OPENSSL_cleanse(written.bytes.data(), written.bytes.size());
    return error;
}

} // namespace

// The fields start as for a device without a passcode, authenticated; _loadStore locks it when it
// finds a store, usable or not.
KSFUserAuthenticationController::KSFUserAuthenticationController() {
    _loadStore();
}

std::string KSFUserAuthenticationController::storePath() {
    return FileManager::join(FileManager::join(FileManager::libraryDirectory(), "KeyStore"), "Passcode.plist");
}

void KSFUserAuthenticationController::_loadStore() {
    const std::string path = storePath();
    const FileManager::ReadResult file = FileManager::readStoredFile(path, StoredFileKind::KeyStore);
    // No file means no passcode, which is a normal start and not a fault: the defaults stand and
    // the device is authenticated.
    if (file.problem == FileManager::ReadProblem::Missing) {
        return;
    }
    // Every problem other than a missing file ends here and locks the device. Treating a damaged
    // store as absent would unlock it, since a device without a passcode counts as authenticated.
    const auto refuse = [this, &path](const std::string& problem) {
        _storeUnreadable = true;
        _authenticated = false;
        FileProtection::noteUnlockedSinceBoot(false);
        authenticationLog().fault("The kept passcode at %{public}@ cannot be used (%{public}@): it is left there, "
                                  "and no passcode can be checked until one is set again",
                                  path, problem);
    };
    if (!file) {
        refuse(file.reason);
        return;
    }
    const PropertyList::ReadResult read = PropertyList::read(*file.bytes);
    const Value& store = read.value;
    if (!read || !store.isDictionary()) {
        refuse(read ? "it holds no dictionary" : "it is no property list: " + read.error->message);
        return;
    }
    const std::optional<std::int64_t> version = integerFrom(store[kVersionKey], kStoreVersion, kStoreVersion);
    const Value& algorithm = store[kAlgorithmKey];
    // The upper bound also makes the later narrowing to int lossless.
    const std::optional<std::int64_t> rounds = integerFrom(store[kRoundsKey], 1, kMostDigestIterations);
    const Value& salt = store[kSaltKey];
    const Value& digest = store[kDigestKey];
    const std::optional<std::int64_t> kind =
        integerFrom(store[kKindKey], static_cast<std::int64_t>(KSFPasscodeKind::FourDigits),
                    static_cast<std::int64_t>(KSFPasscodeKind::Alphanumeric));
    if (!version) {
        refuse("its version is not " + std::to_string(kStoreVersion));
        return;
    }
    if (!algorithm.isString() || algorithm.stringValue() != kAlgorithm || !rounds) {
        refuse("its digest is not one of " + std::string(kAlgorithm) + " of 1 to " +
               std::to_string(kMostDigestIterations) + " rounds");
        return;
    }
    // A longer salt is accepted, since it is passed to PBKDF2 with its own size. The digest must
    // be exactly 32 bytes, because _passcodeMatches compares it with one of that length.
    if (!salt.isData() || salt.dataValue().size() < kSaltLength || !digest.isData() ||
        digest.dataValue().size() != kDigestLength || !kind) {
        refuse("its salt, digest or kind is missing or of the wrong size");
        return;
    }
    // The fields are filled only after all checks have passed, so a refused store leaves no
    // half-read passcode behind.
    _salt = salt.dataValue();
    _passcodeDigest = digest.dataValue();
    _digestRounds = static_cast<int>(*rounds);
    _passcodeKind = static_cast<KSFPasscodeKind>(*kind);
    // A device with a passcode starts locked, and has not been unlocked since it started.
    _authenticated = false;
    FileProtection::noteUnlockedSinceBoot(false);
    authenticationLog().log("The kept passcode is read");
}

std::shared_ptr<KSFUserAuthenticationController> KSFUserAuthenticationController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    // The first call constructs the controller and so reads the store from disk.
    return SharedInstance<KSFUserAuthenticationController>::get(
        [] { return std::make_shared<KSFUserAuthenticationController>(); });
}

std::shared_ptr<KSFUserAuthenticationController> KSFUserAuthenticationController::sharedInstanceIfExists() {
    // Passes no maker, so asking here does not construct the controller or read the store.
    return SharedInstance<KSFUserAuthenticationController>::ifExists();
}

void KSFUserAuthenticationController::setExtendedKeybagLocked(bool locked) {
    KS_ASSERT_MAIN_THREAD();
    if (_extendedKeybagLocked == locked) {
        return;
    }
    _extendedKeybagLocked = locked;
    _privateObservers.notify(&KSFPrivateAuthenticationObserver::extendedKeybagLockStateChanged, locked);
}

void KSFUserAuthenticationController::setAuthenticated(bool authenticated) {
    KS_ASSERT_MAIN_THREAD();
    // Must be worked out before the next line sets the flag, or it would always be false.
    const bool firstTime = authenticated && !_authenticatedSinceBoot;
    _authenticatedSinceBoot = _authenticatedSinceBoot || authenticated;
    if (_authenticated != authenticated) {
        // Changed before the post, so an observer that asks isAuthenticated finds the new state.
        // As this runs only on a change, the state before is the opposite: locking posts false as
        // the new state's value and true under the key.
        _authenticated = authenticated;
        authenticationLog().log("Authenticated: %d", authenticated);
        NotificationCenter::defaultCenter()->post(
            std::string(KSFUserAuthenticationStateDidChangeNotification), nullptr,
            Value(Value::Dictionary{
                {std::string(KSFUserAuthenticationStateWasAuthenticatedKey), Value(!authenticated)}}));
    }
    // Told even when the state did not change, and before the first-time notification, so its
    // observers find file protection up to date.
    FileProtection::noteUnlockedSinceBoot(hasAuthenticatedAtLeastOnceSinceBoot());
    if (firstTime) {
        NotificationCenter::defaultCenter()->post(std::string(KSFUserAuthenticatedForFirstTimeNotification),
                                                  sharedFromThis<KSFUserAuthenticationController>());
    }
}

// One count for the whole process, handed out by reference so that the test class can change it.
// Digests already made keep their own count in _digestRounds.
int& KSFUserAuthenticationController::_newDigestRounds() {
    static int rounds = kDigestRounds;
    return rounds;
}

// Makes the digest, writes it, and only then takes it into memory. The lock state is left alone
// unless the passcode is removed, so a locked device stays locked with its new passcode.
bool KSFUserAuthenticationController::setPasscode(std::string_view passcode) {
    KS_ASSERT_MAIN_THREAD();
    SaltedDigest made;
    const int rounds = _newDigestRounds();
    const KSFPasscodeKind kind = passcode.empty() ? KSFPasscodeKind::FourDigits : kindOf(passcode);
    if (!passcode.empty()) {
        std::string problem;
        std::optional<SaltedDigest> digested = saltedDigestOf(passcode, rounds, problem);
        if (!digested) {
            authenticationLog().error("The passcode is not set: %{public}@", problem);
            return false;
        }
        made = std::move(*digested);
    }
    // For an empty passcode the digest is empty too, which _writeStore takes as the order to
    // remove the file.
    if (const std::optional<std::string> error = _writeStore(made.salt, made.digest, rounds, kind)) {
        OPENSSL_cleanse(made.digest.data(), made.digest.size());
        authenticationLog().error("Could not keep the passcode (%{public}@); it is as it was", *error);
        return false;
    }
    _takeDigest(std::move(made.salt), std::move(made.digest), rounds);
    _passcodeKind = kind;
    // Cleared only after the write, because _writeStore reads this flag to decide whether the old
    // file must be kept aside.
    _storeUnreadable = false;
    if (passcode.empty()) {
        authenticationLog().log("Passcode removed");
        setAuthenticated(true);
        return true;
    }
    // Setting a first passcode can turn this answer from true to false: without a passcode it is
    // always true, with one it depends on a real unlock since the start.
    FileProtection::noteUnlockedSinceBoot(hasAuthenticatedAtLeastOnceSinceBoot());
    authenticationLog().log("Passcode set");
    return true;
}

void KSFUserAuthenticationController::_takeDigest(std::vector<std::uint8_t> salt,
                                                  std::vector<std::uint8_t> digest, int rounds) {
    // Wiped before the assignment, which may free the old buffer with the digest still in it.
    OPENSSL_cleanse(_passcodeDigest.data(), _passcodeDigest.size());
    _passcodeDigest = std::move(digest);
    _salt = std::move(salt);
    _digestRounds = rounds;
}

// Called while the passcode is still in the request, since a digest cannot be given more rounds
// without it. The kind is reused because the passcode is the same.
void KSFUserAuthenticationController::_strengthenDigest(std::string_view passcode) {
    const int rounds = _newDigestRounds();
    std::string problem;
    std::optional<SaltedDigest> made = saltedDigestOf(passcode, rounds, problem);
    const std::optional<std::string> error =
        made ? _writeStore(made->salt, made->digest, rounds, _passcodeKind)
             : std::optional<std::string>(problem);
    // A failure here does not spoil the unlock. _digestRounds keeps its lower value, so the next
    // right passcode tries again.
    if (error) {
        if (made) {
            OPENSSL_cleanse(made->digest.data(), made->digest.size());
        }
        authenticationLog().error("The kept passcode's digest of %d rounds is kept as it was: %{public}@",
                                  _digestRounds, *error);
        return;
    }
    authenticationLog().log("The kept passcode's digest of %d rounds is made anew with %d", _digestRounds,
                            rounds);
    _takeDigest(std::move(made->salt), std::move(made->digest), rounds);
}

bool KSFUserAuthenticationController::setPasscodeAsItsOwner(std::string_view passcode) {
    // Read before the change, so that only a device already unlocked is marked as unlocked by its
    // owner.
    const bool unlocked = isAuthenticated();
    if (!setPasscode(passcode)) {
        return false;
    }
    if (unlocked) {
        setAuthenticated(true);
    }
    return true;
}

std::optional<std::string>
KSFUserAuthenticationController::_writeStore(const std::vector<std::uint8_t>& salt,
                                             const std::vector<std::uint8_t>& digest, int rounds,
                                             KSFPasscodeKind kind) {
    const std::string path = storePath();
    std::optional<std::string> keptAside;
    // Only a store that could not be read is moved aside; a readable one is simply replaced or
    // removed.
    if (_storeUnreadable && FileManager::fileExists(path)) {
        keptAside = FileManager::moveAside(path);
        if (!keptAside) {
            return "the store that could not be read cannot be kept aside";
        }
    }
    const std::optional<std::string> error =
        digest.empty() ? FileManager::removeItem(path) : writeStoreFile(path, salt, digest, rounds, kind);
    if (keptAside && error) {
        // Back where it was: without it the next start would find no passcode at all.
        FileManager::moveItem(*keptAside, path);
    } else if (keptAside) {
        authenticationLog().log("The kept passcode that could not be read is kept aside at %{public}@", *keptAside);
    }
    return error;
}

bool KSFUserAuthenticationController::_passcodeMatches(const std::string& passcode) const {
    // An empty digest covers both no passcode and an unreadable store, so neither can be matched
    // by anything typed.
    if (passcode.empty() || _passcodeDigest.empty()) {
        return false;
    }
    const std::vector<std::uint8_t> digest = digestOf(passcode, _salt, _digestRounds);
    // The size check turns a failed digest, which is empty, into a mismatch. CRYPTO_memcmp takes
    // the same time wherever the bytes differ, so timing does not tell how much was right.
    return digest.size() == _passcodeDigest.size() &&
           CRYPTO_memcmp(digest.data(), _passcodeDigest.data(), digest.size()) == 0;
}

void KSFUserAuthenticationController::processAuthenticationRequest(
    const std::shared_ptr<KSFAuthenticationRequest>& request) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(request);
    // The refusals come first, from the cheapest: blocked, unreadable store, uncountable attempt.
    // Each path wipes a typed passcode and finishes the request exactly once.
    const auto lockOut = KSFLockOutController::sharedInstance();
    if (lockOut->isBlocked()) {
        request->wipePasscode();
        authenticationLog().log("Refused %{public}@: the device is blocked", request);
        request->finish(false);
        return;
    }
    bool success = false;
    if (request->type() == KSFAuthenticationRequest::Type::Passcode && _storeUnreadable) {
        // The passcode typed is not wrong: the store cannot tell, so the attempt does not count.
        request->wipePasscode();
        authenticationLog().error("Refused %{public}@: the kept passcode cannot be read", request);
        request->finish(false);
        return;
    }
    if (request->type() == KSFAuthenticationRequest::Type::Passcode) {
        // A wrong passcode is kept before the judgement, so that it counts
        // whatever becomes of the process; a passcode whose failure could not
        // be kept is not judged at all.
        if (!lockOut->noteAttemptWillBeJudged()) {
            request->wipePasscode();
            authenticationLog().error("Refused %{public}@: passcode attempts cannot be counted (%{public}@)",
                                      request, lockOut->attemptsUncountableReason().value_or(""));
            request->finish(false);
            return;
        }
        success = _passcodeMatches(request->passcode());
        if (success && _policy) _policy->cachePasscode(request->passcode());
        // A store of 100,000 rounds is remade with 600,000; one of 1,000,000 is left alone. This
        // and the policy's call need the passcode, so both must stay above the wipe.
        if (success && _digestRounds < _newDigestRounds()) {
            _strengthenDigest(request->passcode());
        }
        request->wipePasscode();
        // Each attempt announced by noteAttemptWillBeJudged is followed by exactly one of these
        // two calls.
        if (success) {
            lockOut->noteSuccessfulAttempt();
        } else {
            lockOut->noteFailedAttempt();
        }
    } else {
        const auto matcher = KSFSimulatedBiometricMatcher::sharedInstanceIfExists();
        // No matcher, or a matcher without a result, counts as a failure. This branch does not
        // touch the lock-out's count.
        success = matcher && matcher->takeMatchResult().value_or(false);
    }
    authenticationLog().log("%{public}@ %{public}@", request, success ? "succeeded" : "failed");
    // Comes before finish, so the request's handler already finds the device unlocked. A failure
    // changes nothing here: an unlocked device stays unlocked.
    if (success) {
        setAuthenticated(true);
    }
    request->finish(success);
}

void KSFUserAuthenticationController::revokeAuthenticationIfNecessaryForPublicReason(std::string_view reason) {
    KS_ASSERT_MAIN_THREAD();
    if (assertionCountOfType(0) == 0) {
        revokeAuthenticationImmediatelyForPublicReason(reason);
    }
}

void KSFUserAuthenticationController::revokeAuthenticationImmediatelyForPublicReason(std::string_view reason) {
    KS_ASSERT_MAIN_THREAD();
    if (!hasPasscodeSet() || !_authenticated) {
        return;
    }
    // Nothing is kept for later when the policy refuses; the caller must ask again.
    if (_policy && !_policy->allowAuthenticationRevocation()) {
        authenticationLog().log("Not revoking authentication (%{public}@): the policy does not allow it yet",
                                std::string(reason));
        return;
    }
    authenticationLog().log("Revoking authentication: %{public}@", std::string(reason));
    // Set before the state changes, so observers of the notification read the date of this lock
    // and not the one before.
    _lastRevokedAuthenticationDate = Date::now();
    setAuthenticated(false);
}

int KSFUserAuthenticationController::assertionCountOfType(std::int32_t type) const {
    // Types other than 0 and 1 are not counted; the check also keeps the index inside the array of
    // two.
    return type == 0 || type == 1 ? _assertionCounts[type] : 0;
}

void KSFUserAuthenticationController::_assertionBegan(std::int32_t type) {
    if (type == 0 || type == 1) {
        ++_assertionCounts[type];
    }
}

void KSFUserAuthenticationController::_assertionEnded(std::int32_t type, std::string_view identifier) {
    // An end without a beginning is ignored, so the count cannot fall below zero.
    if ((type == 0 || type == 1) && _assertionCounts[type] > 0) {
        --_assertionCounts[type];
        // With two assertions of type 0, the first end takes the count from 2 to 1 and nothing
        // happens; the second takes it to 0 and asks for revocation, with the identifier as the
        // logged reason. Type 1 does not revoke.
        if (type == 0 && _assertionCounts[type] == 0) {
            revokeAuthenticationIfNecessaryForPublicReason(identifier);
        }
    }
}
