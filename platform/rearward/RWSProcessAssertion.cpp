#include "rearward/RWSProcessAssertion.h"

#include "rearward/RWLogCategories.h"
#include "rearward/RWSRecordRequest.h"

#include "welkin/WKApplicationProcess.h"
#include "welkin/WKProcessAssertion.h"
#include "welkin/WKProcessManager.h"

#include "sillwork/SWDescriptionBuilder.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace {

// The valid assertions, in the order they were taken. An assertion leaves the
// list (under the mutex) before it is destroyed, so the pointers are always
// to live objects.
struct ValidAssertions {
    std::mutex mutex;
    std::vector<const RWSProcessAssertion*> assertions;
};

std::shared_ptr<ValidAssertions> validAssertions() {
    return SharedInstance<ValidAssertions>::get([] { return std::make_shared<ValidAssertions>(); });
}

// The process of the application that runs now.
std::shared_ptr<WKApplicationProcess> runningProcessForBundleIdentifier(const std::string& bundleIdentifier) {
    for (const std::shared_ptr<WKApplicationProcess>& process :
         WKProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(bundleIdentifier)) {
        if (process->isRunning()) {
            return process;
        }
    }
    return nullptr;
}

Value historyArguments(const RWSProcessAssertion& assertion) {
    return Value{{"bundleIdentifier", assertion.bundleIdentifier()},
                 {"flags", assertion.flags()},
                 {"reason", assertion.reason()},
                 {"name", assertion.name()}};
}

} // namespace

RWSProcessAssertion::RWSProcessAssertion(std::string bundleIdentifier, std::uint32_t flags,
                                         std::int64_t reason, std::string name, Handler handler)
    : _bundleIdentifier(std::move(bundleIdentifier)), _flags(flags), _reason(reason), _name(std::move(name)) {
    KS_ASSERT_MAIN_THREAD();
    const std::shared_ptr<WKApplicationProcess> process =
        runningProcessForBundleIdentifier(_bundleIdentifier);
    const bool acquired = process != nullptr;
    Value arguments = historyArguments(*this);
    arguments.set("acquired", acquired);
    RWSRecordRequest("processAssertionAcquire", std::move(arguments));
    if (acquired) {
        if ((_flags & kRWSProcessAssertionFlagPreventSuspend) != 0) {
            _processAssertion = std::make_shared<WKProcessAssertion>(process, _name);
        }
        const std::shared_ptr<ValidAssertions> valid = validAssertions();
        std::lock_guard lock(valid->mutex);
        valid->assertions.push_back(this);
        _valid = true;
        RWLogProcess().info("Acquired %@", description());
    } else {
        RWLogProcess().error("Could not acquire the process assertion \"%@\": %@ does not run", _name,
                             _bundleIdentifier);
    }
    if (handler) {
        DispatchQueue::main()->async([handler = std::move(handler), acquired] { handler(acquired); });
    }
}

RWSProcessAssertion::~RWSProcessAssertion() {
    invalidate();
}

std::vector<RWSProcessAssertion::Hold>
RWSProcessAssertion::validHoldsForBundleIdentifier(const std::string& bundleIdentifier) {
    const std::shared_ptr<ValidAssertions> valid = validAssertions();
    std::lock_guard lock(valid->mutex);
    std::vector<Hold> found;
    for (const RWSProcessAssertion* assertion : valid->assertions) {
        if (assertion->bundleIdentifier() == bundleIdentifier) {
            found.push_back({assertion->reason(), assertion->name()});
        }
    }
    return found;
}

void RWSProcessAssertion::invalidate() {
    if (!_valid.exchange(false)) {
        return;
    }
    {
        const std::shared_ptr<ValidAssertions> valid = validAssertions();
        std::lock_guard lock(valid->mutex);
        std::erase(valid->assertions, this);
    }
    if (_processAssertion) {
        _processAssertion->invalidate();
    }
    RWSRecordRequest("processAssertionInvalidate", historyArguments(*this));
    RWLogProcess().info("Invalidated the process assertion \"%@\" for %@", _name, _bundleIdentifier);
}

std::string RWSProcessAssertion::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_bundleIdentifier, "bundleIdentifier");
    builder.appendIntegerWithName(_reason, "reason");
    builder.appendStringWithName(_name, "name");
    builder.appendUnsignedIntegerWithName(_flags, "flags");
    builder.appendBoolWithName(isValid(), "valid");
    return builder.build();
}
