/*
 * Runs the shared part of an icon zoom: the snapshot of views, the label fade, the timing of the
 * phases and the watch on the icon model. Prepare fills two maps of icons and views, the fade and
 * the enumeration read them, and cleanup restores the labels and empties them. A request to
 * animate becomes one or two calls of the virtual _performAnimationToFraction, with a shared flag
 * by which a later request can call off the second. Model notifications and the list observer both
 * end in one method that invalidates the animator once.
 */
#include "homescreen/KSIconZoomAnimator.h"

#include "homescreen/KSDockIconListView.h"
#include "homescreen/KSFolderController.h"
#include "homescreen/KSIconListView.h"
#include "icons/KSIcon.h"
#include "icons/KSIconIndexNodeObserver.h"
#include "icons/KSIconListModel.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconView.h"
#include "icons/KSIconViewMap.h"
#include "settings/KSIconZoomSettings.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "sillwork/SWFloat.h"
#include "sillwork/SWUIAnimationFactory.h"

#include <algorithm>

namespace {

// The first phase runs a little longer than its settings say, so that it is
// still moving when the second one takes over.
constexpr double kPhaseOneExtraDuration = 0.04;

// Builds the text for the invalidation log: identifiers a and b give "{(a, b)}", and an empty set
// gives "{()}". A string identifier is written as it is, an object by its description.
std::string describeIdentifiers(const KSNodeIdentifierSet& identifiers) {
    std::string text = "{(";
    bool first = true;
    for (const auto& identifier : identifiers) {
        text += first ? "" : ", ";
        first = false;
        if (const auto* string = identifier.string()) {
            text += *string;
        } else if (const auto* object = identifier.object()) {
            text += object->description();
        }
    }
    return text + ")}";
}

} // namespace

// Hears the list model on the animator's behalf (the animator is not shared yet when it starts to listen).
class KSIconZoomAnimator::NodeObserver : public KSIconIndexNodeObserver {
public:
    // The animator is held by plain reference, so this observer has to be off the list model
    // before the animator is destroyed; _clearObservers sees to that.
    explicit NodeObserver(KSIconZoomAnimator& animator) : _animator(animator) {}

    // Added icons are ignored, since they take no view away from the snapshot.
    void nodeDidAddContainedNodeIdentifiers(const std::shared_ptr<KSIconIndexNode>&, const KSNodeIdentifierSet&) override {}
    void nodeDidRemoveContainedNodeIdentifiers(const std::shared_ptr<KSIconIndexNode>&,
                                               const KSNodeIdentifierSet& identifiers) override {
        _animator._nodeDidRemoveContainedNodeIdentifiers(identifiers);
    }

private:
    KSIconZoomAnimator& _animator;
};

KSIconZoomAnimator::KSIconZoomAnimator(std::shared_ptr<KSFolderController> folderController)
    : KSIconAnimator(std::move(folderController)) {
    const auto& controller = this->folderController();
    if (!controller) {
        return;
    }
    if (const auto& viewMap = controller->viewMap()) {
        _iconModel = viewMap->iconModel();
    }
    if (_iconModel) {
        const auto center = NotificationCenter::defaultCenter();
        // These callbacks capture a bare this, because no weak pointer to the animator can be had
        // during construction. They are valid only until _clearObservers removes them, at the
        // latest in the destructor.
        _modelObservations.push_back(center->addObserverForName(
            KSIconModel::KSIconModelDidLayoutIconStateNotification, _iconModel, nullptr,
            [this](const Notification&) { _invalidateAnimationForSignificantIconModelChangesForReason("Icon model relayout"); }));
        _modelObservations.push_back(center->addObserverForName(
            KSIconModel::KSIconModelDidReloadIconsNotification, _iconModel, nullptr, [this](const Notification&) {
                _invalidateAnimationForSignificantIconModelChangesForReason("Icon model reloaded all icon instances");
            }));
    }
    if (const auto listView = controller->currentIconListView()) {
        // The list model is kept in a member so that the observer is later removed from the same
        // model it was added to, even if the current page has changed by then.
        _iconListModel = listView->model();
    }
    if (_iconListModel) {
        _nodeObserver = std::make_shared<NodeObserver>(*this);
        _iconListModel->addNodeObserver(_nodeObserver);
    }
}

KSIconZoomAnimator::~KSIconZoomAnimator() { _clearObservers(); }

