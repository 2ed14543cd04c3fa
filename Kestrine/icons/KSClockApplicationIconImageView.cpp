/*
 * Draws a clock from five layers over a cached face image and turns its three hands to the
 * date-time controller's current date. Giving a view an icon ties it to the controller, and
 * updateAnimatingState puts it into or takes it out of a shared list of animating views. The first
 * view in the list starts the one timer and the last to leave stops it. A tick works out the date
 * components once and passes them to the listed views with flags for the hands to move. The shared
 * state is made on first use and has no lock, so it relies on the main thread.
 */
#include "icons/KSClockApplicationIconImageView.h"

#include "base/KSDateTimeController.h"
#include "base/KSDeviceClass.h"
#include "base/KSNotifications.h"
#include "base/KSResourceImage.h"
#include "base/KSScreenScale.h"
#include "base/KSShellServices.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/NotificationCenter.h"
#include "foundation/NumberingSystem.h"
#include "foundation/SingletonRegistry.h"
#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "iconartwork/IAIconImageMaker.h"
#include "iconartwork/IAIconVariant.h"
#include "icons/KSIconImageFormat.h"
#include "icons/KSIconModel.h"
#include "icons/KSModelsHost.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLayerTransaction.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Posted by the home-screen controller when it enters or leaves editing.
constexpr std::string_view kIconEditingStateChangedNotification = "KSIconEditingStateChangedNotification";
constexpr int kClockFaceFormat = 2;
constexpr std::uint32_t kMaskedOptions = 0;
constexpr std::uint32_t kUnmaskedSquareOptions = 32;
// The counter runs in steps of 6 and wraps at 21600: the minute hand moves
// every 360 (6 s), the hour hand at 21600 (6 min).
constexpr std::uint32_t kTickStep = 6;
constexpr std::uint32_t kMinuteTicks = 360;
constexpr std::uint32_t kHourTicks = 21600;
// Ten ticks of 6, which is one second at the timer's interval of 0.1 s.
constexpr std::uint32_t kEditingTicks = 60;
constexpr double kDarkWhite = 0.14901961; // 38/255
constexpr double kHandCornerRadius = 1.25;

// The sizes of the hands and dots, in points, fixed by the device when the
// class is first used.
struct ClockGeometry {
    Size hours, minutes, seconds;
    // The length of the second hand that sticks out behind the centre. The last branch of make()
    // leaves this default and the next one in place.
    double secondTail = 4;
    // The fraction of the second hand's width that lies on the centre: 1 puts its right edge
    // there, 0 its left edge.
    double secondAnchorX = 1;
    double darkDot = 3;
    double orangeDot = 1;

    static const ClockGeometry& shared() {
        return *SharedInstance<ClockGeometry>::get([] { return std::make_shared<ClockGeometry>(make()); });
    }

    static ClockGeometry make() {
        const double scale = KSScreenScale();
        ClockGeometry geometry;
        if (KSIconDeviceIsLargeTablet()) {
            geometry.hours = {1.65, 22.5};
            geometry.minutes = {1.65, 30.1};
            geometry.seconds = {0.5, 36};
            geometry.secondTail = 5;
            geometry.secondAnchorX = 0;
            // The value is rounded to float first, so it is about 4.4000001 and not the double
            // 4.4.
            geometry.darkDot = static_cast<double>(4.4f);
            geometry.orangeDot = static_cast<double>(2.2f);
        } else if (KSDeviceIsTablet()) {
            // At scale 1 every size is a whole number of points. Above it halves are used too: at
            // scale 2 the 1.5-point hands are 3 pixels wide and the 0.5-point second hand is 1
            // pixel.
            const bool fine = scale > 1;
            geometry.hours = fine ? Size{1.5, 20.5} : Size{2, 20};
            geometry.minutes = fine ? Size{1.5, 28} : Size{2, 29};
            geometry.seconds = fine ? Size{0.5, 33} : Size{1, 33};
            geometry.secondTail = 5;
            geometry.secondAnchorX = fine ? 0 : 1;
            geometry.darkDot = fine ? 4 : 6;
            geometry.orangeDot = 2;
        } else {
            // Thirds of a point are whole pixels at scale 3: the minute hand is 71 pixels long and
            // the second hand 83 by 1. At scale 2 the halves do the same, with 47 and 55 pixels.
            const bool fine = scale > 2;
            geometry.hours = {1, 16};
            geometry.minutes = fine ? Size{1, 71.0 / 3} : Size{1, 23.5};
            geometry.seconds = fine ? Size{1.0 / 3, 83.0 / 3} : Size{0.5, 27.5};
            geometry.darkDot = fine ? 8.0 / 3 : 3;
            geometry.orangeDot = fine ? 4.0 / 3 : 1;
        }
        return geometry;
    }
};

