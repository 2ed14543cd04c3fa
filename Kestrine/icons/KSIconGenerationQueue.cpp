/*
 * Keeps one serial queue in a holder that the singleton registry creates on demand, so callers
 * share a single drawing order for icon images.
 */
#include "icons/KSIconGenerationQueue.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

namespace {

struct KSIconGenerationQueueHolder {
    std::shared_ptr<DispatchQueue> queue = DispatchQueue::serial(std::string(KSIconGenerationQueueLabel));
};

} // namespace

std::shared_ptr<DispatchQueue> KSIconGenerationQueue() {
    return SharedInstance<KSIconGenerationQueueHolder>::get(
               [] { return std::make_shared<KSIconGenerationQueueHolder>(); })
        ->queue;
}
