#pragma once

#include "foundation/InternalInconsistencyException.h"
#include "foundation/Object.h"

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <memory>
#include <vector>

// A mutable set of objects that hands out immutable snapshots of itself. The
// snapshot is made on the first request after a change and shared until the
// next change, so an owner can give its set to every caller without a copy
// per call, and no caller sees a later change.
//
// Members are told apart by isEqual (an object equal to a member is not added
// again) and kept in the order they were added, so snapshots list them in a
// stable order. Meant for the small sets of a controller: lookups are linear.
template <class T>
    requires std::derived_from<T, Object>
class SWCopyingCacheSet {
public:
    using Element = std::shared_ptr<T>;
    using ImmutableSet = std::vector<Element>;

    // Adds `object` (which must not be nullptr) unless an equal one is a member.
    void addObject(const Element& object) {
        KS_PARAMETER_ASSERT(object != nullptr);
        if (!containsObject(object)) {
            _members.push_back(object);
            _snapshot.reset();
        }
    }
    void removeObject(const Element& object) {
        auto found = find(object);
        if (found != _members.end()) {
            _members.erase(found);
            _snapshot.reset();
        }
    }
    void removeAllObjects() {
        if (!_members.empty()) {
            _members.clear();
            _snapshot.reset();
        }
    }

    bool containsObject(const Element& object) const { return find(object) != _members.end(); }
    std::size_t count() const { return _members.size(); }

    std::shared_ptr<const ImmutableSet> immutableSet() const {
        if (!_snapshot) {
            _snapshot = std::make_shared<const ImmutableSet>(_members);
        }
        return _snapshot;
    }

private:
    typename ImmutableSet::const_iterator find(const Element& object) const {
        return std::find_if(_members.begin(), _members.end(),
                            [&](const Element& member) { return ObjectsEqual(member.get(), object.get()); });
    }

    ImmutableSet _members;
    mutable std::shared_ptr<const ImmutableSet> _snapshot;
};
