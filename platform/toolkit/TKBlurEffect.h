#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>

class TKBackdropViewSettings;

// The blur styles of visual-effect views.
enum class TKBlurEffectStyle : std::int64_t { ExtraLight = 0, Light = 1, Dark = 2 };

// A blur that a visual-effect view shows, described by its backdrop settings.
// Subclasses give other settings by overriding effectSettings().
class TKBlurEffect : public Object {
public:
    static std::shared_ptr<TKBlurEffect> effectWithStyle(TKBlurEffectStyle style);
    explicit TKBlurEffect(TKBlurEffectStyle style) : _style(style) {}
    ~TKBlurEffect() override = default;

    TKBlurEffectStyle style() const { return _style; }
    // The dark style draws at high graphics quality; the others are plain blurs.
    virtual std::shared_ptr<TKBackdropViewSettings> effectSettings() const;

private:
    TKBlurEffectStyle _style;
};
