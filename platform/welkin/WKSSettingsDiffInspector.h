#pragma once

#include "foundation/InternalInconsistencyException.h"
#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Runs the blocks its owner registered for fields of a settings diff: given
// a diff, each block whose field changed runs once, in the order the blocks
// were registered, with the context the caller passes (any object, or
// nullptr). A field may have several blocks. The concrete inspectors offer
// one observe call per field. Main thread only.
template <class Diff> class WKSSettingsDiffInspector : public Object {
public:
    using Field = typename Diff::Field;
    using ObserverBlock = std::function<void(const std::shared_ptr<Object>& context)>;

    // A null diff runs nothing. Blocks registered while the diff is being
    // inspected wait for the next diff; once a block removes all observers,
    // no further block runs.
    void inspectDiffWithContext(const std::shared_ptr<const Diff>& diff,
                                const std::shared_ptr<Object>& context) {
        if (diff == nullptr || diff->isEmpty()) {
            return;
        }
        const std::vector<std::pair<Field, ObserverBlock>> observers = _observers;
        const std::uint64_t removals = _removals;
        for (const auto& [field, block] : observers) {
            if (_removals != removals) {
                return;
            }
            if (diff->containsField(field)) {
                block(context);
            }
        }
    }

    void removeAllObservers() {
        _observers.clear();
        ++_removals;
    }

protected:
    // `block` must be given.
    void observeFieldWithBlock(Field field, ObserverBlock block) {
        KS_PARAMETER_ASSERT(block != nullptr);
        _observers.emplace_back(field, std::move(block));
    }

private:
    std::vector<std::pair<Field, ObserverBlock>> _observers;
    // How often the observers were removed, so that an inspection under way notices.
    std::uint64_t _removals = 0;
};