// What every clock shares: the views that animate now (held while they do),
// the calendar, the one timer, its counters and the clock faces.
struct ClockState {
    // These references are strong, so a listed view cannot be destroyed until _setAnimating(false)
    // takes it out.
    std::vector<std::shared_ptr<KSClockApplicationIconImageView>> animatingViews;
    // The locale stays the one found at creation; handleTimeChange replaces only the time zone.
    Calendar calendar{TimeZone::systemTimeZone(), Locale::currentLocale()};
    std::shared_ptr<RunLoopTimer> timer;
    std::uint32_t tickCounter = 0;
    bool editing = false;
    std::uint32_t editingCounter = 0;
    // Two levels of absence: an empty optional means the face has not been made yet, a null image
    // inside means it was tried and failed. The failure is remembered too, so the artwork is not
    // looked up again on each request.
    std::optional<std::shared_ptr<TKImage>> clockFace;
    std::optional<std::shared_ptr<TKImage>> squareClockFace;
    std::vector<std::shared_ptr<Object>> observations;

    // Making the state also registers its two observers, so they exist once per process however
    // many clocks there are. Their handlers capture nothing and reach the state through the static
    // methods.
    static std::shared_ptr<ClockState> shared() {
        return SharedInstance<ClockState>::get([] {
            auto state = std::make_shared<ClockState>();
            const auto center = NotificationCenter::defaultCenter();
            state->observations.push_back(center->addObserverForName(
                std::string(KSSignificantTimeChangedNotification), nullptr, nullptr,
                [](const Notification&) { KSClockApplicationIconImageView::handleTimeChange(); }));
            state->observations.push_back(center->addObserverForName(
                std::string(kIconEditingStateChangedNotification), nullptr, nullptr,
                [](const Notification&) { KSClockApplicationIconImageView::iconEditingStateChanged(); }));
            return state;
        });
    }
    // For callers that only ask or clean up and should not create the state by doing so.
    static std::shared_ptr<ClockState> ifExists() { return SharedInstance<ClockState>::ifExists(); }

    ~ClockState() {
        for (const std::shared_ptr<Object>& observation : observations) {
            NotificationCenter::defaultCenter()->removeObserver(observation);
        }
        if (timer) {
            timer->invalidate();
        }
    }

    // The date comes from the controller, so an override date reaches the hands this way.
    DateComponents components() const {
        return calendar.componentsFromDate(KSShellServices::current().base().dateTimeController()->currentDate());
    }
};

// The layer gets a size but no position; layoutSubviews places it.
std::shared_ptr<TKLayer> makeLayer(const Size& size, double cornerRadius, std::shared_ptr<const TKColor> color) {
    auto layer = std::make_shared<TKLayer>();
    layer->setBounds(Rect::make(0, 0, size.width, size.height));
    layer->setCornerRadius(cornerRadius);
    layer->setBackgroundColor(std::move(color));
    layer->setContentsScale(KSScreenScale());
    // Smooths the edges of a hand that stands at an angle.
    layer->setEdgeAntialiasingMask(TKLayerEdgeAll);
    return layer;
}

