#pragma once

#include "foundation/Object.h"

#include <memory>
#include <utility>

class TKGestureRecognizer;

// What drives an interactive transition: the gesture whose progress the
// transaction follows. Main thread only.
class KSWorkspaceInteractionContext final : public Object {
public:
    explicit KSWorkspaceInteractionContext(std::shared_ptr<TKGestureRecognizer> gestureRecognizer)
        : _gestureRecognizer(std::move(gestureRecognizer)) {}

    const std::shared_ptr<TKGestureRecognizer>& gestureRecognizer() const { return _gestureRecognizer; }

private:
    const std::shared_ptr<TKGestureRecognizer> _gestureRecognizer;
};
