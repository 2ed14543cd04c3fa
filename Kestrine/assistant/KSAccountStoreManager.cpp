/*
 * Caches the primary account behind a mutex and refreshes it when the accounts store reports a
 * change. A change goes from the notification to the serial queue, where the account is read, and
 * then to the main queue, where it is announced. Each hop holds the manager weakly, so pending
 * work does not keep it alive.
 */
#include "assistant/KSAccountStoreManager.h"

#include "accounts/AccountStore.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"

std::shared_ptr<KSAccountStoreManager> KSAccountStoreManager::make() {
    // The observer needs a weak pointer to the manager, which exists only once a shared pointer
    // owns it, so `_init` cannot run inside the constructor.
    auto manager = std::make_shared<KSAccountStoreManager>();
    manager->_init();
    return manager;
}

// The account is read through `_accountStore`, so the store must stay declared before it in the
// class.
KSAccountStoreManager::KSAccountStoreManager()
    : _queue(DispatchQueue::serial(kQueueName)), _accountStore(std::make_shared<AccountStore>()),
      _primaryOrvaneAccount(_accountStore->primaryOrvaneAccount()) {}

KSAccountStoreManager::~KSAccountStoreManager() {
    if (_storeObserver) {
        NotificationCenter::defaultCenter()->removeObserver(_storeObserver);
    }
}

void KSAccountStoreManager::_init() {
    const std::weak_ptr<KSAccountStoreManager> weakSelf = sharedFromThis<KSAccountStoreManager>();
    _storeObserver = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(AccountStoreDidChangeNotification), nullptr, nullptr, [weakSelf](const Notification&) {
            if (const auto self = weakSelf.lock()) {
                self->_accountStoreDidChange();
            }
        });
}

std::shared_ptr<const Account> KSAccountStoreManager::primaryOrvaneAccount() const {
    std::lock_guard lock(_accountMutex);
    return _primaryOrvaneAccount;
}

void KSAccountStoreManager::_accountStoreDidChange() {
    const std::weak_ptr<KSAccountStoreManager> weakSelf = sharedFromThis<KSAccountStoreManager>();
    _queue->async([weakSelf] {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        {
            std::lock_guard lock(self->_accountMutex);
            self->_primaryOrvaneAccount = self->_accountStore->primaryOrvaneAccount();
        }
        // Queued after the new account is stored, so a listener that reads it gets the new value
        // or a later one.
        DispatchQueue::main()->async([weakSelf] {
            if (const auto manager = weakSelf.lock()) {
                NotificationCenter::defaultCenter()->post(
                    std::string(KSAccountStoreManagerPrimaryOrvaneAccountDidChangeNotification), manager);
            }
        });
    });
}
