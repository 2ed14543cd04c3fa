#pragma once

#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

class DispatchQueue;

// The device's health store, simulated: whether the device keeps health data
// at all, and the applications (sources, by bundle identifier) that wrote
// some. Questions are answered on the store's own queue. Every store of the
// process sees the same data. Safe from any thread.
class VKHealthStore final : public Object {
public:
    // `error` is set when the store could not tell; `exists` is then false.
    using SourceAnswer = std::function<void(bool exists, const std::optional<std::string>& error)>;

    static bool isHealthDataAvailable();

    VKHealthStore();

    // Whether the application with `bundleIdentifier` wrote health data.
    void sourceExistsWithBundleIdentifier(const std::string& bundleIdentifier, SourceAnswer answer);
    // Deletes that application's health data; nothing is reported back.
    void deleteSourceWithBundleIdentifier(const std::string& bundleIdentifier);

    // Simulation.
    static void setHealthDataAvailable(bool available);
    static void addSourceWithBundleIdentifier(const std::string& bundleIdentifier);
    static std::set<std::string> sourceBundleIdentifiers();
    // The questions that follow fail with `error`, or go unanswered.
    static void setAnswerError(std::optional<std::string> error);
    static void setAnswersWithheld(bool withheld);

private:
    std::shared_ptr<DispatchQueue> _queue;
};
