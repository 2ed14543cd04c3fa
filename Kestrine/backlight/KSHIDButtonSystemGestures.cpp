#include "backlight/KSHIDButtonSystemGestures.h"

#include "backlight/KSBacklightHost.h"
#include "base/KSShellServices.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Object.h"
#include "foundation/SingletonRegistry.h"
#include "rearward/RWSHIDEvent.h"
#include "rearward/RWSHIDEventSystemClient.h"
#include "rearward/RWSHIDUsage.h"

#include <cstdint>

namespace {

constexpr const char* kQueueLabel = "KSHIDButtonSystemGesturesQueue";
constexpr double kLongBackPressDuration = 0.5;
constexpr std::uint32_t kGenericDesktopPage = 0x01;
constexpr std::uint32_t kMultiAxisControllerUsage = 0x08;
constexpr std::uint32_t kConsumerControlUsage = 0x01;

// The client and its long-press timer; the state lives on the button queue.
class KSHIDButtonSystemGestures final : public Object {
public:
    static std::shared_ptr<KSHIDButtonSystemGestures> sharedInstance() {
        return SharedInstance<KSHIDButtonSystemGestures>::get(
            [] { return std::make_shared<KSHIDButtonSystemGestures>(); });
    }

    void start() {
        if (!_queue) {
            _queue = DispatchQueue::serial(kQueueLabel);
        }
        if (_started || _client) {
            return;
        }
        _started = true;
        _client = RWSHIDEventSystemClient::create();
        _client->scheduleWithDispatchQueue(_queue);
        const std::weak_ptr<KSHIDButtonSystemGestures> weakSelf = sharedFromThis<KSHIDButtonSystemGestures>();
        _client->registerEventCallback([weakSelf](const std::shared_ptr<const RWSHIDEvent>& event) {
            if (const auto gestures = weakSelf.lock()) {
                gestures->_handleEvent(*event);
            }
        });
        _client->setMatchingMultiple({{kGenericDesktopPage, kMultiAxisControllerUsage, false},
                                      {kRWSHIDPageConsumer, kConsumerControlUsage, false},
                                      {kRWSHIDPageTelephony, std::nullopt, false}});
    }

private:
    // On the button queue.
    void _handleEvent(const RWSHIDEvent& event) {
        if (event.type() != RWSHIDEventType::Keyboard) {
            return;
        }
        if (event.usagePage() == kRWSHIDPageConsumer && event.usage() == kRWSHIDUsageConsumerBack) {
            // A new press, or its release, ends the timer of the one before.
            const std::uint64_t generation = ++_longPressGeneration;
            if (!event.isDown()) {
                return;
            }
            const std::weak_ptr<KSHIDButtonSystemGestures> weakSelf = sharedFromThis<KSHIDButtonSystemGestures>();
            _queue->after(kLongBackPressDuration, [weakSelf, generation] {
                const auto gestures = weakSelf.lock();
                if (!gestures || gestures->_longPressGeneration != generation) {
                    return;
                }
                ++gestures->_longPressGeneration;
                DispatchQueue::main()->async([] {
                    if (const auto& host = KSShellServices::current().backlight().backlightHost()) {
                        host->carBackButtonWasHeldLong();
                    }
                });
            });
        } else if (event.usagePage() == kRWSHIDPageTelephony && event.usage() == kRWSHIDUsageTelephonyDrop &&
                   !event.isDown()) {
            DispatchQueue::main()->async([] {
                if (const auto& host = KSShellServices::current().backlight().backlightHost()) {
                    host->carEndCallButtonWasReleased();
                }
            });
        }
    }

    std::shared_ptr<DispatchQueue> _queue;
    std::shared_ptr<RWSHIDEventSystemClient> _client;
    bool _started = false;
    std::uint64_t _longPressGeneration = 0;
};

} // namespace

void KSStartHIDButtonSystemGestures() {
    KSHIDButtonSystemGestures::sharedInstance()->start();
}
