#pragma once

#include "scenes/KSLayoutElementDescriptor.h"

#include <memory>

class KSLayoutElement;

// A descriptor that makes the layout elements standing for it.
class KSLayoutElementProviding : public KSLayoutElementDescriptor {
public:
    // The element for the descriptor's own role.
    virtual std::shared_ptr<KSLayoutElement> layoutElement() const = 0;
    // nullptr when the descriptor cannot take `role`.
    virtual std::shared_ptr<KSLayoutElement> layoutElementForRole(KSLayoutRole role) const = 0;
};