// May run twice, from the cleanup of an invalidated animation and from the destructor; the second
// run finds no observations and no node observer and does nothing more.
void KSIconZoomAnimator::_clearObservers() {
    const auto center = NotificationCenter::defaultCenter();
    for (const auto& observation : _modelObservations) {
        center->removeObserver(observation);
    }
    _modelObservations.clear();
    if (_iconListModel && _nodeObserver) {
        _iconListModel->removeNodeObserver(_nodeObserver.get());
    }
    _nodeObserver = nullptr;
}

std::shared_ptr<KSIconZoomSettings> KSIconZoomAnimator::zoomSettings() const {
    return std::dynamic_pointer_cast<KSIconZoomSettings>(settings());
}

// Settings that are missing or of another type count as no fade.
bool KSIconZoomAnimator::_labelsFade() const {
    const auto zoom = zoomSettings();
    return zoom && zoom->labelAlphaWithZoom();
}

void KSIconZoomAnimator::_prepareAnimation() {
    KSIconAnimator::_prepareAnimation();
    const auto& controller = folderController();
    if (!controller) {
        return;
    }
    // Appends in the order of the visible icons without clearing first, so cleanup has to empty
    // the maps before another prepare, or icons would be listed twice.
    const auto snapshot = [](const std::shared_ptr<KSIconListView>& listView, IconViewMap& map) {
        if (!listView) {
            return;
        }
        for (const auto& icon : listView->visibleIcons()) {
            map.emplace_back(icon, listView->iconViewForIcon(icon));
        }
    };
    _iconListView = controller->currentIconListView();
    snapshot(_iconListView, _listIconToViewMap);
    _dockListView = controller->dockListView();
    snapshot(_dockListView, _dockIconToViewMap);
}

// Searches the page first, then the dock, in both cases among the snapshot views. An icon found in
// neither is logged as an error and looked up in the controller's view map, which may leave the
// caller with nullptr.
std::shared_ptr<KSIconView> KSIconZoomAnimator::iconViewForIcon(const std::shared_ptr<KSIcon>& icon) const {
    for (const auto* map : {&_listIconToViewMap, &_dockIconToViewMap}) {
        const auto found =
            std::find_if(map->begin(), map->end(), [&](const auto& entry) { return entry.first == icon; });
        if (found != map->end()) {
            return found->second;
        }
    }
    KSLogCommon().error("Could not find icon view in visible icon list or dock!");
    const auto& controller = folderController();
    return controller && controller->viewMap() ? controller->viewMap()->iconViewForIcon(icon) : nullptr;
}

void KSIconZoomAnimator::enumerateIconsAndIconViews(const IconHandler& handler) const {
    for (const auto& [icon, view] : _listIconToViewMap) {
        handler(icon, view, false);
    }
    for (const auto& [icon, view] : _dockIconToViewMap) {
        handler(icon, view, true);
    }
}

// Labels fade against the zoom: fraction 0 gives alpha 1, 0.25 gives 0.75 and 1 hides them.
// Entries without a view are passed over.
void KSIconZoomAnimator::_applyLabelAlphaFraction(double fraction) {
    enumerateIconsAndIconViews([fraction](const auto&, const auto& view, bool) {
        if (view) {
            view->setIconLabelAlpha(1 - fraction);
        }
    });
}

void KSIconZoomAnimator::_setAnimationFraction(double fraction) {
    KSIconAnimator::_setAnimationFraction(fraction);
    if (_labelsFade()) {
        _applyLabelAlphaFraction(fraction);
    }
}

std::size_t KSIconZoomAnimator::_numberOfSignificantAnimations() const {
    // The extra animation is the label fade. _performAnimationToFraction starts it under the same
    // _labelsFade test and hands it the completion, so the two tests have to agree.
    return KSIconAnimator::_numberOfSignificantAnimations() + (_labelsFade() ? 1 : 0);
}

