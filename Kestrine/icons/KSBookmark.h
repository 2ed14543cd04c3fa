#pragma once

#include "foundation/Object.h"
#include "icons/KSLeafIconDataSource.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class KSApplication;
class Notification;
class TKWebClip;

// The data source of a web clip's icon: the clip's title and image; launching
// opens the clip, a full-screen one in a web-application container of its
// own, any other in the web browser; uninstalling removes the clip from disk.
// Main thread only.
class KSBookmark final : public Object, public KSLeafIconDataSource {
public:
    // The URL a clip is opened with, filled with its identifier.
    static constexpr std::string_view kLaunchURLFormat = "webapp:%@";
    // The web browser, which opens the clips that are not full-screen.
    static constexpr std::string_view kWebBrowserBundleIdentifier = "com.orvane.Roamer";

    // Requires the web clip.
    static std::shared_ptr<KSBookmark> bookmarkWithWebClip(std::shared_ptr<TKWebClip> webClip);
    ~KSBookmark() override;

    const std::shared_ptr<TKWebClip>& webClip() const { return _webClip; }
    const std::string& identifier() const;
    // "webapp:<identifier>"; none for a clip without an identifier.
    std::optional<std::string> launchURL() const;
    bool isUninstallSupported() const;

    // KSLeafIconDataSource. Launching answers whether an application was
    // activated, and a tap's intent is nothing, when nothing opens the clip:
    // not for a clip without a launch URL, a full-screen clip asked by an
    // icon that is not its bookmark icon or with no container free, nor
    // without a web browser.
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
    // The application that opens the clip, with the clip's launch URL.
    std::optional<KSLaunchIntent> iconLaunchIntent(const KSLeafIcon& icon) override;

private:
    struct LaunchTarget {
        std::shared_ptr<KSApplication> application;
        std::string url;
    };

    explicit KSBookmark(std::shared_ptr<TKWebClip> webClip);
    // What opens the clip for `icon`; nothing (logged) when nothing can.
    std::optional<LaunchTarget> _launchTargetForIcon(const KSLeafIcon& icon) const;

    std::shared_ptr<TKWebClip> _webClip;

    // The user's first unlock since the device started may change what the
    // clip shows: the icons are told again.
    void _deviceUnlockedForFirstTime(const Notification& notification);
};
