#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"
#include "foundation/ObserverList.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class KSFAuthenticationPolicy;
class KSFAuthenticationRequest;

// Posted (no object) whenever `isAuthenticated` changes; its user info holds,
// under KSFUserAuthenticationStateWasAuthenticatedKey, the state before.
inline constexpr std::string_view KSFUserAuthenticationStateDidChangeNotification =
    "KSFUserAuthenticationStateDidChangeNotification";
// Posted in process (object: the controller) when the user proved who they
// are for the first time since boot.
inline constexpr std::string_view KSFUserAuthenticatedForFirstTimeNotification =
    "KSFUserAuthenticatedForFirstTimeNotification";
inline constexpr std::string_view KSFUserAuthenticationStateWasAuthenticatedKey =
    "KSFUserAuthenticationStateWasAuthenticatedKey";

// What kind of passcode the device has, which says what keypad asks for it:
// four or six digits, digits of another count, or other characters.
enum class KSFPasscodeKind : long { FourDigits = 0, SixDigits = 1, Numeric = 2, Alphanumeric = 3 };

// Whether the user has proved who they are since the device last locked, and
// the judge of every attempt to prove it. The device's passcode is held only
// as a salted, stretched digest (PBKDF2-HMAC-SHA256), never in the clear and
// never logged; a fingerprint attempt succeeds only on a match of the
// device's biometric matcher. Every passcode attempt is kept by the
// lock-out controller as a failure before it is judged (an attempt it cannot
// keep is refused unjudged), and every failed one (an empty passcode
// included) is counted before the attempt's handler hears of it; a blocked
// device refuses every attempt. The digest takes kDigestRounds rounds; one
// kept with fewer (an older store) still verifies, and is made anew with
// them at the next right passcode.
//
// The digest, its salt and the passcode's kind are kept in the home folder
// (storePath(), readable by its owner alone, replaced atomically), so the
// device asks for the same passcode after a restart: the controller reads
// them when it is made, and a device that has a passcode then starts locked.
// A store that cannot be read or makes no sense is left where it is and
// reported: the device counts as having a passcode that nothing typed can
// match (no attempt then counts toward the lock-out) until its owner sets
// one again, which first keeps the old store aside.
// A registry singleton; main thread only.
// Told when the key bag's extended lock state changes: the data protection
// locks its keys again on its own, even while the UI is unlocked.
class KSFPrivateAuthenticationObserver {
public:
    virtual ~KSFPrivateAuthenticationObserver() = default;
    virtual void extendedKeybagLockStateChanged(bool locked) = 0;
};

class KSFUserAuthenticationController final : public Object {
public:
    // Rounds of PBKDF2-HMAC-SHA256 for a digest made now, as current guidance asks.
    static constexpr int kDigestRounds = 600'000;

    static std::shared_ptr<KSFUserAuthenticationController> sharedInstance();
    static std::shared_ptr<KSFUserAuthenticationController> sharedInstanceIfExists();

    // Reads the kept passcode.
    KSFUserAuthenticationController();

    // A device without a passcode has nothing to prove: it starts, and stays,
    // authenticated until a passcode is set and the device locks.
    bool isAuthenticated() const { return _authenticated; }
    // The key bag's state: the shell clears it when the device must ask again
    // (a lock, a restart into the lock screen); tests set it.
    void setAuthenticated(bool authenticated);
    // Whether the user has proved who they are once since the device started
    // (always, without a passcode).
    bool hasAuthenticatedAtLeastOnceSinceBoot() const { return _authenticatedSinceBoot || !hasPasscodeSet(); }
    bool hasPasscodeSet() const { return !_passcodeDigest.empty() || _storeUnreadable; }
    // The kind of the passcode set; four digits when there is none.
    KSFPasscodeKind passcodeKind() const { return _passcodeKind; }
    // The simulated device's passcode, as its owner chooses it; empty removes
    // it, which leaves the device authenticated. Answers NO, with a log line,
    // when it could not be kept: the passcode is then as it was.
    bool setPasscode(std::string_view passcode);
    // A new passcode set by its owner (the profiles' passcode change, the
    // device's control channel): on an unlocked device that proves who they
    // are as typing it would, so a device that started without a passcode
    // does not wait for the new one to be typed before its first unlock counts.
    bool setPasscodeAsItsOwner(std::string_view passcode);
    // Where the passcode is kept: "<home>/Library/KeyStore/Passcode.plist".
    static std::string storePath();

