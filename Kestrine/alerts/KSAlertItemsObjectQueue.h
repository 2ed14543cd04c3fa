#pragma once

#include "alerts/KSAlertItem.h"
#include "foundation/Object.h"
#include "sillwork/SWDescriptionProviding.h"

#include <functional>
#include <memory>
#include <vector>

// One tier of waiting alert items: ordered, each item at most once (an item
// already queued keeps its place).
class KSAlertItemsObjectQueue final : public Object, public SWDescriptionProviding {
public:
    using Objects = std::vector<std::shared_ptr<KSAlertItem>>;

    KSAlertItemsObjectQueue() = default;

    const Objects& objects() const { return _objects; }
    void setObjects(Objects objects);

    void appendObject(const std::shared_ptr<KSAlertItem>& object);
    void prependObject(const std::shared_ptr<KSAlertItem>& object);
    bool hasObject() const { return !_objects.empty(); }
    // All items in order; the queue is left empty.
    Objects dequeueAllObjects();
    bool containsObject(const std::shared_ptr<KSAlertItem>& object) const;
    // Removing an item that is not queued is a programming error.
    void removeObject(const std::shared_ptr<KSAlertItem>& object);
    // Whether some item is a T (or a subclass); the items that are, in queue order.
    template <class T> bool hasObjectOfClass() const { return !objectsOfClass<T>().empty(); }
    template <class T> Objects objectsOfClass() const {
        return objectsPassingTest([](const KSAlertItem& object) { return object.isKindOf<T>(); });
    }
    Objects objectsPassingTest(const std::function<bool(const KSAlertItem&)>& test) const;

    Objects::const_iterator begin() const { return _objects.begin(); }
    Objects::const_iterator end() const { return _objects.end(); }

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    // "objects".
    SWDescriptionBuilder succinctDescriptionBuilder() const override;

private:
    Objects _objects;
};
