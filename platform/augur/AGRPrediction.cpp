#include "augur/AGRPrediction.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

#include <algorithm>

namespace {

struct Predictions {
    std::shared_ptr<const AGRPredictionResult> current;
    std::vector<std::weak_ptr<AGRConsumer>> consumers;
};

Predictions& predictions() {
    return *SharedInstance<Predictions>::get([] { return std::make_shared<Predictions>(); });
}

} // namespace

std::vector<std::shared_ptr<const AGRItem>> AGRPredictionResult::resultForCategory(std::uint64_t mask) const {
    std::vector<std::shared_ptr<const AGRItem>> items;
    for (const auto& entry : _entries) {
        if ((entry.category & mask) != 0 && entry.item)
            items.push_back(entry.item);
    }
    return items;
}

AGRConsumer::~AGRConsumer() = default;

void AGRConsumer::startMonitoringForPredictionsWithLimitHandler(std::size_t limit, Handler handler) {
    KS_ASSERT_MAIN_THREAD();
    const bool monitoring = isMonitoring();
    _limit = limit;
    _handler = std::move(handler);
    if (monitoring || !_handler)
        return;
    predictions().consumers.push_back(sharedFromThis<AGRConsumer>());
    if (const auto current = predictions().current)
        _tell(current);
}

void AGRConsumer::stopMonitoringForPredictions() {
    KS_ASSERT_MAIN_THREAD();
    _handler = nullptr;
    std::erase_if(predictions().consumers, [this](const std::weak_ptr<AGRConsumer>& consumer) {
        const auto other = consumer.lock();
        return !other || other.get() == this;
    });
}

void AGRConsumer::_tell(const std::shared_ptr<const AGRPredictionResult>& result) {
    // Only results with an item of the watched categories count.
    const auto shown = result && !result->resultForCategory(_categoryMask).empty() ? result : nullptr;
    const std::weak_ptr<AGRConsumer> weakSelf = sharedFromThis<AGRConsumer>();
    DispatchQueue::main()->async([weakSelf, shown] {
        const auto self = weakSelf.lock();
        if (self && self->_handler)
            self->_handler(shown);
    });
}

void AGRConsumer::predict(std::shared_ptr<const AGRPredictionResult> result) {
    KS_ASSERT_MAIN_THREAD();
    auto& state = predictions();
    state.current = std::move(result);
    for (const auto& consumer : state.consumers) {
        if (const auto watcher = consumer.lock())
            watcher->_tell(state.current);
    }
}

std::shared_ptr<AGRFeedbackProvider> AGRFeedbackProvider::sharedInstance() {
    return SharedInstance<AGRFeedbackProvider>::get([] { return std::make_shared<AGRFeedbackProvider>(); });
}

void AGRFeedbackProvider::userEngagedItemOfResultWithMetadata(std::shared_ptr<const AGRItem> item,
                                                              std::shared_ptr<const AGRPredictionResult> result,
                                                              Value metadata) {
    _feedback.push_back({true, std::move(result), std::move(item), std::move(metadata)});
}

void AGRFeedbackProvider::userAbandonedResultWithMetadata(std::shared_ptr<const AGRPredictionResult> result,
                                                          Value metadata) {
    _feedback.push_back({false, std::move(result), nullptr, std::move(metadata)});
}
