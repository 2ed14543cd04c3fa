#pragma once

#include <memory>
#include <string>
#include <sys/types.h>

class KSDaemonContext;
class KSDaemonRequest;

// The features other processes switched on through the shell's services, by
// process and key. The first request under a key runs its enabler, removing
// it runs its disabler, and when the process exits every request it still
// holds runs its disabler. Enablers and disablers run later on the main
// queue, never inside the call. Class-level state on the serial queue
// "com.orvane.kestrineservices.daemonqueue"; the calls wait for it, so they
// must not be made from it.
class KSDaemonHandler final {
public:
    static constexpr const char* kQueueName = "com.orvane.kestrineservices.daemonqueue";

    KSDaemonHandler() = delete;

    // false only when the process cannot be watched (process 0, for one).
    static bool addRequestForKeyForDaemonPid(const std::shared_ptr<KSDaemonRequest>& request,
                                             const std::string& key, pid_t pid);
    static void removeRequestForKeyForDaemonPid(const std::string& key, pid_t pid);
    // "KSDaemonHandler state -> (...)", the processes in ascending order.
    static std::string stateDescription();
    // On the daemon queue: the context was cancelled.
    static void noteDaemonCanceled(const KSDaemonContext& context);
};
