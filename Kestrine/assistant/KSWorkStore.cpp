#include "assistant/KSWorkStore.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/LogFormat.h"

#include <algorithm>
#include <utility>

KSWorkItem::KSWorkItem(Work work) : _workBlock(std::move(work)), _creationDate(Date::now()) {}

KSWorkStore::KSWorkStore(std::uint64_t maximumNumberOfWorkItemsPerKey)
    : _maxWorkPerKey(maximumNumberOfWorkItemsPerKey),
      _workQueue(DispatchQueue::serial("com.orvane.KSWorkStore.workQueue")),
      _observerQueue(DispatchQueue::serial("com.orvane.KSWorkStore.observerQueue")) {}

void KSWorkStore::addWorkItemForKey(const std::shared_ptr<KSWorkItem>& item, const std::string& key) {
    if (!item || key.empty()) {
        return;
    }
    auto self = sharedFromThis<KSWorkStore>();
    _workQueue->async([self, item, key] {
        Items& items = self->_workItemsPerKey[key];
        self->_expireWorkForKey(key);
        items.insert(items.begin(), item);
        if (self->_maxWorkPerKey != 0 && items.size() > self->_maxWorkPerKey) {
            items.resize(self->_maxWorkPerKey);
        }
        std::erase(self->_keysWithWork, key);
        self->_keysWithWork.insert(self->_keysWithWork.begin(), key);
        self->_notifyObservers();
    });
}

std::optional<KSWorkStore::Items> KSWorkStore::dequeueWorkForKey(const std::string& key) {
    std::optional<Items> result;
    if (key.empty()) {
        return result;
    }
    _workQueue->sync([this, &key, &result] {
        const auto found = _workItemsPerKey.find(key);
        if (found == _workItemsPerKey.end()) {
            return;
        }
        _expireWorkForKey(key);
        result = std::move(found->second);
        _workItemsPerKey.erase(found);
        std::erase(_keysWithWork, key);
        _notifyObservers();
    });
    return result;
}

void KSWorkStore::purgeWorkForKey(const std::string& key) {
    dequeueWorkForKey(key);
}

std::vector<std::string> KSWorkStore::keysWithWork() const {
    std::vector<std::string> keys;
    _workQueue->sync([this, &keys] { keys = _keysWithWork; });
    return keys;
}

void KSWorkStore::setWorkExpirationPeriodForKey(TimeInterval period, const std::string& key) {
    if (key.empty()) {
        return;
    }
    _workQueue->sync([this, period, &key] { _workExpirationPeriods[key] = period; });
}

void KSWorkStore::addObserver(const std::shared_ptr<KSWorkStoreObserver>& observer) {
    if (!observer) {
        return;
    }
    auto self = sharedFromThis<KSWorkStore>();
    _observerQueue->async([self, weak = std::weak_ptr<KSWorkStoreObserver>(observer), raw = observer.get()] {
        std::erase_if(self->_observers, [raw](const auto& held) {
            const auto live = held.lock();
            return !live || live.get() == raw;
        });
        self->_observers.push_back(weak);
    });
}

void KSWorkStore::removeObserver(const std::shared_ptr<KSWorkStoreObserver>& observer) {
    auto self = sharedFromThis<KSWorkStore>();
    _observerQueue->async([self, raw = observer.get()] {
        std::erase_if(self->_observers, [raw](const auto& held) {
            const auto live = held.lock();
            return !live || live.get() == raw;
        });
    });
}

std::map<std::string, KSWorkStore::Items> KSWorkStore::workItemsPerKey() const {
    std::map<std::string, Items> items;
    _workQueue->sync([this, &items] { items = _workItemsPerKey; });
    return items;
}

std::string KSWorkStore::description() const {
    return LogFormat::format("<%@ %p; maxWork: %d>",
                             {className(), static_cast<const void*>(this), _maxWorkPerKey});
}

std::string KSWorkStore::debugDescription() const {
    std::vector<std::string> keys;
    std::map<std::string, Items> items;
    _workQueue->sync([&] {
        keys = _keysWithWork;
        items = _workItemsPerKey;
    });
    Value::Dictionary work;
    for (const auto& [key, list] : items) {
        Value::Array described;
        for (const auto& item : list) {
            described.emplace_back(item->description());
        }
        work[key] = Value(std::move(described));
    }
    Value::Array keyList(keys.begin(), keys.end());
    return LogFormat::format("<%@ %p; maxWork: %d \nkeysWithWork: %@ \nwork: %@>",
                             {className(), static_cast<const void*>(this), _maxWorkPerKey,
                              Value(std::move(keyList)).description(), Value(std::move(work)).description()});
}

void KSWorkStore::_expireWorkForKey(const std::string& key) {
    const auto found = _workItemsPerKey.find(key);
    if (found == _workItemsPerKey.end() || found->second.empty()) {
        return;
    }
    const auto period = _workExpirationPeriods.find(key);
    const TimeInterval expiration =
        period != _workExpirationPeriods.end() ? period->second : _defaultWorkExpirationPeriod.load();
    if (expiration <= 0) {
        return;
    }
    const Date cutOff = Date::withTimeIntervalSinceReferenceDate(Date::now().timeIntervalSinceReferenceDate() -
                                                                 expiration);
    std::erase_if(found->second, [cutOff](const auto& item) { return item->creationDate() < cutOff; });
}

void KSWorkStore::_notifyObservers() {
    auto self = sharedFromThis<KSWorkStore>();
    _observerQueue->async([self] {
        for (const auto& held : std::vector<std::weak_ptr<KSWorkStoreObserver>>(self->_observers)) {
            if (const auto observer = held.lock()) {
                observer->workDidChange(self);
            }
        }
    });
}
