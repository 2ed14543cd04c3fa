#pragma once

#include "foundation/Object.h"
#include "icons/KSLeafIconDataSource.h"
#include "welkin/WKApplicationPlaceholderObserver.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class KSApplicationPlaceholder;
class WKApplicationPlaceholder;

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
class KSApplicationPlaceholder final : public Object,
                                       public KSLeafIconDataSource,
                                       public WKApplicationPlaceholderObserver {
public:
    // A download followed through `proxy`; without one the download waits.
    static std::shared_ptr<KSApplicationPlaceholder>
    withBundleIdentifierDisplayNameProxy(std::string bundleIdentifier, std::string displayName,
                                         std::shared_ptr<WKApplicationPlaceholder> proxy);
    // The download of the library's placeholder, named as it names itself.
    static std::shared_ptr<KSApplicationPlaceholder>
    withProxy(std::shared_ptr<WKApplicationPlaceholder> proxy);
    ~KSApplicationPlaceholder() override;

    const std::string& applicationBundleID() const { return _bundleIdentifier; }
    const std::string& applicationDisplayName() const { return _displayName; }
    const std::shared_ptr<WKApplicationPlaceholder>& proxy() const { return _proxy; }
    // Held weakly.
    void setDelegate(std::weak_ptr<KSApplicationPlaceholderDelegate> delegate) { _delegate = std::move(delegate); }

    // The download's own image: a glyph of the application's, masked for the format.
    std::shared_ptr<TKImage> fetchIconImageWithFormat(int format) const;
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

    // "<KSApplicationPlaceholder: 0x...; bundleIdentifier>".
    std::string description() const override;

private:
    KSApplicationPlaceholder(std::string bundleIdentifier, std::string displayName,
                             std::shared_ptr<WKApplicationPlaceholder> proxy);
    // Tells the icons on the main queue.
    void _noteProxyDidChange();

    std::string _bundleIdentifier;
    std::string _displayName;
    std::shared_ptr<WKApplicationPlaceholder> _proxy;
    std::weak_ptr<KSApplicationPlaceholderDelegate> _delegate;
    bool _invalidated = false;
};
