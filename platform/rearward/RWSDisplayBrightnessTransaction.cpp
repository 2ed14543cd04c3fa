/*
 * Ties an open brightness transaction to an object's lifetime: the destructor records the end and
 * tells the brightness on the main thread.
 */
#include "rearward/RWSDisplayBrightnessTransaction.h"

#include "rearward/RWSBrightness.h"
#include "rearward/RWSRecordRequest.h"

#include "dispatch/DispatchQueue.h"

#include <utility>

RWSDisplayBrightnessTransaction::RWSDisplayBrightnessTransaction(std::weak_ptr<RWSBrightness> brightness)
    : _brightness(std::move(brightness)) {}

RWSDisplayBrightnessTransaction::~RWSDisplayBrightnessTransaction() {
    RWSRecordRequest("brightnessTransactionEnd");
    // Captures a copy of the weak pointer rather than this, because the queued call runs after the
    // transaction is destroyed.
    const auto end = [brightness = _brightness] {
        if (std::shared_ptr<RWSBrightness> strong = brightness.lock()) {
            strong->_transactionDidEnd();
        }
    };
    // The brightness is main-thread state; a transaction dropped elsewhere ends there.
    if (DispatchQueue::isMainThread()) {
        end();
    } else {
        DispatchQueue::main()->async(end);
    }
}