// A turn about the z axis by `angle` (clockwise on screen, where y points down).
Transform3D rotation(float angle) {
    Transform3D transform = Transform3D::identity();
    // A quarter turn gives m11 = 0, m12 = 1 and m21 = -1, which takes a hand pointing up, (0, -1),
    // to (1, 0), or three o'clock.
    transform.m11 = transform.m22 = std::cos(angle);
    transform.m12 = std::sin(angle);
    transform.m21 = -std::sin(angle);
    return transform;
}

constexpr double kPi = 3.141592653589793;
constexpr float kTwoPi = 6.2831855f;

} // namespace

KSClockApplicationIconImageView::KSClockApplicationIconImageView() : KSClockApplicationIconImageView(Rect{}) {}

KSClockApplicationIconImageView::KSClockApplicationIconImageView(const Rect& frame) : KSLiveIconImageView(frame) {
    const ClockGeometry& geometry = ClockGeometry::shared();
    const auto dark = TKColor::withWhiteAlpha(kDarkWhite, 1);
    _blackDot = makeLayer({geometry.darkDot, geometry.darkDot}, geometry.darkDot / 2, dark);
    _hours = makeLayer(geometry.hours, kHandCornerRadius, dark);
    // The anchor is the middle of the bottom edge. Position and rotation both refer to it, so the
    // hand swings about its lower end.
    _hours->setAnchorPoint({0.5, 1});
    _minutes = makeLayer(geometry.minutes, kHandCornerRadius, dark);
    _minutes->setAnchorPoint({0.5, 1});
    const auto orange = TKColor::withRedGreenBlueAlpha(1, 0.5, 0, 1);
    _seconds = makeLayer(geometry.seconds, 0, orange);
    // The vertical anchor lies the tail's length above the bottom edge. With a height of 27.5 and
    // a tail of 4 it is 23.5 / 27.5, about 0.855, so 4 points reach past the centre.
    _seconds->setAnchorPoint(
        {geometry.secondAnchorX, (geometry.seconds.height - geometry.secondTail) / geometry.seconds.height});
    _redDot = makeLayer({geometry.orangeDot, geometry.orangeDot}, geometry.orangeDot / 2, orange);
    // Later sublayers lie above earlier ones: the dark dot is at the bottom, the orange dot covers
    // the pivot of the hands.
    for (const std::shared_ptr<TKLayer>& layer : {_blackDot, _hours, _minutes, _seconds, _redDot}) {
        this->layer()->addSublayer(layer);
    }
    // The handler captures a bare this, so the registration must not outlive the view.
    _observe(KSIconModel::KSCurrentLocaleDidChangeNotification, [this](const Notification&) { localeDidChange(); });
    // The value localeDidChange compares with to tell whether the digits on the face have changed.
    _currentNumberingSystem = systemNumberingSystem();
}

KSClockApplicationIconImageView::~KSClockApplicationIconImageView() {
    // The flag limits this to a view that is destroyed while it still has an icon; clearing the
    // icon has already removed the observer.
    if (_observingDateTime) {
        if (const auto controller = KSShellServices::current().base().dateTimeControllerIfExists()) {
            controller->removeObserver(this);
        }
    }
}

void KSClockApplicationIconImageView::setIconLocationAnimated(const std::shared_ptr<KSIcon>& icon,
                                                              KSIconLocation location, bool animated) {
    const std::shared_ptr<KSDateTimeController> dateTime = KSShellServices::current().base().dateTimeController();
    // The pause is settled before the base class takes the icon, so that whatever it does there
    // already sees the override.
    setPaused(dateTime->overrideDate().has_value());
    KSLiveIconImageView::setIconLocationAnimated(icon, location, animated);
    if (icon) {
        // The flag keeps the view from being added twice when one icon replaces another.
        // Registration happens here and not in the constructor, where sharedFromThis has no owner
        // to share yet.
        if (!_observingDateTime) {
            dateTime->addObserver(sharedFromThis<KSClockApplicationIconImageView>());
            _observingDateTime = true;
        }
        _observe(KSQuesaWillAppearInHomeScreenViewNotification, [this](const Notification&) { _quesaWillAppear(); });
        _observe(KSQuesaWillDismissInHomeScreenViewNotification, [this](const Notification&) { _quesaWillDismiss(); });
    } else {
        if (_observingDateTime) {
            dateTime->removeObserver(this);
            _observingDateTime = false;
        }
        _stopObserving(KSQuesaWillAppearInHomeScreenViewNotification);
        _stopObserving(KSQuesaWillDismissInHomeScreenViewNotification);
    }
}

