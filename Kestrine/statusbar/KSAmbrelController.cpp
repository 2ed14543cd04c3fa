/*
 * Turns adaptivity styles into display modes and passes them to the shared display client, doing
 * nothing where the display cannot adapt. Changes of style work out mode, period and progress at
 * the call and queue a block on the main queue for the delay; switching adaptation on or off and
 * overriding a strength go to the client directly. The queued blocks hold the client and plain
 * values, not the controller, so a pending change does not depend on the controller still being
 * there.
 */
#include "statusbar/KSAmbrelController.h"

#include "base/KSShellServices.h"
#include "settings/KSAmbrelSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"

#include "dispatch/DispatchQueue.h"
#include "display/DisplayAdaptationClient.h"
#include "foundation/SingletonRegistry.h"
#include "sillwork/SWAnimationSettings.h"
#include "toolkit/TKMediaTimingFunction.h"

#include <algorithm>
#include <limits>

namespace {

// Keeps order and length: an unknown style becomes mode 0 instead of being dropped, so {0, 4, 7}
// gives {1, 5, 0}.
std::vector<int> modesForStyles(const std::vector<std::int64_t>& styles) {
    std::vector<int> modes;
    modes.reserve(styles.size());
    std::ranges::transform(styles, std::back_inserter(modes), KSAdaptationModeForWhitePointAdaptivityStyle);
    return modes;
}

double delayOf(const std::shared_ptr<const SWAnimationSettings>& settings) {
    return settings ? settings->delay() : 0.0;
}

float periodOf(const std::shared_ptr<const SWAnimationSettings>& settings) {
    return settings ? static_cast<float>(settings->duration()) : 0.0F;
}

} // namespace

// The range is tested on the full 64 bits before the cast. Narrowing first could turn a huge style
// such as 4294967296 into 0 and so into mode 1.
int KSAdaptationModeForWhitePointAdaptivityStyle(std::int64_t style) {
    return style >= 0 && style <= 4 ? static_cast<int>(style) + 1 : 0;
}

// The settings are read on every call, so a retuned timing function counts from the next
// transition on. Without a function the curve is linear, 0.3 in and 0.3 out; nothing here clamps
// the input or the result.
float KSAmbrelInteractiveProgress(float percentage) {
    const auto prototypes = KSShellServices::current().settings().prototypeController();
    const auto& settings = prototypes->rootSettings()->ambrelSettings();
    const auto function = TKMediaTimingFunction::functionWithName(
        settings->whitePointAdaptationInteractiveUpdateTimingFunctionName());
    return function ? static_cast<float>(function->solve(percentage)) : percentage;
}

std::shared_ptr<KSAmbrelController> KSAmbrelController::create() {
    // The constructor is public but does not check the thread; only this path does.
    KS_ASSERT_MAIN_THREAD();
    return std::make_shared<KSAmbrelController>();
}

std::shared_ptr<KSAmbrelController> KSStatusBarServices::ambrelController() {
    return _made(_ambrelController, &KSAmbrelController::create);
}

KSAmbrelController::KSAmbrelController()
    : _client(DisplayAdaptationClient::sharedInstance()),
      _supportsWhitePointAdaptation(DisplayAdaptationClient::isSupported()),
      _supportsBlueLightReduction(DisplayAdaptationClient::isBlueLightReductionSupported()) {}

bool KSAmbrelController::isWhitePointAdaptationEnabled() const {
    return _supportsWhitePointAdaptation && _client->isEnabled();
}

void KSAmbrelController::setWhitePointAdaptationEnabled(bool enabled) {
    KS_ASSERT_MAIN_THREAD();
    if (_supportsWhitePointAdaptation) {
        _client->setEnabled(enabled);
    }
}

// Do not feed the answer back into the setter: after style 2 it reads 3, and setting style 3 would
// select mode 4.
std::int64_t KSAmbrelController::whitePointAdaptivityStyle() const {
    return _supportsWhitePointAdaptation ? _client->currentMode() : 0;
}

