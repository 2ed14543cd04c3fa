#pragma once

#include "base/KSWindowLayoutStrategy.h"

#include "foundation/Object.h"

#include <memory>

// The strategy of every window that names none: it keeps the frame the
// window was initialised with, and clips.
class KSDefaultWindowLayoutStrategy final : public Object, public KSWindowLayoutStrategy {
public:
    static std::shared_ptr<KSDefaultWindowLayoutStrategy> create();

    Rect frameForWindow(const KSWindow& window) const override;
    bool shouldClipForWindow(const KSWindow& window) const override;
};
