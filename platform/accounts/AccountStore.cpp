/*
 * Keeps the primary account in one mutex-guarded holder shared by the whole process, so an
 * AccountStore carries no state of its own. A save swaps the shared pointer under the lock and
 * then posts the change notification. Readers get a pointer to an immutable Account, which stays
 * valid after a later save replaces it.
 */
#include "accounts/AccountStore.h"

#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

#include <cstdio>
#include <functional>

namespace {

// The device's accounts, kept with the singletons so that every test starts
// signed out.
struct DeviceAccounts {
    std::mutex mutex;
    std::shared_ptr<const Account> primaryOrvaneAccount;
};

std::shared_ptr<DeviceAccounts> deviceAccounts() {
    return SharedInstance<DeviceAccounts>::get([] { return std::make_shared<DeviceAccounts>(); });
}

} // namespace

// The identifier alone decides equality: accounts that differ only in user name or managed flag
// are equal. hash() must use the same field, so that equal accounts hash alike.
bool Account::isEqual(const Object& other) const {
    const auto* account = dynamic_cast<const Account*>(&other);
    return account && account->_identifier == _identifier;
}

std::size_t Account::hash() const {
    return std::hash<std::string>{}(_identifier);
}

std::string Account::description() const {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    return "<Account: " + std::string(address) + "; identifier = " + _identifier +
           "; managed = " + (_managed ? "YES" : "NO") + ">";
}

std::shared_ptr<const Account> AccountStore::primaryOrvaneAccount() const {
    const auto accounts = deviceAccounts();
    std::lock_guard lock(accounts->mutex);
    return accounts->primaryOrvaneAccount;
}

void AccountStore::savePrimaryOrvaneAccount(std::shared_ptr<const Account> account) {
    {
        const auto accounts = deviceAccounts();
        std::lock_guard lock(accounts->mutex);
        accounts->primaryOrvaneAccount = std::move(account);
    }
    // Posted after the block above has released the mutex, so an observer run within the post can
    // call primaryOrvaneAccount(), which takes the same non-recursive mutex.
    NotificationCenter::defaultCenter()->post(std::string(AccountStoreDidChangeNotification));
}
