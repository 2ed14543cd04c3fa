#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DispatchQueue;
class KSWorkStore;

// A block of deferred work and when it was made.
class KSWorkItem final : public Object {
public:
    using Work = std::function<void()>;

    // Stamped with the current date.
    explicit KSWorkItem(Work work);

    const Work& work() const { return _workBlock; }
    Date creationDate() const { return _creationDate; }

private:
    const Work _workBlock;
    const Date _creationDate;
};

class KSWorkStoreObserver {
public:
    virtual ~KSWorkStoreObserver() = default;
    // Called on the store's observer queue after every change.
    virtual void workDidChange(const std::shared_ptr<KSWorkStore>& store) = 0;
};

// Deferred work in memory, filed under string keys: at most `maxWorkPerKey`
// items per key (0: no cap; the newest are kept), items older than their
// key's expiration period dropped when the key is next added to or dequeued,
// and the keys with work, most recently added to first. Observers, held
// weakly and each registered once, hear of every change on the observer
// queue. Safe from any thread but the work queue itself.
class KSWorkStore final : public Object {
public:
    using Items = std::vector<std::shared_ptr<KSWorkItem>>;

    explicit KSWorkStore(std::uint64_t maximumNumberOfWorkItemsPerKey);

    // Ignored without an item or a key; done later on the work queue.
    void addWorkItemForKey(const std::shared_ptr<KSWorkItem>& item, const std::string& key);
    // The key's items, newest first, taken out of the store; nullopt (and no
    // notice) when the key has no list.
    std::optional<Items> dequeueWorkForKey(const std::string& key);
    void purgeWorkForKey(const std::string& key);
    std::vector<std::string> keysWithWork() const;
    // Overrides the default period for one key; 0 or less: never expires.
    void setWorkExpirationPeriodForKey(TimeInterval period, const std::string& key);
    // 0 or less: never. Set by the owner before use.
    TimeInterval defaultWorkExpirationPeriod() const { return _defaultWorkExpirationPeriod; }
    void setDefaultWorkExpirationPeriod(TimeInterval period) { _defaultWorkExpirationPeriod = period; }

    void addObserver(const std::shared_ptr<KSWorkStoreObserver>& observer);
    void removeObserver(const std::shared_ptr<KSWorkStoreObserver>& observer);

    std::map<std::string, Items> workItemsPerKey() const;
    std::uint64_t maxWorkPerKey() const { return _maxWorkPerKey; }

    // "<KSWorkStore 0x...; maxWork: 1>"
    std::string description() const override;
    // The same, with the keys with work and the items.
    std::string debugDescription() const;

private:
    // On the work queue.
    void _expireWorkForKey(const std::string& key);
    void _notifyObservers();

    const std::uint64_t _maxWorkPerKey;
    const std::shared_ptr<DispatchQueue> _workQueue;
    const std::shared_ptr<DispatchQueue> _observerQueue;
    std::atomic<TimeInterval> _defaultWorkExpirationPeriod{0};
    // Owned by the work queue.
    std::map<std::string, Items> _workItemsPerKey;
    std::vector<std::string> _keysWithWork;
    std::map<std::string, TimeInterval> _workExpirationPeriods;
    // Owned by the observer queue.
    std::vector<std::weak_ptr<KSWorkStoreObserver>> _observers;
};