void KSIconZoomAnimator::_animateToFractionAfterDelayWithSharedCompletion(double fraction, double delay,
                                                                         Completion completion) {
    // Read before the base call, so that it tells of an earlier request still running and not of
    // this one.
    const bool wasAnimating = isAnimating();
    KSIconAnimator::_animateToFractionAfterDelayWithSharedCompletion(fraction, delay, completion);
    const auto zoom = zoomSettings();
    if (!zoom || !zoom->useTwoPhases()) {
        // A single phase goes straight to the requested fraction, with null settings when there
        // are no zoom settings.
        _performAnimationToFraction(fraction, zoom ? zoom->centralAnimationSettings() : nullptr, delay, wasAnimating,
                                    std::move(completion));
        return;
    }
    // A copy is changed, so the extra time does not build up in the settings from one zoom to the
    // next.
    auto phaseOne = zoom->phaseOneSettings()->copy();
    phaseOne->duration = phaseOne->duration() + kPhaseOneExtraDuration;
    // A request that arrives during an animation does not split into phases again. It calls off a
    // second phase still pending and heads for its own fraction in one go, taking the completion
    // with it.
    if (wasAnimating) {
        if (_phaseTwoCancelled) {
            *_phaseTwoCancelled = true;
        }
        _performAnimationToFraction(fraction, phaseOne, delay, true, std::move(completion));
        return;
    }
    // The first phase gets no completion, because the request is not done until the second phase
    // has run.
    _performAnimationToFraction(zoom->phaseOneTargetFraction(), phaseOne, delay, false, nullptr);
    auto cancelled = std::make_shared<bool>(false);
    _phaseTwoCancelled = cancelled;
    std::weak_ptr<KSIconZoomAnimator> weakSelf = sharedFromThis<KSIconZoomAnimator>();
    // The block waits for both delays and then starts the second phase with none: a delay of 0.1
    // and a phase-two delay of 0.2 start it after 0.3. It holds the animator weakly, so a pending
    // phase does not keep the animator alive.
    DispatchQueue::main()->after(zoom->phaseTwoDelay() + delay, [weakSelf, cancelled, fraction, zoom,
                                                              completion = std::move(completion)] {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        if (!*cancelled) {
            self->_performAnimationToFraction(fraction, zoom->phaseTwoSettings(), 0, true, completion);
        }
        // A later request may have put its own flag in the member, so the block clears it only
        // while it is still this block's. Clearing it is what makes isPastPointOfNoReturn true.
        if (self->_phaseTwoCancelled == cancelled) {
            self->_phaseTwoCancelled = nullptr;
        }
    });
}

void KSIconZoomAnimator::_performAnimationToFraction(double fraction, const std::shared_ptr<KSAnimationSettings>&,
                                                     double delay, bool, Completion completion) {
    // The labels are animated only toward an end. A first phase aiming at 0.6, say, starts no fade
    // here; the second call, with fraction 1, takes the label alpha to 0. The timing comes from
    // the central animation factory, not from the settings passed in, which are there for
    // subclasses.
    const bool atAnEnd = SWFloatIsZero(fraction) || SWFloatIsOne(fraction);
    if (!atAnEnd || !_labelsFade()) {
        return;
    }
    SWUIAnimationFactory::animateWithFactoryAdditionalDelayOptionsActionsCompletion(
        centralAnimationFactory(), delay, TKViewAnimationOptionAllowUserInteraction,
        [this, fraction] { _applyLabelAlphaFraction(fraction); }, std::move(completion));
}

void KSIconZoomAnimator::_cleanupAnimation() {
    if (_labelsFade()) {
        // Labels go back to full alpha before the maps are cleared, since the maps are how the
        // views are found.
        _applyLabelAlphaFraction(0);
    }
    _listIconToViewMap.clear();
    _dockIconToViewMap.clear();
    // An animator that was not invalidated keeps watching the model after cleanup, until it is
    // destroyed.
    if (invalidated()) {
        _clearObservers();
    }
    KSIconAnimator::_cleanupAnimation();
}

// Only the overlap with the critical set matters: with A and B critical, removing B and C
// invalidates and logs B, while removing C alone changes nothing.
void KSIconZoomAnimator::_nodeDidRemoveContainedNodeIdentifiers(const KSNodeIdentifierSet& identifiers) {
    KSNodeIdentifierSet critical;
    for (const auto& identifier : identifiers) {
        if (_criticalIconNodeIdentifiers.contains(identifier)) {
            critical.insert(identifier);
        }
    }
    if (!critical.empty()) {
        _invalidateAnimationForSignificantIconModelChangesForReason("Critical node identifier removed: " +
                                                                   describeIdentifiers(critical));
    }
}

void KSIconZoomAnimator::_invalidateAnimationForSignificantIconModelChangesForReason(const std::string& reason) {
    // One model change can be reported by more than one observer; the first reason is logged and
    // the rest are dropped.
    if (invalidated()) {
        return;
    }
    // The platform keeps no call-stack symbols: the stack is not named.
    KSLogCommon().info("Invalidated icon zoom animation for reason: %@, stack=%{public}@", reason, "()");
    setInvalidated(true);
}
