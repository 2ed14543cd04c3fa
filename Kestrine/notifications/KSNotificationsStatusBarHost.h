#pragma once

#include <memory>
#include <string>

class KSQuietModeStateAggregator;
class Object;

// What the notification routing tells the status bar above it: the quiet
// mode state it follows, whether an alarm is set, and the shell's own status
// bar hidden while a banner shows. The shell registers it when it starts
// (KSInstallShellHosts); without a host the status bar hears nothing and
// nothing is hidden. Main thread only.
class KSNotificationsStatusBarHost {
public:
    virtual ~KSNotificationsStatusBarHost() = default;

    virtual void setQuietModeStateAggregator(const std::shared_ptr<KSQuietModeStateAggregator>& aggregator) = 0;
    virtual void setAlarmEnabled(bool enabled) = 0;
    // The shell's status bar hidden at `level` (0 to 10) for `reason` while the
    // answer is held; letting it go shows the bar again.
    virtual std::shared_ptr<Object> hideShellStatusBar(unsigned level, const std::string& reason) = 0;
};
