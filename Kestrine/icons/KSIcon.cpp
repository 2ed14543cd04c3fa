#include "icons/KSIcon.h"

#include "base/KSDeviceClass.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"
#include "foundation/NumberFormatter.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/Strings.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKImage.h"
#include "graphics/TKMemoryPool.h"
#include "icons/KSIconArtwork.h"
#include "icons/KSIconImageFormatMetrics.h"
#include "icons/KSIconImageView.h"
#include "icons/KSIconStrings.h"
#include "icons/KSIconView.h"
#include "icons/KSLeafIcon.h"
#include "icons/KSModelsHost.h"
#include "toolkit/TKScreen.h"

#include <cctype>
#include <charconv>
#include <string_view>

namespace {

// The generic icon of every format, shared by all icons for the life of the process.
struct KSGenericIconImages {
    std::array<std::shared_ptr<TKImage>, KSIconImageFormatCount> images;

    static std::shared_ptr<KSGenericIconImages> sharedInstance() {
        return SharedInstance<KSGenericIconImages>::get(
            [] { return std::make_shared<KSGenericIconImages>(); });
    }
};

// The pool of icon bitmaps, sized when it is first asked for.
struct KSIconImagePool {
    std::shared_ptr<TKMemoryPool> pool;

    static std::shared_ptr<KSIconImagePool> sharedInstance() {
        return SharedInstance<KSIconImagePool>::get([] {
            auto holder = std::make_shared<KSIconImagePool>();
            holder->pool = TKMemoryPool::poolWithLabelSlotLength(
                "iconImages", TKGraphicsContext::bytesNeededForSizeScale(KSIconView::defaultIconImageSize(),
                                                                         TKScreen::mainScreen()->scale()));
            return holder;
        });
    }
};

std::size_t slotOfFormat(int format) {
    KS_PARAMETER_ASSERT(KSIconImageFormatIsValid(format));
    return static_cast<std::size_t>(format);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The run of digits, or of other characters, that starts at `position`.
std::string_view runAt(std::string_view text, std::size_t position) {
    const bool digits = isDigit(text[position]);
    std::size_t end = position;
    while (end < text.size() && isDigit(text[end]) == digits) {
        ++end;
    }
    return text.substr(position, end - position);
}

std::weak_ordering compareNumbers(std::string_view a, std::string_view b) {
    a.remove_prefix(std::min(a.find_first_not_of('0'), a.size()));
    b.remove_prefix(std::min(b.find_first_not_of('0'), b.size()));
    if (a.size() != b.size()) {
        return a.size() <=> b.size();
    }
    return a.compare(b) <=> 0;
}

// File-name order: runs of digits compare by their value, everything else
// without regard to case.
std::weak_ordering localizedStandardCompare(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const std::string_view runA = runAt(a, i);
        const std::string_view runB = runAt(b, j);
        const bool numbers = isDigit(runA[0]) && isDigit(runB[0]);
        const std::weak_ordering order =
            numbers ? compareNumbers(runA, runB) : StringCaseInsensitiveCompare(runA, runB);
        if (order != 0) {
            return order;
        }
        i += runA.size();
        j += runB.size();
    }
    return (a.size() - i) <=> (b.size() - j);
}

// The integer a badge string starts with (after white space), 0 when it starts with none.
std::int64_t leadingIntegerValue(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

bool KSIconDisplayNameLess(const std::shared_ptr<KSIcon>& a, const std::shared_ptr<KSIcon>& b) {
    return a->localizedCompareDisplayNames(*b) < 0;
}

std::int64_t KSIconBadgeIntegerValue(const Value& badge) {
    if (badge.isString()) {
        return leadingIntegerValue(badge.stringValue());
    }
    return badge.integerValue();
}

std::optional<std::string> KSIconBadgeText(const Value& badge) {
    if (badge.isString()) {
        return badge.stringValue();
    }
    if (badge.isNumber() && badge.integerValue() > 0) {
        return NumberFormatter().stringFromNumber(static_cast<double>(badge.integerValue()));
    }
    return std::nullopt;
}

bool KSIcon::isLeafIcon() const {
    return isKindOf<KSLeafIcon>();
}

std::string KSIcon::description() const {
    const KSNodeIdentifier identifier = nodeIdentifier();
    if (identifier.object() == this) {
        return LogFormat::format("<%@: %p; nodeID: %p>", {className(), this, this});
    }
    return LogFormat::format("<%@: %p; nodeID: '%@'>",
                             {className(), this, KSNodeIdentifierDescription(identifier)});
}

void KSIcon::addObserver(const std::shared_ptr<KSIconObserver>& observer) {
    KS_ASSERT_MAIN_THREAD();
    KSAssertObserverGiven(observer.get(), *this);
    _observers.add(observer);
}

void KSIcon::removeObserver(const KSIconObserver* observer) {
    KS_ASSERT_MAIN_THREAD();
    _observers.remove(observer);
}

bool KSIcon::hasObserver(const KSIconObserver* observer) const {
    KS_ASSERT_MAIN_THREAD();
    return _observers.contains(observer);
}

KSNodeIdentifier KSIcon::nodeIdentifier() const {
    return KSNodeIdentifier(shared_from_this());
}

bool KSIcon::containsNodeIdentifier(const KSNodeIdentifier& identifier) const {
    return identifier == nodeIdentifier();
}

KSNodeIdentifierSet KSIcon::containedNodeIdentifiers() const {
    return {nodeIdentifier()};
}

KSIndexPathSet KSIcon::indexPathsForContainedNodeIdentifierPrefixPath(const KSNodeIdentifier& identifier,
                                                                      const KSIndexPath& prefixPath) const {
    if (identifier == nodeIdentifier()) {
        return {prefixPath};
    }
    return {};
}

std::vector<std::shared_ptr<KSIconIndexNode>> KSIcon::nodesAlongIndexPathConsumedIndexes(const KSIndexPath&,
                                                                                         std::size_t) {
    return {sharedFromThis<KSIcon>()};
}

std::string KSIcon::nodeDescriptionWithPrefix(const std::string& prefix) const {
    const KSNodeIdentifier identifier = nodeIdentifier();
    if (const std::string* string = identifier.string()) {
        return prefix + *string;
    }
    const Object* object = identifier.object();
    const std::optional<std::string> name = displayName();
    return LogFormat::format("%@%@-%p (%@)", {prefix, object ? object->className() : std::string("(null)"),
                                              object, name ? LogArgument(*name) : LogArgument(nullptr)});
}

int KSIcon::iconFormatForLocation(KSIconLocation location) const {
    switch (location) {
    case KSIconLocation::CarDisplay:
        return 8;
    case KSIconLocation::AppSwitcher:
        return KSDeviceIsTablet() ? 1 : 0;
    default:
        return 2;
    }
}

void KSIcon::localeChanged() {
    _notifyAccessoriesDidUpdate();
}

std::optional<std::string> KSIcon::displayNameForLocation(KSIconLocation) const {
    return std::nullopt;
}

std::weak_ordering KSIcon::localizedCompareDisplayNames(const KSIcon& other) const {
    return localizedStandardCompare(displayName().value_or(""), other.displayName().value_or(""));
}

std::shared_ptr<TKImage> KSIcon::generateIconImage(int) {
    return nullptr;
}

bool KSIcon::shouldCacheImageForFormat(int format) const {
    return format == iconFormatForLocation(KSIconLocation::HomeScreen) ||
           format == iconFormatForLocation(KSIconLocation::AppSwitcher);
}

std::shared_ptr<TKImage> KSIcon::getStandardIconImageForLocation(KSIconLocation location) {
    return getIconImage(iconFormatForLocation(location));
}

std::shared_ptr<TKImage> KSIcon::getIconImage(int format) {
    std::shared_ptr<TKImage>& slot = _cachedIconImages[slotOfFormat(format)];
    if (slot) {
        return slot;
    }
    std::shared_ptr<TKImage> image = generateIconImage(format);
    if (!image) {
        image = getGenericIconImage(format);
    }
    if (shouldCacheImageForFormat(format)) {
        slot = image;
    }
    return image;
}

std::shared_ptr<TKImage> KSIcon::getCachedIconImage(int format) const {
    return _cachedIconImages[slotOfFormat(format)];
}

std::shared_ptr<TKImage> KSIcon::getGenericIconImage(int format) {
    std::shared_ptr<TKImage>& slot = KSGenericIconImages::sharedInstance()->images[slotOfFormat(format)];
    if (!slot) {
        slot = KSShellServices::current().icons().iconImageFormatMetrics()->artwork()->defaultIconForFormatScale(
            format, KSScaleForIconImageFormat(format));
    }
    return slot;
}

std::shared_ptr<TKImage> KSIcon::gridCellImage() {
    const int format = iconFormatForLocation(KSIconLocation::HomeScreen);
    const std::shared_ptr<TKImage> image = getIconImage(format);
    if (!image) {
        return nullptr;
    }
    const Rect visible = KSIconImageVisibleBoundsForFormat(format);
    auto context = TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(
        visible.size, image->scale(), TKBitmapColorModel::RGB, false);
    if (!context) {
        return nullptr;
    }
    context->drawImageInRect(*image, {{-visible.origin.x, -visible.origin.y}, image->size()});
    return context->makeImage();
}

std::shared_ptr<TKMemoryPool> KSIcon::iconImagePool() {
    return KSIconImagePool::sharedInstance()->pool;
}

std::shared_ptr<TKImage> KSIcon::_iconImageOfSizeScaleDrawing(const Size& size, double scale,
                                                              const ImageDrawing& drawing) {
    const std::shared_ptr<TKMemoryPool> pool = iconImagePool();
    if (TKGraphicsContext::bytesNeededForSizeScale(size, scale) > pool->slotLength()) {
        KSLogCommon().log("color context with dimensions %{public}@ @%fx does not fit in 'iconImages' memory pool - "
                          "returning nil",
                          size.description(), scale);
        return nullptr;
    }
    return TKGraphicsContext::imageFromContextWithSizeScaleColorModelOpaqueMemoryPoolDrawing(
        size, scale, TKBitmapColorModel::RGB, false, pool, drawing);
}

std::shared_ptr<TKImage> KSIcon::memoryMappedIconImageOfSizeScaleWithDrawing(const Size& size, double scale,
                                                                             const ImageDrawing& drawing) {
    if (auto image = _iconImageOfSizeScaleDrawing(size, scale, drawing)) {
        return image;
    }
    return TKGraphicsContext::imageFromContextWithSizeScaleColorModelOpaqueMemoryPoolDrawing(
        size, scale, TKBitmapColorModel::RGB, false, nullptr, drawing);
}

std::shared_ptr<TKImage> KSIcon::memoryMappedIconImageForIconImage(const std::shared_ptr<TKImage>& image) {
    if (!image) {
        return nullptr;
    }
    // Any image's pixels can be copied into a slot they fit, so drawing it
    // again there would fit no better.
    auto mapped = image->imageWithPixelsInMemoryPool(iconImagePool());
    return mapped ? mapped : image;
}

void KSIcon::purgeCachedImages() {
    _cachedIconImages = {};
}

void KSIcon::reloadIconImagePurgingImageCache(bool purge) {
    if (purge) {
        purgeCachedImages();
    }
    _notifyImageDidUpdate();
}

std::int64_t KSIcon::badgeValue() const {
    return KSIconBadgeIntegerValue(badgeNumberOrString());
}

std::optional<std::string> KSIcon::accessoryTextForLocation(KSIconLocation) const {
    return KSIconBadgeText(badgeNumberOrString());
}

KSIconAccessoryType KSIcon::accessoryTypeForLocation(KSIconLocation location) const {
    return accessoryTextForLocation(location) ? KSIconAccessoryType::Badge : KSIconAccessoryType::None;
}

void KSIcon::setBadge(const Value& badgeNumberOrString) {
    if (_badgeNumberOrString.isNull() || !(badgeNumberOrString == _badgeNumberOrString)) {
        _badgeNumberOrString = badgeNumberOrString;
        noteBadgeDidChange();
    }
}

std::string KSIcon::uninstallAlertTitle() const {
    return KSIconStringWithName(KSIconLocalizedString("UNINSTALL_ICON_TITLE_DELETE_WITH_NAME"),
                                displayNameForLocation(KSIconLocation::AlertText).value_or(""));
}

std::string KSIcon::uninstallAlertTitleNotAllowed() const {
    return KSIconLocalizedString("UNINSTALL_ICON_TITLE_NOT_ALLOWED");
}

std::string KSIcon::uninstallAlertBodyNotAllowed() const {
    return KSIconLocalizedString("UNINSTALL_ICON_BODY_NOT_ALLOWED");
}

std::string KSIcon::uninstallAlertConfirmTitle() const {
    return KSIconLocalizedString("UNINSTALL_ICON_BUTTON_DELETE");
}

std::string KSIcon::uninstallAlertCancelTitle() const {
    return KSIconLocalizedString("UNINSTALL_ICON_BUTTON_CANCEL");
}

std::string KSIcon::automationID() const {
    const std::optional<std::string> name = displayName();
    return "BTN " + (name ? *name : KSNodeIdentifierDescription(nodeIdentifier()));
}

template <class Method> void KSIcon::_notifyObservers(Method method) {
    KS_ASSERT_MAIN_THREAD();
    const std::shared_ptr<KSIcon> icon = sharedFromThis<KSIcon>();
    _observers.notify(method, icon);
}

void KSIcon::_enumerateObservers(const std::function<void(KSIconObserver&)>& body) const {
    KS_ASSERT_MAIN_THREAD();
    _observers.enumerate(body);
}

void KSIcon::_notifyImageDidUpdate() {
    _notifyObservers(&KSIconObserver::iconImageDidUpdate);
}

void KSIcon::_notifyAccessoriesDidUpdate() {
    _notifyObservers(&KSIconObserver::iconAccessoriesDidUpdate);
}

void KSIcon::_notifyLaunchEnabledDidChange() {
    _notifyObservers(&KSIconObserver::iconLaunchEnabledDidChange);
}

void KSIcon::_cacheIconImageForFormat(std::shared_ptr<TKImage> image, int format) {
    _cachedIconImages[slotOfFormat(format)] = std::move(image);
}

KSViewClass KSIcon::iconImageViewClassForLocation(KSIconLocation location) const {
    if (const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost();
        host && location == KSIconLocation::CarDisplay) {
        return host->carDisplayIconImageViewClass();
    }
    return KSViewClass::of<KSIconImageView>();
}
