#pragma once

#include "welkin/WKSAction.h"

// An application's scene hands the host a back press it did not handle
// itself. It expects no answer.
class WKUIHandleBackAction final : public WKSAction {
public:
    WKUIHandleBackAction() = default;
};
