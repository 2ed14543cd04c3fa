#pragma once

#include "applications/KSLaunchIntent.h"
#include "foundation/Object.h"
#include "foundation/Value.h"
#include "icons/KSIcon.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class KSLeafIcon;
class TKImage;

// Posted on the in-process centre by a data source, with itself as the object,
// on the main thread.
// Something the source answers (name, badge, progress, launch state, accessories) changed.
inline constexpr std::string_view KSLeafIconDataSourceDidChangeNotification =
    "KSLeafIconDataSourceDidChangeNotification";
// The source has a new image; the user info may name the format under
// KSLeafIconDataSourceDidGenerateImageFormatKey, else every format is new.
inline constexpr std::string_view KSLeafIconDataSourceDidGenerateImageNotification =
    "KSLeafIconDataSourceDidGenerateImageNotification";
inline constexpr std::string_view KSLeafIconDataSourceDidGenerateImageFormatKey =
    "kKSLeafIconDataSourceDidGenerateImageFormatKey";
// The source is gone: every icon holding it drops it.
inline constexpr std::string_view KSLeafIconDataSourceDidInvalidateNotification =
    "KSLeafIconDataSourceDidInvalidateNotification";

// Where a launch from an icon in `location` comes from: the corvid screen
// for its display, else the home screen.
inline KSLaunchSource KSLaunchSourceForIconLocation(KSIconLocation location) {
    return location == KSIconLocation::CarDisplay ? KSLaunchSource::CorvidScreen : KSLaunchSource::HomeScreen;
}

// What feeds a leaf icon: an installed application, a download placeholder, a
// web clip, the car display's icon controller, the shell itself. Each
// operation takes the asking icon, so that one source can serve several. A
// data source is an Object (it is the object of its notifications).
class KSLeafIconDataSource {
public:
    virtual ~KSLeafIconDataSource() = default;

    // The icon's active source is the one of the highest priority.
    virtual std::uint64_t iconPriority(const KSLeafIcon& icon) const = 0;
    virtual std::shared_ptr<TKImage> iconImageWithFormat(const KSLeafIcon& icon, int format) const = 0;
    virtual std::shared_ptr<TKImage> iconDefaultImageWithFormat(const KSLeafIcon& icon, int format) const = 0;
    virtual std::optional<std::string> iconDisplayNameForLocation(const KSLeafIcon& icon,
                                                                  KSIconLocation location) const = 0;
    virtual bool iconCanEllipsizeLabel(const KSLeafIcon& icon) const = 0;
    virtual bool iconCanTightenLabel(const KSLeafIcon& icon) const = 0;
    virtual KSIconProgressState iconProgressState(const KSLeafIcon& icon) const = 0;
    virtual double iconProgressPercent(const KSLeafIcon& icon) const = 0;
    virtual bool iconProgressIsPaused(const KSLeafIcon& icon) const = 0;
    virtual Value iconBadgeNumberOrString(const KSLeafIcon& icon) const = 0;
    virtual std::optional<std::string> iconFormattedAccessoryString(const KSLeafIcon& icon) const = 0;
    virtual KSIconAccessoryType iconAccessoryType(const KSLeafIcon& icon) const = 0;
    virtual bool iconIsRecentlyUpdated(const KSLeafIcon& icon) const = 0;
    virtual bool iconIsBeta(const KSLeafIcon& icon) const = 0;
    virtual bool iconSupportsUninstall(const KSLeafIcon& icon) const = 0;
    // The answer is not used.
    virtual bool iconCompleteUninstall(const KSLeafIcon& icon) = 0;
    virtual bool iconAllowsLaunch(const KSLeafIcon& icon) const = 0;
    // The answer is not used.
    virtual bool iconLaunchFromLocationContext(const KSLeafIcon& icon, KSIconLocation location,
                                               const std::shared_ptr<Object>& context) = 0;
    // What a tap on the icon opens: the application and the URL it is to
    // open; the icon adds where the tap came from and itself. Nothing for a
    // source whose icons launch no application.
    virtual std::optional<KSLaunchIntent> iconLaunchIntent(const KSLeafIcon&) { return std::nullopt; }
};
