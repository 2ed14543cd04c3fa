#pragma once

#include "foundation/Object.h"
#include "icons/KSLeafIconDataSource.h"
#include "welkin/WKApplicationPlaceholderObserver.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

class DispatchQueue;
class KSApplicationPlaceholder;
class SystemNotificationCenter;
class WKAppLibraryLogger;
class WKApplicationPlaceholder;

// What every placeholder of one shell shares, made once by the placeholder
// controller and handed to each placeholder it makes: the one serial queue
// their icon images are drawn on, the generic icon of the home screen's
// format (drawn once for all), the system-wide centre told of each new icon
// image, and the library's installation log.
class KSApplicationPlaceholderEnvironment final {
public:
    KSApplicationPlaceholderEnvironment(std::shared_ptr<SystemNotificationCenter> systemCenter,
                                        std::shared_ptr<WKAppLibraryLogger> installationLog);

    // "com.orvane.kestrine.downloadingicons.imagegeneration".
    const std::shared_ptr<DispatchQueue>& imageQueue() const { return _imageQueue; }
    SystemNotificationCenter& systemCenter() const { return *_systemCenter; }
    WKAppLibraryLogger& installationLog() const { return *_installationLog; }
    // The artwork's generic application icon of the format at the main
    // screen's scale; none when the artwork gives none. Main thread.
    std::shared_ptr<TKImage> defaultIconImageWithFormat(int format) const;

private:
    const std::shared_ptr<DispatchQueue> _imageQueue;
    const std::shared_ptr<SystemNotificationCenter> _systemCenter;
    const std::shared_ptr<WKAppLibraryLogger> _installationLog;
    mutable std::shared_ptr<TKImage> _homeScreenDefaultIcon;
};

// Asked by a placeholder whether its download may be paused now.
class KSApplicationPlaceholderDelegate {
public:
    virtual ~KSApplicationPlaceholderDelegate() = default;
    virtual bool placeholderShouldAllowPausing(const KSApplicationPlaceholder& placeholder) const = 0;
};

// Posted on the in-process centre by the placeholder controller when
// placeholders are added, modified or removed, with the placeholders
// (KSApplicationPlaceholder objects) under the keys below; a key is present
// only when its array is not empty.
inline constexpr std::string_view KSApplicationPlaceholdersDidChangeNotification =
    "KSApplicationPlaceholdersDidChangeNotification";
inline constexpr std::string_view KSApplicationPlaceholdersAddedKey = "__placeholdersAdded";
inline constexpr std::string_view KSApplicationPlaceholdersModifiedKey = "__placeholdersModified";
inline constexpr std::string_view KSApplicationPlaceholdersRemovedKey = "__placeholdersRemoved";

