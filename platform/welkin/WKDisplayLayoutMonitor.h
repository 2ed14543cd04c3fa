#pragma once

#include "welkin/WKDisplayLayout.h"
#include "welkin/WKLockedObserverList.h"
#include "welkin/WKSDisplay.h"

#include "foundation/Object.h"

#include <memory>

class WKDisplayLayoutMonitor;

// Hears each layout a monitor's display publishes, on the main thread.
class WKDisplayLayoutObserver {
public:
    virtual ~WKDisplayLayoutObserver() = default;

    virtual void layoutMonitorDidUpdateDisplayLayout(const std::shared_ptr<WKDisplayLayoutMonitor>& monitor,
                                                     const std::shared_ptr<const WKDisplayLayout>& layout) = 0;
};

// Watches the layout of one display type: hands its observers every layout
// published for it (WKDisplayLayoutDidUpdateNotification), in order, and
// answers the one published last. Observers are held weakly and may come and
// go from any thread; they are called on the main thread, where the layouts
// are published.
class WKDisplayLayoutMonitor final : public Object {
public:
    // The one monitor of `displayType`, made on first use and kept; nullptr
    // for a type that is not valid.
    static std::shared_ptr<WKDisplayLayoutMonitor> sharedMonitorForDisplayType(WKSDisplayType displayType);
    // A monitor of its own for `displayType`, watching from now on; nullptr,
    // with a log line, for a type that is not valid.
    static std::shared_ptr<WKDisplayLayoutMonitor> monitorForDisplayType(WKSDisplayType displayType);

    explicit WKDisplayLayoutMonitor(WKSDisplayType displayType) : _displayType(displayType) {}
    ~WKDisplayLayoutMonitor() override;

    WKSDisplayType displayType() const { return _displayType; }
    // The display's layout as last published; main thread.
    std::shared_ptr<const WKDisplayLayout> currentLayout() const;

    // Adding an observer already there does nothing.
    void addObserver(const std::shared_ptr<WKDisplayLayoutObserver>& observer);
    void removeObserver(const WKDisplayLayoutObserver* observer);

    // "<WKDisplayLayoutMonitor: 0x...; displayType = 0>"
    std::string description() const override;

private:
    void _startWatching();
    void _layoutDidUpdate();

    WKSDisplayType _displayType;
    WKLockedObserverList<WKDisplayLayoutObserver> _observers;
};
