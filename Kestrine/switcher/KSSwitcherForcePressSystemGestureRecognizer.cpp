/*
 * Recognizes a firm press at the leading edge by adding a force threshold to an edge pan. The
 * began and moved handlers read the finger's force into _force, which decides whether the pan may
 * begin and is also passed on as a fraction to the attached progress object. The width of the
 * region comes from a setting.
 */
#include "switcher/KSSwitcherForcePressSystemGestureRecognizer.h"

#include "base/KSShellServices.h"
#include "settings/KSAppSwitcherSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"

#include "toolkit/TKEventDispatcher.h"
#include "toolkit/TKInteractionProgress.h"
#include "toolkit/TKLayoutDirection.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKTouch.h"

#include <algorithm>

namespace {

// The toolkit's kind of edge pan for the firm press.
constexpr TKScreenEdgePanType kForcePressEdgePanType = 4;

std::shared_ptr<KSAppSwitcherSettings> switcherSettings() {
    return KSShellServices::current().settings().prototypeController()->rootSettings()->appSwitcherSettings();
}

} // namespace

std::shared_ptr<KSSwitcherForcePressSystemGestureRecognizer>
KSSwitcherForcePressSystemGestureRecognizer::withTargetAction(std::shared_ptr<const void> target, Action action) {
    auto recognizer = std::make_shared<KSSwitcherForcePressSystemGestureRecognizer>(std::move(target), std::move(action));
    // Registration needs a shared pointer, which does not exist yet inside the constructor. A
    // recognizer constructed directly keeps the region width it started with.
    switcherSettings()->addKeyObserverIfPrototyping(recognizer);
    return recognizer;
}

KSSwitcherForcePressSystemGestureRecognizer::KSSwitcherForcePressSystemGestureRecognizer(
    std::shared_ptr<const void> target, Action action)
    : KSScreenEdgePanGestureRecognizer(std::move(target), std::move(action), kForcePressEdgePanType) {
    // With no distance to cover first, the force threshold is what holds back a light first
    // movement.
    _setHysteresis(0);
    // It starts anywhere in its region, not only where the touch controller flags the edge.
    setShouldUsePomaceFlags(false);
    setEdges(TKApplicationUserInterfaceLayoutDirection() == TKUserInterfaceLayoutDirection::RightToLeft
                 ? TKRectEdgeRight
                 : TKRectEdgeLeft);
    _setEdgeRegionSize(edgeRegionSizeForSettings());
}

KSSwitcherForcePressSystemGestureRecognizer::~KSSwitcherForcePressSystemGestureRecognizer() {
    // No shared pointer to this object can be had during destruction, so the observer is removed
    // by address.
    switcherSettings()->removeKeyObserver(this);
}

double KSSwitcherForcePressSystemGestureRecognizer::edgeRegionSizeForSettings() {
    // A setting of 0.4 on a screen 375 points wide gives a region of 150 points.
    return TKScreen::mainScreen()->bounds().width() * switcherSettings()->sphelGestureRegionMax();
}

void KSSwitcherForcePressSystemGestureRecognizer::settingsChangedValueForKey(const std::shared_ptr<TKSettings>&,
                                                                             const std::string& key) {
    if (key == "sphelGestureRegionMax")
        _setEdgeRegionSize(edgeRegionSizeForSettings());
}

void KSSwitcherForcePressSystemGestureRecognizer::_readForce(const TKTouchSet& touches) {
    if (touches.empty())
        return;
    _force = TKEventDispatcher::sharedInstance()->forceOfTouch(*touches.begin());
    // Force 0.25 gives 0.25 / 0.5 = 0.5, and force 0.5 gives 1. A harder press gives more than 1,
    // and a negative force counts as 0.
    if (_forceProgress)
        _forceProgress->setPercentComplete(std::max(_force, 0.0) / kPopForce);
}

void KSSwitcherForcePressSystemGestureRecognizer::touchesBeganWithEvent(const TKTouchSet& touches,
                                                                        const std::shared_ptr<TKEvent>& event) {
    KSScreenEdgePanGestureRecognizer::touchesBeganWithEvent(touches, event);
    _readForce(touches);
}

void KSSwitcherForcePressSystemGestureRecognizer::touchesMovedWithEvent(const TKTouchSet& touches,
                                                                        const std::shared_ptr<TKEvent>& event) {
    // The force first: whether the move may begin the press depends on it.
    _readForce(touches);
    KSScreenEdgePanGestureRecognizer::touchesMovedWithEvent(touches, event);
}

bool KSSwitcherForcePressSystemGestureRecognizer::canBeginWithTranslationInWindow(const Point& translation) {
    return _force >= kBeginForce && KSScreenEdgePanGestureRecognizer::canBeginWithTranslationInWindow(translation);
}

void KSSwitcherForcePressSystemGestureRecognizer::reset() {
    KSScreenEdgePanGestureRecognizer::reset();
    _force = 0;
    // The progress object lasts for one press, so its owner has to attach one again when the next
    // press begins.
    _forceProgress = nullptr;
}