// The shell's side of one download of an application (a download of a new
// application, or of an update): the data source of the downloading icon and,
// while an update downloads, of the application's own icon, which it then
// outranks. It answers the download's progress from the application
// library's placeholder (its proxy), which it follows: every change of the
// proxy is announced to the icons on the main queue.
//
// Its label says how the download stands (paused, waiting, loading,
// installing; the application's name once it failed, and in alerts), and a
// tap on its icon pauses a download under way or moves a waiting, paused or
// failed one to the front. Main thread only.
//
// Its icon images are drawn off the main thread, on one serial queue that all
// placeholders share; until one is stored, the icons show the generic icon,
// and each stored image is announced to them with its format.
class KSApplicationPlaceholder final : public Object,
                                       public KSLeafIconDataSource,
                                       public WKApplicationPlaceholderObserver {
public:
    using Environment = std::shared_ptr<const KSApplicationPlaceholderEnvironment>;

    // A download followed through `proxy`; without one the download waits.
    static std::shared_ptr<KSApplicationPlaceholder>
    withBundleIdentifierDisplayNameProxy(std::string bundleIdentifier, std::string displayName,
                                         std::shared_ptr<WKApplicationPlaceholder> proxy,
                                         Environment environment);
    // The download of the library's placeholder, named as it names itself.
    static std::shared_ptr<KSApplicationPlaceholder>
    withProxy(std::shared_ptr<WKApplicationPlaceholder> proxy, Environment environment);
    ~KSApplicationPlaceholder() override;

    const std::string& applicationBundleID() const { return _bundleIdentifier; }
    const std::string& applicationDisplayName() const { return _displayName; }
    const std::shared_ptr<WKApplicationPlaceholder>& proxy() const { return _proxy; }
    // Held weakly.
    void setDelegate(std::weak_ptr<KSApplicationPlaceholderDelegate> delegate) { _delegate = std::move(delegate); }

    const Environment& environment() const { return _environment; }

    // The download's own image of the format (a glyph of the application's,
    // masked for the format) once drawn; until then none, and its drawing is
    // asked for.
    std::shared_ptr<TKImage> fetchIconImageWithFormat(int format) const;
    // The download's images are drawn again: its information changed.
    void iconChanged();
    // Whether the download still runs here: not finished, not cancelled.
    bool isActive() const;
    // Each asks the library's placeholder; they act on its queue.
    bool isPrioritizable() const;
    // Not while the delegate refuses pausing.
    bool isPausable() const;
    bool isPaused() const;
    void prioritize();
    void pause();
    void resume();
    // Ends the download without installing.
    void cancel();
    bool isCancelable() const;
    // The placeholder is gone: its icons drop it.
    void invalidate();

    // KSLeafIconDataSource: priority 2; waiting (1) while the download
    // failed, has no proxy or has loaded nothing to speak of, loading (2)
    // with its fraction otherwise; uninstallable while it can be cancelled
    // (completing an uninstall does nothing: the download is cancelled by
    // whoever confirmed it); a tap acts on the download (above).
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

    // From the proxy, on the application library's queue.
    void placeholderPercentCompleteDidChange(
        const std::shared_ptr<WKApplicationPlaceholder>& placeholder) override;
    void
    placeholderInstallStateDidChange(const std::shared_ptr<WKApplicationPlaceholder>& placeholder) override;
    void
    placeholderCancellabilityDidChange(const std::shared_ptr<WKApplicationPlaceholder>& placeholder) override;
    void
    placeholderPrioritizableDidChange(const std::shared_ptr<WKApplicationPlaceholder>& placeholder) override;
    void
    placeholderPausabilityDidChange(const std::shared_ptr<WKApplicationPlaceholder>& placeholder) override;
    void
    placeholderInstallPhaseDidChange(const std::shared_ptr<WKApplicationPlaceholder>& placeholder) override;
    // Also draws the icon images again.
    void
    placeholderDidChangeSignificantly(const std::shared_ptr<WKApplicationPlaceholder>& placeholder) override;

    // "<KSApplicationPlaceholder: 0x...; bundleIdentifier>".
    std::string description() const override;

private:
    KSApplicationPlaceholder(std::string bundleIdentifier, std::string displayName,
                             std::shared_ptr<WKApplicationPlaceholder> proxy, Environment environment);
    // Runs `work` on the main queue with the placeholder kept alive.
    void _onMainQueue(void (KSApplicationPlaceholder::*work)());
    // Takes the proxy's progress and tells the icons. Main thread.
    void _progressChanged();
    void _progressChangedAndReloadThumbnail();

    // The image of the format once stored; otherwise asks for its drawing
    // unless it is under way.
    std::shared_ptr<TKImage> _getOrGenerateIconImageWithFormat(int format) const;
    void _generateIconImageWithFormat(int format) const;
    // Hands one drawing job per pending format to the background queue.
    void _generatePendingIconFormats() const;
    void _storeGeneratedIconImageWithFormat(std::shared_ptr<TKImage> image, int format);
    void _reloadThumbnailImage();

    std::string _bundleIdentifier;
    std::string _displayName;
    std::shared_ptr<WKApplicationPlaceholder> _proxy;
    const Environment _environment;
    std::weak_ptr<KSApplicationPlaceholderDelegate> _delegate;
    // The proxy's completed fraction as of the last progress update.
    double _fractionProgress = 0;
    // Set once the proxy was seen installing; never cleared.
    bool _installing = false;
    bool _invalidated = false;
    // The images drawn so far, by "KSApplicationPlaceholder-<format>-<bundle identifier>".
    mutable std::map<std::string, std::shared_ptr<TKImage>> _generatedIconImagesByKey;
    // Formats collected for the next round of drawing jobs.
    mutable std::set<int> _formatsPendingGeneration;
};
