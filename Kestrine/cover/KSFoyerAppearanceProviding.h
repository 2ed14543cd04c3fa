#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KSFoyerComponent;
class TKColor;
class TKLegibilitySettings;

// The style of the cover background behind the content; a union keeps the
// larger style, so the darker styles win.
enum class KSFoyerBackgroundStyle : std::int64_t {
    Inherit = 0,
    Default = 1,
    DarkenSourceOver = 2,
    BlurOnly = 3,
    Light = 4,
    LightWithTint = 5,
    MediumDark = 6,
    Dark = 7,
};

// What a participant says of how the cover looks while it is shown.
class KSFoyerAppearanceProviding {
public:
    virtual ~KSFoyerAppearanceProviding() = default;

    virtual std::string appearanceIdentifier() const = 0;
    virtual KSFoyerBackgroundStyle backgroundStyle() const = 0;
    // A set: each component once, in no defined order.
    virtual std::vector<std::shared_ptr<KSFoyerComponent>> components() const = 0;
    virtual std::shared_ptr<const TKLegibilitySettings> legibilitySettings() const = 0;
    virtual std::shared_ptr<const TKColor> backgroundColor() const = 0;
};
