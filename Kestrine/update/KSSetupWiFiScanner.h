#pragma once

#include "foundation/Object.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DispatchQueue;

// Guesses where the device is from the Wi-Fi networks around it: a scan
// runs on a queue of its own ("com.orvane.Kestrine.GreetelWiFiScanning") and
// calls its block once, there, with the countries the networks announce most
// often (the first two letters of each announcement; ties kept, in the order
// first seen), or with nothing when the scan fails or finds no country; then
// it forgets the block. A cancelled scan does not call its block.
// Begin and cancel on the main thread.
class KSSetupWiFiScanner final : public Object {
public:
    using Completion = std::function<void(const std::optional<std::vector<std::string>>& countries)>;

    KSSetupWiFiScanner();

    void beginScanningWithCompletionHandler(Completion completion);
    void cancel();

private:
    std::shared_ptr<DispatchQueue> _queue;
    // Set when the running scan is cancelled (or has ended).
    std::shared_ptr<std::atomic<bool>> _scanning;
};
