#include "alerts/KSAlertItemsObjectQueue.h"

#include "foundation/InternalInconsistencyException.h"

#include <algorithm>
#include <iterator>
#include <utility>

void KSAlertItemsObjectQueue::setObjects(Objects objects) {
    _objects.clear();
    for (auto& object : objects) {
        appendObject(object);
    }
}

void KSAlertItemsObjectQueue::appendObject(const std::shared_ptr<KSAlertItem>& object) {
    KS_ASSERT(object != nullptr, "Cannot append nil to the queue.");
    if (!containsObject(object)) {
        _objects.push_back(object);
    }
}

void KSAlertItemsObjectQueue::prependObject(const std::shared_ptr<KSAlertItem>& object) {
    KS_ASSERT(object != nullptr, "Cannot prepend nil to the queue.");
    if (!containsObject(object)) {
        _objects.insert(_objects.begin(), object);
    }
}

KSAlertItemsObjectQueue::Objects KSAlertItemsObjectQueue::dequeueAllObjects() {
    return std::exchange(_objects, {});
}

bool KSAlertItemsObjectQueue::containsObject(const std::shared_ptr<KSAlertItem>& object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

void KSAlertItemsObjectQueue::removeObject(const std::shared_ptr<KSAlertItem>& object) {
    const auto position = std::find(_objects.begin(), _objects.end(), object);
    KS_ASSERT(position != _objects.end(), "Trying to remove an object that is not in the queue.");
    _objects.erase(position);
}

KSAlertItemsObjectQueue::Objects
KSAlertItemsObjectQueue::objectsPassingTest(const std::function<bool(const KSAlertItem&)>& test) const {
    Objects matching;
    std::copy_if(_objects.begin(), _objects.end(), std::back_inserter(matching),
                 [&](const auto& object) { return test(*object); });
    return matching;
}

SWDescriptionBuilder KSAlertItemsObjectQueue::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    Value::Array objects;
    for (const auto& object : _objects) {
        objects.emplace_back(std::static_pointer_cast<Object>(object));
    }
    builder.appendObjectWithName(Value(std::move(objects)), "objects");
    return builder;
}
