#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

// The system's power messages.
inline constexpr std::uint32_t kSystemPowerMessageCanSystemSleep = 0xE0000270;
inline constexpr std::uint32_t kSystemPowerMessageSystemWillSleep = 0xE0000280;
inline constexpr std::uint32_t kSystemPowerMessageSystemWillNotSleep = 0xE0000290;
inline constexpr std::uint32_t kSystemPowerMessageSystemHasPoweredOn = 0xE0000300;
inline constexpr std::uint32_t kSystemPowerMessageSystemWillPowerOn = 0xE0000320;

// Posted system-wide when the events scheduled with the power management change.
inline constexpr std::string_view kSystemPowerScheduledEventsChangedNotification =
    "com.orvane.system.powermanagement.scheduledevents";

// The system's power management as the shell's process sees it, simulated:
// the root power domain's properties, the sleep and wake messages sent to the
// one registered client (which must allow a sleep it is asked about), and the
// kernel's reason for the last wake. Messages are sent by simulation (tests,
// the control channel) and delivered at once. A registry singleton; main
// thread only.
class SystemPower final : public Object {
public:
    using MessageHandler = std::function<void(std::uint32_t message, std::intptr_t notificationID)>;

    static std::shared_ptr<SystemPower> sharedInstance();

    // "System Boot Complete", "System Idle Seconds", ...; none when never set.
    void setRootDomainProperty(const std::string& key, Value value) { _rootDomainProperties[key] = std::move(value); }
    Value rootDomainProperty(std::string_view key) const;

    // The client of the system's power messages; a later one replaces it.
    void registerForSystemPower(MessageHandler handler) { _handler = std::move(handler); }
    bool isRegistered() const { return static_cast<bool>(_handler); }
    // The client lets the power change of that message go ahead.
    void allowPowerChange(std::intptr_t notificationID) { _allowed.insert(notificationID); }
    bool wasPowerChangeAllowed(std::intptr_t notificationID) const { return _allowed.contains(notificationID); }

    // Simulation: the system sends `message` to the client; answers the
    // message's notification id (0 when there is no client). After a
    // "has powered on" message the wake observers are told, client or not.
    std::intptr_t sendMessage(std::uint32_t message);

    // Told after each wake of the system, in the order they were added; the
    // token removes the observer.
    using WakeObserver = std::function<void()>;
    std::uint64_t addWakeObserver(WakeObserver observer);
    void removeWakeObserver(std::uint64_t token) { _wakeObservers.erase(token); }

    // The events scheduled to wake or power on the system: an array of
    // dictionaries with at least "time" (a date) and "scheduledby" (who
    // scheduled it); none when nothing is scheduled.
    const Value& copyScheduledPowerEvents() const { return _scheduledPowerEvents; }
    // Simulation: replaces the scheduled events and posts the change.
    void setScheduledPowerEvents(Value events);

    // Empty when the kernel gives none.
    const std::string& wakeReason() const { return _wakeReason; }
    void setWakeReason(std::string reason) { _wakeReason = std::move(reason); }

private:
    std::map<std::string, Value, std::less<>> _rootDomainProperties;
    MessageHandler _handler;
    std::intptr_t _nextNotificationID = 1;
    std::set<std::intptr_t> _allowed;
    std::string _wakeReason;
    Value _scheduledPowerEvents;
    std::map<std::uint64_t, WakeObserver> _wakeObservers;
    std::uint64_t _nextWakeObserverToken = 1;
};
