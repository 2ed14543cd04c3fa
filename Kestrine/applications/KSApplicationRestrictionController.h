#pragma once

#include "foundation/Object.h"

#include <memory>
#include <set>
#include <string>

class KSApplicationRestrictionDataSource;

// Works out which applications the user may not see. So far it knows the
// tags it hides: "hidden" and the applications whose visibility override
// hides them, taken again whenever the registry says its applications or
// their overrides changed. Main thread only.
class KSApplicationRestrictionController final : public Object {
public:
    // `dataSource` is held weakly.
    explicit KSApplicationRestrictionController(std::weak_ptr<KSApplicationRestrictionDataSource> dataSource);

    // The registry's applications changed.
    void noteApplicationIdentifiersDidChangeWithAddedModifiedRemoved(const std::set<std::string>& added,
                                                                     const std::set<std::string>& modified,
                                                                     const std::set<std::string>& removed);
    // Some visibility override of the data source changed.
    void noteVisibilityOverridesDidChange();

    // As of the last change.
    const std::set<std::string>& hiddenTags() const { return _hiddenTags; }

    // Whether the user may not use the application: it is hidden, as of the last change.
    bool isApplicationIdentifierRestricted(const std::string& bundleIdentifier) const {
        return _hiddenTags.contains(bundleIdentifier);
    }

private:
    void _updateRestrictionState();

    const std::weak_ptr<KSApplicationRestrictionDataSource> _dataSource;
    std::set<std::string> _hiddenTags;
};