    // The user is typing a passcode (began), or cleared what was typed (cancelled).
    void notePasscodeEntryBegan() { _passcodeEntryInProgress = true; }
    void notePasscodeEntryCancelled() { _passcodeEntryInProgress = false; }
    bool isPasscodeEntryInProgress() const { return _passcodeEntryInProgress; }

    // Judges the request and calls its handler once, at once.
    void processAuthenticationRequest(const std::shared_ptr<KSFAuthenticationRequest>& request);
    // Asks for authentication again (when a passcode is set and no assertion
    // of type 0 keeps it); the reason is logged. The end of the last type-0
    // assertion (the UI locking) asks again too.
    void revokeAuthenticationIfNecessaryForPublicReason(std::string_view reason);
    // Asks for authentication again now, whatever assertion keeps it, when a
    // passcode is set; the reason is logged.
    void revokeAuthenticationImmediatelyForPublicReason(std::string_view reason);
    // When authentication was last asked for again (the device last locked);
    // none since start.
    const std::optional<Date>& lastRevokedAuthenticationDate() const { return _lastRevokedAuthenticationDate; }

    // The system's answers: whether a revocation may happen yet, and where a
    // passcode just proved is offered (none until the system sets one).
    const std::shared_ptr<KSFAuthenticationPolicy>& policy() const { return _policy; }
    void setPolicy(std::shared_ptr<KSFAuthenticationPolicy> policy) { _policy = std::move(policy); }

    // Held weakly.
    void addPrivateAuthenticationObserver(const std::shared_ptr<KSFPrivateAuthenticationObserver>& observer) {
        _privateObservers.add(observer);
    }
    void removePrivateAuthenticationObserver(const KSFPrivateAuthenticationObserver* observer) {
        _privateObservers.remove(observer);
    }
    bool isExtendedKeybagLocked() const { return _extendedKeybagLocked; }
    // Simulation: the key bag locks (YES) or unlocks on its own; the private
    // observers hear of each change.
    void setExtendedKeybagLocked(bool locked);

    // Live assertions of each type (KSFAuthenticationAssertion keeps them).
    int assertionCountOfType(std::int32_t type) const;
    void _assertionBegan(std::int32_t type);
    void _assertionEnded(std::int32_t type, std::string_view identifier);

private:
    void _loadStore();
    // Writes the digest, salt and kind given, or removes the store for none;
    // a store that could not be read is kept aside first. Answers an error text.
    std::optional<std::string> _writeStore(const std::vector<std::uint8_t>& salt,
                                           const std::vector<std::uint8_t>& digest, int rounds,
                                           KSFPasscodeKind kind);
    // Holds the digest kept, forgetting the one before.
    void _takeDigest(std::vector<std::uint8_t> salt, std::vector<std::uint8_t> digest, int rounds);
    // The right passcode was typed against a digest of fewer rounds than a new
    // one takes: keeps a new one (the old stays when it cannot be kept).
    void _strengthenDigest(std::string_view passcode);
    // The rounds a digest made now takes: kDigestRounds, unless tests lower it.
    static int& _newDigestRounds();
    friend class KSFUserAuthenticationControllerTestApi;
    bool _passcodeMatches(const std::string& passcode) const;

    std::shared_ptr<KSFAuthenticationPolicy> _policy;
    bool _authenticated = true;
    bool _authenticatedSinceBoot = false;
    bool _passcodeEntryInProgress = false;
    std::optional<Date> _lastRevokedAuthenticationDate;
    std::vector<std::uint8_t> _salt;
    std::vector<std::uint8_t> _passcodeDigest;
    KSFPasscodeKind _passcodeKind = KSFPasscodeKind::FourDigits;
    // How many rounds of PBKDF2 made the digest.
    int _digestRounds = 0;
    // The store is there but could not be read: no passcode can be checked.
    bool _storeUnreadable = false;
    int _assertionCounts[2] = {0, 0};
    bool _extendedKeybagLocked = false;
    ObserverList<KSFPrivateAuthenticationObserver> _privateObservers;
};
