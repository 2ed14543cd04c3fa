#include "icons/KSKestrineApplicationIcon.h"

#include "base/KSDeviceClass.h"
#include "base/KSResourceImage.h"
#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKImage.h"
#include "iconartwork/IAIconImageMaker.h"
#include "iconartwork/IAIconVariant.h"
#include "icons/KSIconImageFormat.h"
#include "icons/KSIconStrings.h"
#include "toolkit/TKScreen.h"
#include "welkin/WKProcessManager.h"

namespace {

// A main screen this tall, in points, is a large tablet's.
constexpr double kLargeTabletReferenceHeight = 1024;

// "<resources>/Kestrine/<name>.png", the shell's artwork.
std::shared_ptr<TKImage> shellArtwork(std::string_view name) {
    return KSResourceImageNamed(KSIconStringTable, name);
}

} // namespace

std::shared_ptr<KSKestrineApplicationIcon> KSKestrineApplicationIcon::make() {
    KS_ASSERT(KSDeviceIsTablet(), "This icon can only be created on Slabra");
    auto icon = std::shared_ptr<KSKestrineApplicationIcon>(new KSKestrineApplicationIcon());
    // The icon is its own source: a reference that does not own it, so that
    // the icon does not keep itself alive; it lives exactly as long as itself.
    icon->addIconDataSource(
        std::shared_ptr<KSLeafIconDataSource>(std::shared_ptr<void>(), static_cast<KSLeafIconDataSource*>(icon.get())));
    return icon;
}

KSKestrineApplicationIcon::KSKestrineApplicationIcon() : KSLeafIcon("", std::nullopt) {}

std::shared_ptr<TKImage> KSKestrineApplicationIcon::_generateImageWithFormat(int format) {
    const std::optional<IAIconVariant> variant = IAIconVariant::forFormatScale(format, KSScaleForIconImageFormat(format));
    if (!variant) {
        return nullptr;
    }
    const std::shared_ptr<TKScreen> screen = TKScreen::mainScreen();
    const bool large = screen && screen->bounds().size.height > kLargeTabletReferenceHeight;
    std::shared_ptr<TKImage> artwork = shellArtwork(large ? kLargeArtworkName : kArtworkName);
    if (!artwork) {
        artwork = IAIconImageMaker::glyphArtworkForIdentifierVariant(
            WKProcessManager::kSystemApplicationBundleIdentifier, *variant);
    }
    return artwork ? IAIconImageMaker::iconForImageVariantOptions(*artwork, *variant, 0) : nullptr;
}

std::uint64_t KSKestrineApplicationIcon::iconPriority(const KSLeafIcon&) const { return 0; }

std::shared_ptr<TKImage> KSKestrineApplicationIcon::iconImageWithFormat(const KSLeafIcon&, int format) const {
    return _generateImageWithFormat(format);
}

std::shared_ptr<TKImage> KSKestrineApplicationIcon::iconDefaultImageWithFormat(const KSLeafIcon&, int format) const {
    return _generateImageWithFormat(format);
}

std::optional<std::string> KSKestrineApplicationIcon::iconDisplayNameForLocation(const KSLeafIcon&,
                                                                                 KSIconLocation) const {
    return KSIconLocalizedString(kDisplayNameKey);
}

bool KSKestrineApplicationIcon::iconCanEllipsizeLabel(const KSLeafIcon&) const { return false; }
bool KSKestrineApplicationIcon::iconCanTightenLabel(const KSLeafIcon&) const { return false; }
KSIconProgressState KSKestrineApplicationIcon::iconProgressState(const KSLeafIcon&) const {
    return KSIconProgressState::None;
}
double KSKestrineApplicationIcon::iconProgressPercent(const KSLeafIcon&) const { return 0; }
bool KSKestrineApplicationIcon::iconProgressIsPaused(const KSLeafIcon&) const { return false; }
Value KSKestrineApplicationIcon::iconBadgeNumberOrString(const KSLeafIcon&) const { return Value(); }
std::optional<std::string> KSKestrineApplicationIcon::iconFormattedAccessoryString(const KSLeafIcon&) const {
    return std::nullopt;
}
KSIconAccessoryType KSKestrineApplicationIcon::iconAccessoryType(const KSLeafIcon&) const {
    return KSIconAccessoryType::None;
}
bool KSKestrineApplicationIcon::iconIsRecentlyUpdated(const KSLeafIcon&) const { return false; }
bool KSKestrineApplicationIcon::iconIsBeta(const KSLeafIcon&) const { return false; }
bool KSKestrineApplicationIcon::iconSupportsUninstall(const KSLeafIcon&) const { return false; }
bool KSKestrineApplicationIcon::iconCompleteUninstall(const KSLeafIcon&) { return false; }
bool KSKestrineApplicationIcon::iconAllowsLaunch(const KSLeafIcon&) const { return true; }
bool KSKestrineApplicationIcon::iconLaunchFromLocationContext(const KSLeafIcon&, KSIconLocation,
                                                              const std::shared_ptr<Object>&) {
    return false;
}
