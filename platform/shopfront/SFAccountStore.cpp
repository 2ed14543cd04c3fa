/*
 * Keeps the account in a shared store and notifies observers each time one is set.
 */
#include "shopfront/SFAccountStore.h"

#include "accounts/AccountStore.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

#include <string>
#include <utility>

std::shared_ptr<SFAccountStore> SFAccountStore::defaultStore() {
    return SharedInstance<SFAccountStore>::get([] { return std::make_shared<SFAccountStore>(); });
}

void SFAccountStore::setActiveAccount(std::shared_ptr<const Account> account) {
    _activeAccount = std::move(account);
    // Posted after the assignment, so observers read the new account; setting the same one posts
    // again.
    NotificationCenter::defaultCenter()->post(std::string(SFAccountStoreDidChangeNotification), sharedFromThis<SFAccountStore>());
}
