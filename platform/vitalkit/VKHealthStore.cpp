/*
 * Simulates the health store with one set of data per process, guarded by a mutex. The static
 * setters change that data, and a question takes its answer from it under the lock, then delivers
 * it on the asking store's own queue. An answer thus shows the state when the question was asked,
 * even if the data changes before it is delivered.
 */
#include "vitalkit/VKHealthStore.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

#include <mutex>
#include <utility>

namespace {

// The fields below the mutex are read and written with it held.
struct HealthData {
    std::mutex mutex;
    bool available = false;
    std::set<std::string> sources;
    std::optional<std::string> error;
    bool withheld = false;
};

struct HealthDataInstance final : Object {
    HealthData data;
};

HealthData& healthData() {
    return SharedInstance<HealthDataInstance>::get([] { return std::make_shared<HealthDataInstance>(); })->data;
}

} // namespace

bool VKHealthStore::isHealthDataAvailable() {
    HealthData& data = healthData();
    std::lock_guard lock(data.mutex);
    return data.available;
}

VKHealthStore::VKHealthStore() : _queue(DispatchQueue::serial("com.orvane.vitalkit.store")) {}

void VKHealthStore::sourceExistsWithBundleIdentifier(const std::string& bundleIdentifier, SourceAnswer answer) {
    HealthData& data = healthData();
    bool exists = false;
    std::optional<std::string> error;
    {
        std::lock_guard lock(data.mutex);
        if (data.withheld) {
            // The answer is dropped and its callback is never called, even if answers are allowed
            // again later. This is checked before the error, so withholding wins over failing.
            return;
        }
        error = data.error;
        // With an error set, `exists` stays false even for a known source.
        exists = !error && data.sources.contains(bundleIdentifier);
    }
    // Queued after the lock is released, so the callback may itself call the store.
    _queue->async([answer = std::move(answer), exists, error = std::move(error)] { answer(exists, error); });
}

void VKHealthStore::deleteSourceWithBundleIdentifier(const std::string& bundleIdentifier) {
    HealthData& data = healthData();
    std::lock_guard lock(data.mutex);
    data.sources.erase(bundleIdentifier);
}

void VKHealthStore::setHealthDataAvailable(bool available) {
    HealthData& data = healthData();
    std::lock_guard lock(data.mutex);
    data.available = available;
}

void VKHealthStore::addSourceWithBundleIdentifier(const std::string& bundleIdentifier) {
    HealthData& data = healthData();
    std::lock_guard lock(data.mutex);
    data.sources.insert(bundleIdentifier);
}

std::set<std::string> VKHealthStore::sourceBundleIdentifiers() {
    HealthData& data = healthData();
    std::lock_guard lock(data.mutex);
    return data.sources;
}

void VKHealthStore::setAnswerError(std::optional<std::string> error) {
    HealthData& data = healthData();
    std::lock_guard lock(data.mutex);
    data.error = std::move(error);
}

void VKHealthStore::setAnswersWithheld(bool withheld) {
    HealthData& data = healthData();
    std::lock_guard lock(data.mutex);
    data.withheld = withheld;
}
