#pragma once

#include "vistage/VGApplicationSnapshot.h"

#include "foundation/Value.h"

#include <functional>
#include <memory>

// Orders stored images by one property: the comparator gets both images'
// values of the key and answers -1 (first before second), 0 or 1.
class VGApplicationSnapshotSortDescriptor final {
public:
    using Comparator = std::function<int(const Value&, const Value&)>;

    static std::shared_ptr<const VGApplicationSnapshotSortDescriptor>
    sortDescriptorWithKeyAscendingComparator(VGApplicationSnapshotSortKey key, bool ascending,
                                             Comparator comparator);

    VGApplicationSnapshotSortDescriptor(VGApplicationSnapshotSortKey key, bool ascending,
                                        Comparator comparator);

    VGApplicationSnapshotSortKey key() const { return _key; }
    bool ascending() const { return _ascending; }
    // The comparator's answer, reversed for a descending descriptor.
    int compareSnapshots(const VGApplicationSnapshot& a, const VGApplicationSnapshot& b) const;
    int compareValues(const Value& a, const Value& b) const;

private:
    VGApplicationSnapshotSortKey _key;
    bool _ascending;
    Comparator _comparator;
};
