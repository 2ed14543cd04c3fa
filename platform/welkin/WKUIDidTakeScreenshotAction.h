#pragma once

#include "welkin/WKSAction.h"

// The host tells an application's scene that a screenshot of its display was
// just taken; it expects no answer.
class WKUIDidTakeScreenshotAction final : public WKSAction {
public:
    WKUIDidTakeScreenshotAction() = default;
};