float KSAmbrelController::whitePointAdaptationStrengthForWhitePointAdaptivityStyle(std::int64_t style) const {
    if (!_supportsWhitePointAdaptation) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    // Indexed by mode, not by style: style 4 reads entry 5 and an unknown style entry 0, so the
    // strengths must cover 0 through 5.
    return _client->strengths()[KSAdaptationModeForWhitePointAdaptivityStyle(style)];
}

void KSAmbrelController::setWhitePointAdaptationStrengthForWhitePointAdaptivityStyle(float strength,
                                                                                    std::int64_t style) {
    KS_ASSERT_MAIN_THREAD();
    if (_supportsWhitePointAdaptation) {
        _client->overrideStrengthForMode(strength, KSAdaptationModeForWhitePointAdaptivityStyle(style));
    }
}

void KSAmbrelController::setWhitePointAdaptivityStyle(std::int64_t style) {
    setWhitePointAdaptivityStyleAnimationSettings(style, nullptr);
}

void KSAmbrelController::setWhitePointAdaptivityStyleAnimationSettings(
    std::int64_t style, const std::shared_ptr<const SWAnimationSettings>& settings) {
    KS_ASSERT_MAIN_THREAD();
    if (!_supportsWhitePointAdaptation) {
        return;
    }
    const int mode = KSAdaptationModeForWhitePointAdaptivityStyle(style);
    const float period = periodOf(settings);
    // Blocks run by due time, not by call order. Style 1 with a delay of 0.5 followed by style 3
    // with no delay ends in mode 2, the mode of style 1.
    DispatchQueue::main()->after(
        delayOf(settings), [client = _client, mode, period] { client->setModeWithPeriod(mode, period); });
}

void KSAmbrelController::setWhitePointAdaptivityStyleWithStylesAnimationSettings(
    const std::vector<std::int64_t>& styles, const std::shared_ptr<const SWAnimationSettings>& settings) {
    KS_ASSERT_MAIN_THREAD();
    if (!_supportsWhitePointAdaptation || styles.empty()) {
        return;
    }
    // A single style needs no comparison of strengths, so {2} goes out as plain mode 3 with the
    // same delay and period.
    if (styles.size() == 1) {
        setWhitePointAdaptivityStyleAnimationSettings(styles.front(), settings);
        return;
    }
    const float period = periodOf(settings);
    DispatchQueue::main()->after(delayOf(settings),
                                 [client = _client, modes = modesForStyles(styles), period] {
                                     // Which mode is weakest is left to the client and asked for
                                     // only when the block runs, after the delay.
                                     client->setWeakestModeWithPeriod(modes, period);
                                 });
}

void KSAmbrelController::
    transitionFromWhitePointAdaptivityStyleWithStylesToWhitePointAdaptivityStyleWithStylesFromPercentageToPercentageAnimationSettings(
        const std::vector<std::int64_t>& fromStyles, const std::vector<std::int64_t>& toStyles,
        double /*fromPercentage*/, double toPercentage,
        const std::shared_ptr<const SWAnimationSettings>& settings) {
    KS_ASSERT_MAIN_THREAD();
    // One empty list is let through and reaches the client as an empty list of modes; only two
    // empty ones leave nothing to do.
    if (!_supportsWhitePointAdaptation || (fromStyles.empty() && toStyles.empty())) {
        return;
    }
    // Worked out now, not when the block runs, so retuning the timing function during the delay
    // does not alter a transition already queued.
    const float progress = KSAmbrelInteractiveProgress(static_cast<float>(toPercentage));
    const float period = periodOf(settings);
    DispatchQueue::main()->after(delayOf(settings), [client = _client, from = modesForStyles(fromStyles),
                                                     to = modesForStyles(toStyles), progress, period] {
        client->animateFromWeakestModeToWeakestModeWithProgressPeriod(from, to, progress, period);
    });
}
