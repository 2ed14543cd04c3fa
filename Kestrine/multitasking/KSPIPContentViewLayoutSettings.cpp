/*
 * Keeps the corner and the size of the picture-in-picture content, and turns the size into width
 * and height for a given video shape. The size is one number, the length of the longer side, so it
 * holds for videos of differing proportions. The static functions reach the shared instance
 * through the current shell services, and both setters store first and notify afterwards, so an
 * observer that reads back in its callback gets the new value.
 */
#include "multitasking/KSPIPContentViewLayoutSettings.h"

#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"

#include "foundation/SingletonRegistry.h"
#include "toolkit/TKScreen.h"

#include <algorithm>

namespace {

// Without a main screen the scale is 1, so sizes can still be computed.
double mainScreenScale() {
    const auto screen = TKScreen::mainScreen();
    return screen ? screen->scale() : 1;
}

} // namespace

std::shared_ptr<KSPIPContentViewLayoutSettings> KSPIPContentViewLayoutSettings::create() {
    return std::make_shared<KSPIPContentViewLayoutSettings>();
}

std::shared_ptr<KSPIPContentViewLayoutSettings> KSMultitaskingServices::pipContentViewLayoutSettings() {
    return _made(_pipContentViewLayoutSettings, &KSPIPContentViewLayoutSettings::create);
}

// The device is looked at once here for the starting size; defaultContentViewSizeForAspectRatio
// looks again on each call.
KSPIPContentViewLayoutSettings::KSPIPContentViewLayoutSettings()
    : _size(_isLargeTablet() ? kLargeTabletDefaultSize : kDefaultSize) {}

// Exactly 1024 points high doesn't count as large, nor does a device without a main screen.
bool KSPIPContentViewLayoutSettings::_isLargeTablet() {
    const auto screen = TKScreen::mainScreen();
    return KSDeviceIsTablet() && screen && screen->bounds().size.height > 1024;
}

void KSPIPContentViewLayoutSettings::setPosition(KSPIPContentViewPosition position) {
    // An unchanged value stops here, so an observer that writes the same position back from its
    // callback doesn't set off another round of notices.
    if (position == _position)
        return;
    _position = position;
    _notifyObservers();
}

void KSPIPContentViewLayoutSettings::setSize(double size) {
    if (size == _size)
        return;
    _size = size;
    _notifyObservers();
}

void KSPIPContentViewLayoutSettings::_addObserver(
    const std::shared_ptr<KSPIPContentViewLayoutSettingsObserver>& observer) {
    if (observer)
        _observers.add(observer);
}

void KSPIPContentViewLayoutSettings::_removeObserver(const KSPIPContentViewLayoutSettingsObserver* observer) {
    _observers.remove(observer);
}

void KSPIPContentViewLayoutSettings::_notifyObservers() {
    _observers.notify(&KSPIPContentViewLayoutSettingsObserver::contentViewLayoutSettingsDidChange);
}

KSPIPContentViewPosition KSPIPContentViewLayoutSettings::currentContentViewPosition() {
    return KSShellServices::current().multitasking().pipContentViewLayoutSettings()->position();
}

void KSPIPContentViewLayoutSettings::setContentViewPosition(KSPIPContentViewPosition position) {
    KSShellServices::current().multitasking().pipContentViewLayoutSettings()->setPosition(position);
}

// Only the longer side survives: 320 x 180 and 180 x 320 both store 320, and the shape comes back
// from the aspect passed on reading.
void KSPIPContentViewLayoutSettings::setContentViewSize(const Size& size) {
    KSShellServices::current().multitasking().pipContentViewLayoutSettings()->setSize(std::max(size.width, size.height));
}

Size KSPIPContentViewLayoutSettings::sizeFittingLengthToAspectRatio(double length, const Size& aspect) {
    // A missing side would mean dividing by zero below, so the result is a square of the full
    // length, left unrounded.
    if (aspect.width == 0 || aspect.height == 0)
        return {length, length};
    // The smaller ratio makes the longer side equal the length: for 320 and 16 x 9 the ratios are
    // 20 and about 35.6, so 20 gives 320 x 180.
    const double scale = std::min(length / aspect.width, length / aspect.height);
    return RoundToScale(Size{aspect.width * scale, aspect.height * scale}, mainScreenScale());
}

Size KSPIPContentViewLayoutSettings::currentContentViewSizeForAspectRatio(const Size& aspect) {
    return sizeFittingLengthToAspectRatio(KSShellServices::current().multitasking().pipContentViewLayoutSettings()->size(), aspect);
}

Size KSPIPContentViewLayoutSettings::defaultContentViewSizeForAspectRatio(const Size& aspect) {
    return sizeFittingLengthToAspectRatio(_isLargeTablet() ? kLargeTabletDefaultSize : kDefaultSize, aspect);
}

// The minimum is the same on every device, unlike the default and maximum, which depend on the
// large tablet check.
Size KSPIPContentViewLayoutSettings::minimumContentViewSizeForAspectRatio(const Size& aspect) {
    return sizeFittingLengthToAspectRatio(kMinimumSize, aspect);
}

Size KSPIPContentViewLayoutSettings::maximumContentViewSizeForAspectRatio(const Size& aspect) {
    return sizeFittingLengthToAspectRatio(_isLargeTablet() ? kLargeTabletMaximumSize : kMaximumSize, aspect);
}

void KSPIPContentViewLayoutSettings::addObserver(
    const std::shared_ptr<KSPIPContentViewLayoutSettingsObserver>& observer) {
    KSShellServices::current().multitasking().pipContentViewLayoutSettings()->_addObserver(observer);
}

void KSPIPContentViewLayoutSettings::removeObserver(const KSPIPContentViewLayoutSettingsObserver* observer) {
    KSShellServices::current().multitasking().pipContentViewLayoutSettings()->_removeObserver(observer);
}
