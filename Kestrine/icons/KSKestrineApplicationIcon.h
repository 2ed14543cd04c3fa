#pragma once

#include "foundation/Object.h"
#include "icons/KSLeafIcon.h"
#include "icons/KSLeafIconDataSource.h"

#include <memory>
#include <string_view>

// The shell's own icon, where applications are listed for the keyboard's
// application switcher on a tablet. It is its own data source: it shows the
// shell's artwork and name and neither launches nor uninstalls. It has no
// leaf identifier and no bundle identifier, so no layout ever holds it.
// Main thread only.
class KSKestrineApplicationIcon final : public KSLeafIcon, public KSLeafIconDataSource {
public:
    static constexpr std::string_view kDisplayNameKey = "COMMAND_TAB_KESTRINE_DISPLAY_NAME";
    static constexpr std::string_view kArtworkName = "KestrineAppIconSlabra2x";
    // For a tablet whose main screen is more than 1024 points high.
    static constexpr std::string_view kLargeArtworkName = "KestrineAppIconSlabraLarge2x";

    // Only on a tablet: asserts "This icon can only be created on Slabra" elsewhere.
    static std::shared_ptr<KSKestrineApplicationIcon> make();

    std::optional<std::string> leafIdentifier() const override { return std::nullopt; }

    std::uint64_t iconPriority(const KSLeafIcon& icon) const override;
    std::shared_ptr<TKImage> iconImageWithFormat(const KSLeafIcon& icon, int format) const override;
    std::shared_ptr<TKImage> iconDefaultImageWithFormat(const KSLeafIcon& icon, int format) const override;
    std::optional<std::string> iconDisplayNameForLocation(const KSLeafIcon& icon,
                                                          KSIconLocation location) const override;
    bool iconCanEllipsizeLabel(const KSLeafIcon& icon) const override;
    bool iconCanTightenLabel(const KSLeafIcon& icon) const override;
    KSIconProgressState iconProgressState(const KSLeafIcon& icon) const override;
    double iconProgressPercent(const KSLeafIcon& icon) const override;
    bool iconProgressIsPaused(const KSLeafIcon& icon) const override;
    Value iconBadgeNumberOrString(const KSLeafIcon& icon) const override;
    std::optional<std::string> iconFormattedAccessoryString(const KSLeafIcon& icon) const override;
    KSIconAccessoryType iconAccessoryType(const KSLeafIcon& icon) const override;
    bool iconIsRecentlyUpdated(const KSLeafIcon& icon) const override;
    bool iconIsBeta(const KSLeafIcon& icon) const override;
    bool iconSupportsUninstall(const KSLeafIcon& icon) const override;
    bool iconCompleteUninstall(const KSLeafIcon& icon) override;
    bool iconAllowsLaunch(const KSLeafIcon& icon) const override;
    bool iconLaunchFromLocationContext(const KSLeafIcon& icon, KSIconLocation location,
                                       const std::shared_ptr<Object>& context) override;

private:
    KSKestrineApplicationIcon();

    // The shell's artwork made into an icon of the format; without artwork in
    // the resources, the glyph of the shell's bundle identifier.
    static std::shared_ptr<TKImage> _generateImageWithFormat(int format);
};
