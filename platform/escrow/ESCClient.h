#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <optional>
#include <string>
#include <string_view>

// A client of the secure-backup service, which keeps the passphrase that an
// account backup is sealed with. The simulated service keeps a cached
// passphrase in this client's memory only: never on disk, never in a log.
// Main thread only.
class ESCClient final : public Object {
public:
    // The options key of the passphrase to cache (a string).
    static constexpr std::string_view kPassphraseKey = "ESCPassphraseKey";

    ESCClient() = default;
    ~ESCClient() override;

    // Caches the string under kPassphraseKey; refused (logged, NO) without one.
    bool cachePassphraseWithOptions(const Value::Dictionary& options);
    // Forgets the cached passphrase; the options are for the service.
    void uncachePassphraseWithOptions(const Value::Dictionary& options);
    bool isPassphraseCached() const { return _passphrase.has_value(); }

private:
    void _wipe();

    std::optional<std::string> _passphrase;
};
