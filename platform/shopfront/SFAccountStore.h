#pragma once

#include "foundation/Object.h"

#include <memory>
#include <string_view>

class Account;

// Posted, with the store as object, after the store's active account changed.
inline constexpr std::string_view SFAccountStoreDidChangeNotification = "SFAccountStoreDidChangeNotification";

// The account the store buys and downloads with, which may be another than
// the device's primary one. The default store is a registry singleton,
// signed out at first; main thread only.
class SFAccountStore final : public Object {
public:
    static std::shared_ptr<SFAccountStore> defaultStore();

    // The signed-in account, or nullptr.
    const std::shared_ptr<const Account>& activeAccount() const { return _activeAccount; }
    // Signs the account in (nullptr signs out) and posts SFAccountStoreDidChangeNotification.
    void setActiveAccount(std::shared_ptr<const Account> account);

private:
    std::shared_ptr<const Account> _activeAccount;
};
