#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

// The credentials with which the fingerprint sensor's owner lets an entitled
// client unlock without the passcode, by credential type. A new set is
// empty: the simulated device issues no credential of its own. It is handed
// out only in serialized form, and its description never shows a
// credential's bytes. Main thread.
class KSFCredentialSet final : public Object {
public:
    using Credentials = std::map<std::int64_t, Value::Bytes>;

    KSFCredentialSet() = default;
    explicit KSFCredentialSet(Credentials credentials) : _credentials(std::move(credentials)) {}

    bool isEmpty() const { return _credentials.empty(); }
    const Credentials& credentials() const { return _credentials; }

    // A binary property list: a dictionary of the credentials' data under
    // their types written in decimal.
    Value::Bytes serializedCredentialSet() const;

    std::string description() const override;

private:
    Credentials _credentials;
};
