#pragma once

#include "foundation/Object.h"

#include <memory>
#include <utility>

class TKGestureRecognizer;
class TKInteractionProgress;

// What drives an interactive transition: either a progress the transaction
// follows directly, or the gesture it reads one from. Exactly one of the two
// is set. Main thread only.
class KSWorkspaceInteractionContext final : public Object {
public:
    explicit KSWorkspaceInteractionContext(std::shared_ptr<TKInteractionProgress> interactionProgress)
        : _interactionProgress(std::move(interactionProgress)) {}
    explicit KSWorkspaceInteractionContext(std::shared_ptr<TKGestureRecognizer> gestureRecognizer)
        : _gestureRecognizer(std::move(gestureRecognizer)) {}

    const std::shared_ptr<TKInteractionProgress>& interactionProgress() const { return _interactionProgress; }
    const std::shared_ptr<TKGestureRecognizer>& gestureRecognizer() const { return _gestureRecognizer; }

private:
    const std::shared_ptr<TKInteractionProgress> _interactionProgress;
    const std::shared_ptr<TKGestureRecognizer> _gestureRecognizer;
};
