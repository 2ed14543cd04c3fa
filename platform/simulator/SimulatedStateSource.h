#pragma once

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

#include <memory>
#include <string>

// A part of the simulated device whose whole state is one value that changes
// only by simulation (tests, the control channel). `Service` is the platform
// service it implements (a PlatformStateService), whose change notification
// it posts in process with the source as object after each change. A registry
// singleton; main thread only.
template <typename Source, typename Service> class SimulatedStateSource : public Service {
public:
    using State = typename Service::State;

    static std::shared_ptr<Source> sharedInstance() {
        return SharedInstance<Source>::get([] { return std::make_shared<Source>(); });
    }
    static std::shared_ptr<Source> sharedInstanceIfExists() { return SharedInstance<Source>::ifExists(); }

    const State& state() const override {
        KS_ASSERT_MAIN_THREAD();
        return _state;
    }
    // Makes `state` the source's, posting the change notification when it differs.
    void setState(const State& state) {
        KS_ASSERT_MAIN_THREAD();
        if (state == _state) {
            return;
        }
        _state = state;
        NotificationCenter::defaultCenter()->post(std::string(Service::kDidChangeNotification),
                                                  this->template sharedFromThis<Source>());
    }

private:
    State _state;
};
