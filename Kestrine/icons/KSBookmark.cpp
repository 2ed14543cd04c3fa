/*
 * Feeds a web clip's icon with title, image and uninstall answers, and works out what opens the
 * clip. Launching and asking for a tap's launch intent both go through _launchTargetForIcon, which
 * pairs the launch URL with either the icon's web-application container or the web browser. Badge,
 * progress and accessory answers are constants, since a clip has none of these. The first unlock
 * is passed on to listeners as a data source change.
 */
#include "icons/KSBookmark.h"

#include "base/KSShellServices.h"
#include "icons/KSIcon.h"
#include "icons/KSModelsHost.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationRestrictionController.h"
#include "applications/KSWebApplication.h"
#include "base/KSLog.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKImage.h"
#include "iconartwork/IAIconImageMaker.h"
#include "iconartwork/IAIconVariant.h"
#include "kestrinefoundation/KSFUserAuthenticationController.h"
#include "icons/KSBookmarkIcon.h"
#include "icons/KSIconImageFormat.h"
#include "icons/KSIconStrings.h"
#include "toolkit/TKWebClip.h"
#include "applications/KSActivationSettings.h"

// Observing starts here and not in the constructor, because a weak pointer to the bookmark can be
// had only once a shared pointer owns it.
std::shared_ptr<KSBookmark> KSBookmark::bookmarkWithWebClip(std::shared_ptr<TKWebClip> webClip) {
    auto bookmark = std::shared_ptr<KSBookmark>(new KSBookmark(std::move(webClip)));
    std::weak_ptr<KSBookmark> weakBookmark = bookmark;
    NotificationCenter::defaultCenter()->addObserver(
        weakBookmark, std::string(KSFUserAuthenticatedForFirstTimeNotification), nullptr,
        [weakBookmark](const Notification& notification) {
            if (auto self = weakBookmark.lock()) {
                self->_deviceUnlockedForFirstTime(notification);
            }
        });
    return bookmark;
}

KSBookmark::KSBookmark(std::shared_ptr<TKWebClip> webClip) : _webClip(std::move(webClip)) {
    KS_PARAMETER_ASSERT(_webClip != nullptr);
}

// Weak pointers to the bookmark have already expired at this point, so the handler would do
// nothing; this drops the registration itself.
KSBookmark::~KSBookmark() {
    NotificationCenter::defaultCenter()->removeObserver(this);
}

const std::string& KSBookmark::identifier() const {
    return _webClip->identifier();
}

// An empty identifier would otherwise yield a bare "webapp:" that names no clip. Callers take the
// missing URL as the sign that the clip can't be opened.
std::optional<std::string> KSBookmark::launchURL() const {
    if (identifier().empty()) {
        return std::nullopt;
    }
    return KSIconStringWithName(kLaunchURLFormat, identifier());
}

bool KSBookmark::isUninstallSupported() const {
    return !_webClip->removalDisallowed();
}

// Posts with the bookmark itself as the sender, so listeners can tell which source changed. It
// needs a shared owner, which the handler's lock provides.
void KSBookmark::_deviceUnlockedForFirstTime(const Notification&) {
    NotificationCenter::defaultCenter()->post(std::string(KSLeafIconDataSourceDidChangeNotification),
                                              sharedFromThis<KSBookmark>());
}

std::uint64_t KSBookmark::iconPriority(const KSLeafIcon&) const {
    return 0;
}

std::shared_ptr<TKImage> KSBookmark::iconImageWithFormat(const KSLeafIcon&, int format) const {
    const auto variant = IAIconVariant::forFormatScale(format, KSScaleForIconImageFormat(format));
    if (!variant) {
        return nullptr;
    }
    // The clip's own image comes first; a clip without one gets a glyph derived from its
    // identifier, so clips without images can still have an icon.
    const std::shared_ptr<TKImage> artwork =
        _webClip->iconImage() ? _webClip->iconImage()
                              : IAIconImageMaker::glyphArtworkForIdentifierVariant(identifier(), *variant);
    // Option 0 asks for the masked icon. The finished image, not the raw artwork, is what goes
    // through the memory-mapping step.
    return artwork ? KSIcon::memoryMappedIconImageForIconImage(
                         IAIconImageMaker::iconForImageVariantOptions(*artwork, *variant, 0))
                   : nullptr;
}

std::shared_ptr<TKImage> KSBookmark::iconDefaultImageWithFormat(const KSLeafIcon&, int) const {
    return nullptr;
}

std::optional<std::string> KSBookmark::iconDisplayNameForLocation(const KSLeafIcon&, KSIconLocation) const {
    return _webClip->title();
}

