#pragma once

#include "sillwork/SWDescriptionProviding.h"
#include "sillwork/SWInvalidatable.h"

#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

class DispatchQueue;

// A claim held by whoever made it ("DisableUnlockAssertion" for a reason),
// valid until it is invalidated. The first `invalidate` runs the
// invalidation block once on the assertion's queue: in place when the
// caller already runs there, else on a later turn of that queue. Dropping
// the assertion without invalidating it runs nothing: its holder ends it.
// Safe from any thread; invalidating off the queue needs the assertion to be
// held by a std::shared_ptr.
class SWSimpleAssertion : public Object, public SWInvalidatable, public SWDescriptionProviding {
public:
    using InvalidationBlock = std::function<void(SWSimpleAssertion& assertion)>;

    SWSimpleAssertion(std::string identifier, std::string reason, std::shared_ptr<DispatchQueue> queue,
                      InvalidationBlock invalidationBlock);
    SWSimpleAssertion(const SWSimpleAssertion&) = delete;
    SWSimpleAssertion& operator=(const SWSimpleAssertion&) = delete;

    const std::string& identifier() const { return _identifier; }
    const std::string& reason() const { return _reason; }
    bool isValid() const;

    void invalidate() override;

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;

private:
    const std::string _identifier;
    const std::string _reason;
    const std::shared_ptr<DispatchQueue> _queue;
    mutable std::mutex _mutex;
    InvalidationBlock _invalidationBlock;
    bool _valid = true;
};