// The hands are set directly because a paused clock gets no ticks: moving from one override date
// to another would otherwise leave them at the old time.
void KSClockApplicationIconImageView::controllerDidChangeOverrideDateFromDate(KSDateTimeController& controller,
                                                                             std::optional<Date>) {
    setPaused(controller.overrideDate().has_value());
    updateUnanimated();
}

void KSClockApplicationIconImageView::layoutSubviews() {
    KSLiveIconImageView::layoutSubviews();
    const Point centre{bounds().width() / 2, bounds().height() / 2};
    for (const std::shared_ptr<TKLayer>& layer : {_blackDot, _hours, _minutes, _seconds, _redDot}) {
        // All five layers get the same position, which is where each one's anchor point goes: the
        // dots are centred on it and the hands pivot about it.
        layer->setPosition(centre);
    }
}

std::shared_ptr<TKImage> KSClockApplicationIconImageView::contentsImage() {
    const std::shared_ptr<ClockState> state = ClockState::shared();
    // Made by the first clock that asks and then shared by all, until localeDidChange drops it.
    if (!state->clockFace) {
        state->clockFace = generateProcessedMappedIconImageWithNameIconOptions(backgroundImageName(), kMaskedOptions);
    }
    // Without its artwork the clock shows the application's own image.
    return *state->clockFace ? *state->clockFace : KSLiveIconImageView::contentsImage();
}

std::shared_ptr<TKImage> KSClockApplicationIconImageView::_generateSquareContentsImage() {
    const std::shared_ptr<ClockState> state = ClockState::shared();
    // Cached apart from the other face because the options differ, with the same rule for a failed
    // attempt.
    if (!state->squareClockFace) {
        state->squareClockFace =
            generateProcessedMappedIconImageWithNameIconOptions(backgroundImageName(), kUnmaskedSquareOptions);
    }
    return *state->squareClockFace ? *state->squareClockFace : KSLiveIconImageView::_generateSquareContentsImage();
}

void KSClockApplicationIconImageView::updateAnimatingState() { _setAnimating(isAnimationAllowed() && icon()); }

bool KSClockApplicationIconImageView::isAnimationAllowed() const {
    const std::shared_ptr<KSDateTimeController> dateTime =
        KSShellServices::current().base().dateTimeControllerIfExists();
    // Checked apart from the pause state, so that lifting a pause cannot start the hands while an
    // override date is set.
    if (dateTime && dateTime->overrideDate()) {
        return false;
    }
    return KSLiveIconImageView::isAnimationAllowed();
}

bool KSClockApplicationIconImageView::isAnimating() const {
    // Without shared state no view can be animating, and asking does not create it.
    const std::shared_ptr<ClockState> state = ClockState::ifExists();
    if (!state) {
        return false;
    }
    return std::any_of(state->animatingViews.begin(), state->animatingViews.end(),
                       [this](const auto& view) { return view.get() == this; });
}

void KSClockApplicationIconImageView::_setAnimating(bool animating) {
    if (animating) {
        // All hands are set at once, even for a view that is already animating. The ticks alone
        // would leave the minute hand wrong for up to about 6 seconds and the hour hand for up to
        // about 6 minutes.
        updateUnanimated();
        const std::shared_ptr<ClockState> state = ClockState::shared();
        // A view listed twice would be moved twice on every tick.
        if (isAnimating()) {
            return;
        }
        state->animatingViews.push_back(sharedFromThis<KSClockApplicationIconImageView>());
        if (!state->timer) {
            // Starting from 0 makes the first tick move the minute hand as well. A view that joins
            // a running timer leaves the counter alone.
            state->tickCounter = 0;
            state->timer = RunLoopTimer::withTimeInterval(kTimerInterval, true, [](RunLoopTimer&) { _timerFired(); });
            // In the common modes: the hands go on while the user scrolls or touches.
            RunLoop::main().addTimerForMode(state->timer, RunLoopMode::Common);
        }
        return;
    }
    const std::shared_ptr<ClockState> state = ClockState::ifExists();
    if (!state || !isAnimating()) {
        return;
    }
    std::erase_if(state->animatingViews, [this](const auto& view) { return view.get() == this; });
    // The timer goes with the last view, so no ticks are spent when no clock moves; the next view
    // to start makes a new one.
    if (state->animatingViews.empty() && state->timer) {
        state->timer->invalidate();
        state->timer = nullptr;
    }
}

