#pragma once

#include "foundation/Object.h"

#include <memory>
#include <mutex>
#include <string_view>

class Account;
class AccountStore;
class DispatchQueue;

// Posted on the main queue, with the manager as object, after every change
// of the device's accounts (whether or not the primary account changed).
inline constexpr std::string_view KSAccountStoreManagerPrimaryOrvaneAccountDidChangeNotification =
    "KSAccountStoreManagerPrimaryOrvaneAccountDidChangeNotification";

// Keeps the device's primary account of the maker's online service at hand:
// read at once when made, read again on its own queue after every change of
// the accounts store, then announced on the main queue. The application
// object makes the one instance at start-up. The account may be read from
// any thread.
class KSAccountStoreManager final : public Object {
public:
    static constexpr const char* kQueueName = "com.orvane.kestrine.KSAccountStoreManager";

    // Reads the account and observes the store; `_init` finishes the making.
    static std::shared_ptr<KSAccountStoreManager> make();

    KSAccountStoreManager();
    ~KSAccountStoreManager() override;

    const std::shared_ptr<AccountStore>& accountStore() const { return _accountStore; }
    std::shared_ptr<const Account> primaryOrvaneAccount() const;

private:
    void _init();
    void _accountStoreDidChange();

    const std::shared_ptr<DispatchQueue> _queue;
    const std::shared_ptr<AccountStore> _accountStore;
    mutable std::mutex _accountMutex;
    std::shared_ptr<const Account> _primaryOrvaneAccount;
    std::shared_ptr<Object> _storeObserver;
};
