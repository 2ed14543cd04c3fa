#pragma once

#include "foundation/InternalInconsistencyException.h"
#include "icons/KSCountedMapValue.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>

// Shared values checked out and checked in by count: the first checkout of a
// key makes the value, every further one shares it, and the last check-in
// drops it. A key is held exactly while some checkout of it is outstanding.
// Value derives from KSCountedMapValue<Key>. Main thread only.
template <class Key, class Value, class Hash = std::hash<Key>, class Equal = std::equal_to<Key>>
class KSCountedMap {
public:
    using CreationBlock = std::function<std::shared_ptr<Value>(const Key& key)>;

    // The shared value for `key`, made with `creationBlock` when absent (and
    // nothing when the block makes none).
    std::shared_ptr<Value> checkoutValueForKeyCreationBlock(const Key& key, const CreationBlock& creationBlock) {
        const auto found = _map.find(key);
        if (found != _map.end()) {
            ++found->second.count;
            return found->second.value;
        }
        if (!creationBlock) return nullptr;
        auto value = creationBlock(key);
        if (!value) return nullptr;
        if (!Equal{}(value->countedMapKey(), key)) {
            RaiseInternalInconsistency("creationBlock produced a value with a countedMapKey different than requested");
        }
        _map.emplace(key, Entry{value, 1});
        return value;
    }

    // Gives one checkout back; a value other than the one stored under its key changes nothing.
    void checkinValue(const std::shared_ptr<Value>& value) {
        if (!value) return;
        const auto found = _map.find(value->countedMapKey());
        if (found == _map.end() || found->second.value != value) return;
        if (--found->second.count == 0) _map.erase(found);
    }

    template <class Collection> void checkinValues(const Collection& values) {
        for (const auto& value : values) checkinValue(value);
    }

    std::size_t countForKey(const Key& key) const {
        const auto found = _map.find(key);
        return found == _map.end() ? 0 : found->second.count;
    }

private:
    struct Entry {
        std::shared_ptr<Value> value;
        std::size_t count;
    };
    std::unordered_map<Key, Entry, Hash, Equal> _map;
};