// Each hand includes the smaller units, so it creeps between marks. At 10:15:30.5 the second hand
// stands at 30.5 x 6 = 183 degrees, the minute hand at 15.508 x 6 = 93.05 and the hour hand at
// 10.258 x 30 = 307.75.
void KSClockApplicationIconImageView::_setHands(const DateComponents& components, bool seconds, bool minutes,
                                               bool hours) {
    const double now =
        KSShellServices::current().base().dateTimeController()->currentDate().timeIntervalSinceReferenceDate();
    // The components hold whole seconds only, so the part below a second is taken from the date
    // itself. Subtracting the floor keeps it from 0 up to 1 even before the reference date: -0.25
    // gives 0.75. Despite its name, the result runs up to 60.
    const double fraction = now - std::floor(now) + components.second.value_or(0);
    const double minute = components.minute.value_or(0) + fraction / 60;
    // Hands never turn implicitly: they jump to each new angle.
    TKLayerTransaction::begin();
    TKLayerTransaction::setDisableActions(true);
    if (seconds) {
        _seconds->setTransform(rotation(std::fmod(static_cast<float>(fraction / 30 * kPi), kTwoPi)));
    }
    if (minutes) {
        _minutes->setTransform(rotation(std::fmod(static_cast<float>(minute / 30 * kPi), kTwoPi)));
    }
    if (hours) {
        const double hour = components.hour.value_or(0) + minute / 60;
        // The hour may count to 23: 14:00 gives 420 degrees, which the remainder brings down to
        // 60, the same as two o'clock.
        _hours->setTransform(rotation(std::fmod(static_cast<float>(hour / 6 * kPi), kTwoPi)));
    }
    TKLayerTransaction::commit();
}

void KSClockApplicationIconImageView::_updateUnanimatedWithComponents(const DateComponents& components) {
    _setHands(components, true, true, true);
}

void KSClockApplicationIconImageView::updateUnanimated() {
    _updateUnanimatedWithComponents(ClockState::shared()->components());
}

void KSClockApplicationIconImageView::_timerFiredWithComponentsFlags(const DateComponents& components,
                                                                    std::uint32_t flags) {
    // The second hand moves on every call. The hour hand needs both flags, which costs nothing
    // since 21600 is a multiple of 360 and such a tick carries both.
    _setHands(components, true, flags & kMinuteUnit, (flags & kMinuteUnit) && (flags & kHourUnit));
}

void KSClockApplicationIconImageView::_timerFired() {
    const std::shared_ptr<ClockState> state = ClockState::ifExists();
    if (!state) {
        return;
    }
    // The flags come from the value before it is advanced. A new timer thus has its minute flag on
    // the first tick and its hour flag 3600 ticks later, when the counter reaches 21600; the tick
    // after that starts again at 0.
    const std::uint32_t tick = state->tickCounter;
    std::uint32_t flags = kSecondUnit;
    if (tick % kMinuteTicks == 0) {
        flags |= kMinuteUnit;
    }
    if (tick == kHourTicks) {
        flags |= kHourUnit;
    }
    state->tickCounter = tick == kHourTicks ? 0 : tick + kTickStep;
    // The views are held for the tick: one may stop animating while it is told.
    const std::vector<std::shared_ptr<KSClockApplicationIconImageView>> views = state->animatingViews;
    // While editing, nine ticks of ten end here: the counter runs 6, 12, up to 54 and then 0. The
    // main counter has already moved on, so a minute or hour flag may fall on a dropped tick;
    // updating all three hands on the tenth makes up for it.
    if (state->editing) {
        state->editingCounter = (state->editingCounter + kTickStep) % kEditingTicks;
        if (state->editingCounter != 0) {
            return;
        }
        for (const auto& view : views) {
            view->updateUnanimated();
        }
    }
    // Worked out once, so that all clocks show the same hour, minute and second.
    const DateComponents components = state->components();
    for (const auto& view : views) {
        view->_timerFiredWithComponentsFlags(components, flags);
    }
}

