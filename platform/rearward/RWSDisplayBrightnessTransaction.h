#pragma once

#include "foundation/Object.h"

#include <memory>

class RWSBrightness;

// A brightness change in progress (RWSBrightness): it lasts until the last
// reference to it goes, which ends it.
class RWSDisplayBrightnessTransaction final : public Object {
public:
    explicit RWSDisplayBrightnessTransaction(std::weak_ptr<RWSBrightness> brightness);
    ~RWSDisplayBrightnessTransaction() override;
    RWSDisplayBrightnessTransaction(const RWSDisplayBrightnessTransaction&) = delete;
    RWSDisplayBrightnessTransaction& operator=(const RWSDisplayBrightnessTransaction&) = delete;

private:
    const std::weak_ptr<RWSBrightness> _brightness;
};
