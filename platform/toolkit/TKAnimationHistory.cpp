#include "toolkit/TKAnimationHistory.h"

#include "foundation/SingletonRegistry.h"

std::shared_ptr<TKAnimationHistory> TKAnimationHistory::sharedInstance() {
    return SharedInstance<TKAnimationHistory>::get([] { return std::make_shared<TKAnimationHistory>(); });
}

std::shared_ptr<TKAnimationHistory> TKAnimationHistory::sharedInstanceIfExists() {
    return SharedInstance<TKAnimationHistory>::ifExists();
}

std::vector<TKAnimationHistory::Record>
TKAnimationHistory::recordsForLayerKeyPath(const std::shared_ptr<TKLayer>& layer, const std::string& keyPath) const {
    std::vector<Record> matching;
    for (const Record& record : _records) {
        if (record.keyPath == keyPath && record.layer.lock() == layer) {
            matching.push_back(record);
        }
    }
    return matching;
}