bool KSBookmark::iconCanEllipsizeLabel(const KSLeafIcon&) const {
    return true;
}

bool KSBookmark::iconCanTightenLabel(const KSLeafIcon&) const {
    return true;
}

KSIconProgressState KSBookmark::iconProgressState(const KSLeafIcon&) const {
    return KSIconProgressState::None;
}

double KSBookmark::iconProgressPercent(const KSLeafIcon&) const {
    return 0;
}

bool KSBookmark::iconProgressIsPaused(const KSLeafIcon&) const {
    return false;
}

Value KSBookmark::iconBadgeNumberOrString(const KSLeafIcon&) const {
    return Value();
}

std::optional<std::string> KSBookmark::iconFormattedAccessoryString(const KSLeafIcon&) const {
    return std::nullopt;
}

KSIconAccessoryType KSBookmark::iconAccessoryType(const KSLeafIcon&) const {
    return KSIconAccessoryType::None;
}

bool KSBookmark::iconIsRecentlyUpdated(const KSLeafIcon&) const {
    return false;
}

bool KSBookmark::iconIsBeta(const KSLeafIcon&) const {
    return false;
}

bool KSBookmark::iconSupportsUninstall(const KSLeafIcon&) const {
    return isUninstallSupported();
}

// The result of the removal on disk is handed back unchanged as the result of the uninstall.
bool KSBookmark::iconCompleteUninstall(const KSLeafIcon&) {
    return _webClip->removeFromDisk();
}

bool KSBookmark::iconAllowsLaunch(const KSLeafIcon&) const {
    return true;
}

// The target is resolved before anything is sent to the host, so a clip that nothing can open
// returns false without a launch request. The request carries the icon's location as its source
// and the leaf identifier beside the application's bundle identifier, because one browser or
// container can serve many clips.
bool KSBookmark::iconLaunchFromLocationContext(const KSLeafIcon& icon, KSIconLocation location,
                                               const std::shared_ptr<Object>&) {
    const std::optional<LaunchTarget> target = _launchTargetForIcon(icon);
    if (!target) {
        return false;
    }
    if (const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost()) {
        host->launch({.bundleIdentifier = target->application->bundleIdentifier(),
                      .source = KSLaunchSourceForIconLocation(location),
                      .leafIdentifier = icon.leafIdentifier(),
                      .url = target->url});
    }
    return true;
}

// Not a pure query for a full-screen clip: finding the target may already assign a container to
// the icon. If that container is still stopped and is still the first stopped one by identifier, a
// launch that follows picks it again.
std::optional<KSLaunchIntent> KSBookmark::iconLaunchIntent(const KSLeafIcon& icon) {
    const std::optional<LaunchTarget> target = _launchTargetForIcon(icon);
    if (!target) {
        return std::nullopt;
    }
    return KSLaunchIntent{.bundleIdentifier = target->application->bundleIdentifier(), .url = target->url};
}

// Resolves the URL first, then the application, and gives a target only when both exist, so
// callers may use the application without a null check. For example, a clip "A1" that is not
// full-screen gives the browser's record and "webapp:A1".
std::optional<KSBookmark::LaunchTarget> KSBookmark::_launchTargetForIcon(const KSLeafIcon& icon) const {
    std::optional<std::string> url = launchURL();
    if (!url) {
        KSLogIcon().error("Not launching %@: its web clip has no identifier to open",
                          _webClip->description());
        return std::nullopt;
    }
    std::shared_ptr<KSApplication> application;
    if (_webClip->fullScreen()) {
        // Only the clip's own icon knows which container shows it.
        const auto* bookmarkIcon = dynamic_cast<const KSBookmarkIcon*>(&icon);
        if (!bookmarkIcon) {
            return std::nullopt;
        }
        // May be null when every container is in front; the check after the branches covers that
        // and a missing browser alike.
        application = bookmarkIcon->matchedWebApplication();
    } else {
        const std::shared_ptr<KSApplicationController> registry =
            KSShellServices::current().applications().applicationController();
        const std::string browser(kWebBrowserBundleIdentifier);
        const std::shared_ptr<KSApplicationRestrictionController>& restrictions = registry->restrictionController();
        // No restriction controller counts as no restriction. A restricted browser is not looked
        // up, leaving the application null, so the clip does not open through it.
        if (!restrictions || !restrictions->isApplicationIdentifierRestricted(browser)) {
            application = registry->applicationWithBundleIdentifier(browser);
        }
    }
    if (!application) {
        KSLogIcon().error("Not launching %@: no application is free to open it", _webClip->description());
        return std::nullopt;
    }
    return LaunchTarget{std::move(application), std::move(*url)};
}
