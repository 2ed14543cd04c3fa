#pragma once

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Object.h"
#include "foundation/SingletonRegistry.h"

#include <memory>
#include <string>

// A part of the simulated device whose whole state is one value that changes
// only by simulation (tests). `Source` names its change notification as
// `kDidChangeNotification`, posted in process with the source as object after
// each change. A registry singleton; main thread only.
template <typename Source, typename State> class SimulatedStateSource : public Object {
public:
    static std::shared_ptr<Source> sharedInstance() {
        return SharedInstance<Source>::get([] { return std::make_shared<Source>(); });
    }
    static std::shared_ptr<Source> sharedInstanceIfExists() { return SharedInstance<Source>::ifExists(); }

    const State& state() const {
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
        NotificationCenter::defaultCenter()->post(std::string(Source::kDidChangeNotification),
                                                  this->template sharedFromThis<Source>());
    }

private:
    State _state;
};
