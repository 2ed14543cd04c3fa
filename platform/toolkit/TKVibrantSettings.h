#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>

class TKColor;

// How a vibrant view is tinted from what lies behind it, as the toolkit's
// own views read it: the look (legibility style of the content, 0 for none)
// and the colour the view is tinted towards. The shell's vibrant settings
// build on it.
class TKVibrantSettings : public Object {
public:
    ~TKVibrantSettings() override = default;
    virtual std::int64_t style() const = 0;
    virtual const std::shared_ptr<const TKColor>& tintColor() const = 0;
};
