/*
 * Orders two snapshots by reading the same key's value from both, handing the values to the
 * comparator and turning its answer round for a descending order.
 */
#include "vistage/VGApplicationSnapshotSortDescriptor.h"

#include "foundation/InternalInconsistencyException.h"

std::shared_ptr<const VGApplicationSnapshotSortDescriptor>
VGApplicationSnapshotSortDescriptor::sortDescriptorWithKeyAscendingComparator(
    VGApplicationSnapshotSortKey key, bool ascending, Comparator comparator) {
    return std::make_shared<const VGApplicationSnapshotSortDescriptor>(key, ascending, std::move(comparator));
}

VGApplicationSnapshotSortDescriptor::VGApplicationSnapshotSortDescriptor(VGApplicationSnapshotSortKey key,
                                                                         bool ascending,
                                                                         Comparator comparator)
    : _key(key), _ascending(ascending), _comparator(std::move(comparator)) {
    // Calling an empty std::function throws, and compareValues calls the comparator without
    // looking, so an empty one is caught here.
    KS_PARAMETER_ASSERT(_comparator);
}

int VGApplicationSnapshotSortDescriptor::compareValues(const Value& a, const Value& b) const {
    const int result = _comparator(a, b);
    // Descending turns -1 into 1 and 1 into -1, while a tie stays 0.
    return _ascending ? result : -result;
}

int VGApplicationSnapshotSortDescriptor::compareSnapshots(const VGApplicationSnapshot& a,
                                                          const VGApplicationSnapshot& b) const {
    return compareValues(a.valueForSortKey(_key), b.valueForSortKey(_key));
}
