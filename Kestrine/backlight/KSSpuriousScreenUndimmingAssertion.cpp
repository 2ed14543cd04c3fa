/*
 * Keeps a process-wide table of live assertions, filled by the constructor and emptied by
 * invalidate or the destructor. Reads and writes alike go through _accessListWithBlock, which runs
 * them one at a time on a serial queue, so a query sees the table between changes and never during
 * one.
 */
#include "backlight/KSSpuriousScreenUndimmingAssertion.h"

#include "base/KSLog.h"

#include "dispatch/DispatchOnce.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/LogFormat.h"

namespace {

struct RegistryStorage {
    std::shared_ptr<DispatchQueue> queue;
    // Keyed by address, so two assertions with the same identifier are separate entries and ending
    // one leaves the other active.
    std::map<const KSSpuriousScreenUndimmingAssertion*, std::string> table;
};

} // namespace

KSSpuriousScreenUndimmingAssertion::KSSpuriousScreenUndimmingAssertion(std::string identifier)
    : _identifier(std::move(identifier)) {
    _accessListWithBlock([this](Registry& registry) {
        KSLogCommon().info("Adding spurious screen undimming assertion <%p:%{public}@>", this, _identifier);
        registry[this] = _identifier;
    });
}

KSSpuriousScreenUndimmingAssertion::~KSSpuriousScreenUndimmingAssertion() {
    // The table holds bare pointers, so the entry must go before the object does. After an
    // explicit invalidate, the erase finds nothing and changes nothing.
    invalidate();
}

void KSSpuriousScreenUndimmingAssertion::invalidate() {
    _accessListWithBlock([this](Registry& registry) {
        KSLogCommon().info("Removing spurious screen undimming assertion <%p:%{public}@>", this, _identifier);
        registry.erase(this);
    });
}

std::string KSSpuriousScreenUndimmingAssertion::description() const {
    return LogFormat::format("<%@:%p %@>", {className(), this, _identifier});
}

bool KSSpuriousScreenUndimmingAssertion::isAnyActive() {
    bool active = false;
    _accessListWithBlock([&active](Registry& registry) { active = !registry.empty(); });
    return active;
}

std::string KSSpuriousScreenUndimmingAssertion::debugDescription() {
    std::string entries;
    _accessListWithBlock([&entries](Registry& registry) {
        for (const auto& [assertion, identifier] : registry) {
            if (!entries.empty()) {
                entries += ", ";
            }
            entries += LogFormat::format("<%p:%@>", {assertion, identifier});
        }
    });
    return "[" + entries + "]";
}

void KSSpuriousScreenUndimmingAssertion::_accessListWithBlock(const std::function<void(Registry&)>& block) {
    if (!block) {
        return;
    }
    // The registry outlives every assertion, including those released at exit.
    static RegistryStorage* storage = new RegistryStorage{
        DispatchQueue::serial("com.orvane.kestrine.spurious-screen-undimming-assertions"), {}};
    // Waiting here lets callers capture locals by reference. A nested call from inside a block
    // would wait on its own queue forever.
    storage->queue->sync([&block] { block(storage->table); });
}
