#pragma once

#include "workspace/KSFoyerEventHandling.h"

#include "foundation/Object.h"

#include <functional>
#include <memory>

// An event handler made of two blocks: one that says whether a button event
// would be handled, one that handles events. A missing block answers false.
class KSFoyerBlockEventHandler final : public Object, public KSFoyerEventHandling {
public:
    using Block = std::function<bool(const std::shared_ptr<const KSFoyerEvent>& event)>;

    KSFoyerBlockEventHandler() = default;
    KSFoyerBlockEventHandler(Block buttonPredicate, Block eventBlock);

    const Block& buttonPredicate() const { return _buttonPredicate; }
    const Block& eventBlock() const { return _eventBlock; }

    bool handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) override;
    bool wouldHandleButtonEvent(const std::shared_ptr<const KSFoyerEvent>& event) const override;

private:
    Block _buttonPredicate;
    Block _eventBlock;
};
