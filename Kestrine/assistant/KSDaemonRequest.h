#pragma once

#include "foundation/Object.h"

#include <functional>
#include <memory>

class DispatchQueue;

// A feature another process switched on through the shell's services, with
// the blocks that switch it on and off again. Either block may be missing.
class KSDaemonRequest final : public Object {
public:
    using Block = std::function<void()>;

    static std::shared_ptr<KSDaemonRequest> requestWithEnablerDisabler(Block enabler, Block disabler);

    KSDaemonRequest(Block enabler, Block disabler)
        : _enabler(std::move(enabler)), _disabler(std::move(disabler)) {}

    const Block& enabler() const { return _enabler; }
    const Block& disabler() const { return _disabler; }
    // Runs the block later on `queue`; nothing without a block.
    void dispatchEnablerOnQueue(const std::shared_ptr<DispatchQueue>& queue) const;
    void dispatchDisablerOnQueue(const std::shared_ptr<DispatchQueue>& queue) const;

private:
    const Block _enabler;
    const Block _disabler;
};