// The stored calendar keeps the time zone it was made with, so a new one is built. All hands are
// set at once and do not wait for their flags. Only the listed views are touched; a clock that
// stands still keeps its time.
void KSClockApplicationIconImageView::handleTimeChange() {
    const std::shared_ptr<ClockState> state = ClockState::shared();
    state->calendar = Calendar(TimeZone::systemTimeZone(), state->calendar.locale());
    const DateComponents components = state->components();
    const std::vector<std::shared_ptr<KSClockApplicationIconImageView>> views = state->animatingViews;
    for (const auto& view : views) {
        view->_updateUnanimatedWithComponents(components);
    }
}

void KSClockApplicationIconImageView::iconEditingStateChanged() {
    const std::shared_ptr<ClockState> state = ClockState::shared();
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost();
    // The state is asked of the models host and not read from the notification; without a host it
    // counts as not editing.
    state->editing = host && host->isIconEditing();
    // From here the first slow update comes ten ticks later, a full second.
    state->editingCounter = 0;
}

bool KSClockApplicationIconImageView::isTimerRunning() {
    const std::shared_ptr<ClockState> state = ClockState::ifExists();
    return state && state->timer;
}

void KSClockApplicationIconImageView::localeDidChange() {
    const std::string system = systemNumberingSystem();
    // A new locale with the same numbering system keeps the face, as its digits stay the same. An
    // empty stored value is equal to no string and so forces the refresh.
    if (_currentNumberingSystem == system) {
        return;
    }
    clearCachedImages();
    if (const std::shared_ptr<ClockState> state = ClockState::ifExists()) {
        // The shared faces go before the image is updated: as long as they are filled,
        // contentsImage returns the one with the old digits.
        state->clockFace.reset();
        state->squareClockFace.reset();
    }
    updateImageAnimated(false);
    _currentNumberingSystem = system;
}

std::string KSClockApplicationIconImageView::backgroundImageName() const {
    // Only "arab" has a face of its own; any other system, such as "latn", uses the plain one. On
    // the large tablet the suffix comes last, as in "ClockIconBackgroundSquareArabic-SlabraPro".
    std::string name = systemNumberingSystem() == "arab" ? "ClockIconBackgroundSquareArabic" : "ClockIconBackgroundSquare";
    if (KSIconDeviceIsLargeTablet()) {
        name += "-SlabraPro";
    }
    return name;
}

std::string KSClockApplicationIconImageView::systemNumberingSystem() {
    return NumberingSystemForLocale(Locale::currentLocale());
}

std::shared_ptr<TKImage>
KSClockApplicationIconImageView::generateProcessedMappedIconImageWithNameIconOptions(const std::string& name,
                                                                                     std::uint32_t options) {
    const std::shared_ptr<TKImage> artwork = KSResourceImageNamed("icons", name);
    const std::optional<IAIconVariant> variant = IAIconVariant::forFormatScale(kClockFaceFormat, KSScreenScale());
    // Null here, or from the image maker below, is a normal result: the callers cache it and use
    // the base class's image.
    if (!artwork || !variant) {
        return nullptr;
    }
    const std::shared_ptr<TKImage> icon = IAIconImageMaker::iconForImageVariantOptions(*artwork, *variant, options);
    return icon ? KSIcon::memoryMappedIconImageForIconImage(icon) : nullptr;
}
