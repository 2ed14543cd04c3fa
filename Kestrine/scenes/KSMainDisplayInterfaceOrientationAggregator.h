#pragma once

#include "foundation/Object.h"

// Decides the main display's interface orientation from everything that
// asks for one. Made by the application object.
class KSMainDisplayInterfaceOrientationAggregator final : public Object {
public:
    KSMainDisplayInterfaceOrientationAggregator() = default;
};
