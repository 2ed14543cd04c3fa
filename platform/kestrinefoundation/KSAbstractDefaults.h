#pragma once

#include "foundation/Executor.h"
#include "foundation/UserDefaults.h"
#include "sillwork/SWAbstractDefaultDomain.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The shell's own preference domain.
inline constexpr std::string_view KSDefaultsDomain = "com.orvane.kestrine";

// The base of the shell's preference objects: the groups of its own domain
// (whose keys are their property names) and the containers that hand them out.
//
// Observation: after a change of any of the named defaults (property names of
// this object) the block runs on `queue`; changes that come while a run is
// still queued share it. The observation lasts until the returned object is
// invalidated.
class KSAbstractDefaults : public SWAbstractDefaultDomain {
public:
    // The shell's own domain.
    KSAbstractDefaults();

    std::shared_ptr<UserDefaultsObservation>
    observeDefaultsOnQueueWithBlock(const std::vector<std::string>& defaults, std::shared_ptr<Executor> queue,
                                    std::function<void()> block);
    std::shared_ptr<UserDefaultsObservation> observeDefaultOnQueueWithBlock(const std::string& defaultName,
                                                                            std::shared_ptr<Executor> queue,
                                                                            std::function<void()> block);

    // Writes out changes whose writing failed; true when the domain's file is
    // up to date.
    bool synchronizeDefaults();

protected:
    // A child object made with its plain constructor on first use, once even
    // when first asked from several threads at the same time, then kept.
    template <class T> class LazyMember {
    public:
        std::shared_ptr<T> get() const {
            std::call_once(_once, [this] { _object = std::make_shared<T>(); });
            return _object;
        }

    private:
        mutable std::once_flag _once;
        mutable std::shared_ptr<T> _object;
    };

    // Binds each name of `defaults` as a property stored under the key of the
    // same name, with its default (null: none), registered with the store.
    void bindPropertiesWithDefaults(std::initializer_list<std::pair<std::string_view, Value>> defaults);
};
