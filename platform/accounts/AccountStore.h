#pragma once

#include "foundation/Object.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

// One account the user signed in with.
class Account final : public Object {
public:
    Account(std::string identifier, std::string username, bool managed)
        : _identifier(std::move(identifier)), _username(std::move(username)), _managed(managed) {}

    const std::string& identifier() const { return _identifier; }
    const std::string& username() const { return _username; }
    // Managed by an organisation rather than owned by the user.
    bool isManaged() const { return _managed; }

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    // "<Account: 0x...; identifier = ...; managed = NO>"; the user name is not shown.
    std::string description() const override;

private:
    const std::string _identifier;
    const std::string _username;
    const bool _managed;
};

// Posted (no object) after every change of the device's accounts.
inline constexpr std::string_view AccountStoreDidChangeNotification = "AccountStoreDidChangeNotification";

// A view of the device's accounts. Every store sees the same accounts; the
// device's settings save them. Safe from any thread.
class AccountStore final : public Object {
public:
    AccountStore() = default;

    // The primary account of the maker's online service, or nullptr.
    std::shared_ptr<const Account> primaryOrvaneAccount() const;
    // Signs the account in as the primary one (nullptr signs it out) and
    // posts AccountStoreDidChangeNotification.
    void savePrimaryOrvaneAccount(std::shared_ptr<const Account> account);
};
