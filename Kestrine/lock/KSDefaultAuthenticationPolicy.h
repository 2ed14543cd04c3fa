#pragma once

#include "kestrinefoundation/KSFAuthenticationPolicy.h"

#include <memory>
#include <string>

class ESCClient;

// The shell's answers to the authentication controller: revocation waits
// until start-up has made the restart manager; wiping a shared device's
// session disables its user instead of erasing the device; while the device
// is set up, the first passcode proved is cached with the secure-backup
// service as the backup's passphrase, until the cache is cleared.
class KSDefaultAuthenticationPolicy final : public KSFAuthenticationPolicy {
public:
    bool allowAuthenticationRevocation() override;
    bool shouldClearBlockStateOnSync() override { return true; }
    bool usesSecureMode() override { return true; }
    void wipeDeviceWithReason(const std::string& reason) override;
    void cachePasscode(const std::string& passcode) override;
    void clearPasscodeCache() override;

    // Made by the first cache of a passcode; none before or after a clear.
    const std::shared_ptr<ESCClient>& escrowClient() const { return _escrowClient; }
    void setEscrowClient(std::shared_ptr<ESCClient> client) { _escrowClient = std::move(client); }

private:
    std::shared_ptr<ESCClient> _escrowClient;
};
