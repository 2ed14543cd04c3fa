/*
 * Carries the filter, sort order and optional generation context of one manifest fetch, which acts
 * on the context first, then filters, then sorts.
 */
#pragma once

#include "vistage/VGApplicationSnapshotGenerationContext.h"
#include "vistage/VGApplicationSnapshotPredicate.h"
#include "vistage/VGApplicationSnapshotSortDescriptor.h"

#include <memory>
#include <vector>

// A query of a manifest group: the images the predicate admits, ordered by
// the descriptors (each deciding only where all earlier ones said same).
class VGApplicationSnapshotFetchRequest final {
public:
    static std::shared_ptr<VGApplicationSnapshotFetchRequest> fetchRequest() {
        return std::make_shared<VGApplicationSnapshotFetchRequest>();
    }

    const std::shared_ptr<VGApplicationSnapshotPredicate>& predicate() const { return _predicate; }
    void setPredicate(std::shared_ptr<VGApplicationSnapshotPredicate> predicate) {
        _predicate = std::move(predicate);
    }
    const std::vector<std::shared_ptr<const VGApplicationSnapshotSortDescriptor>>& sortDescriptors() const {
        return _sortDescriptors;
    }
    void
    setSortDescriptors(std::vector<std::shared_ptr<const VGApplicationSnapshotSortDescriptor>> descriptors) {
        _sortDescriptors = std::move(descriptors);
    }

    const std::shared_ptr<const VGApplicationSnapshotGenerationContext>& generationContext() const {
        return _generationContext;
    }
    void setGenerationContext(std::shared_ptr<const VGApplicationSnapshotGenerationContext> context) {
        _generationContext = std::move(context);
    }

private:
    // Null admits every record of the group, and also lets a launch image be generated when a
    // context asks for one.
    std::shared_ptr<VGApplicationSnapshotPredicate> _predicate;
    // Null, or a context without a launch request, makes the fetch a plain query that stores
    // nothing.
    std::shared_ptr<const VGApplicationSnapshotGenerationContext> _generationContext;
    // Left empty, the result keeps the stored order. Entries must not be null: the manifest's sort
    // calls them without a check.
    std::vector<std::shared_ptr<const VGApplicationSnapshotSortDescriptor>> _sortDescriptors;
};
