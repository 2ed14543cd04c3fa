#pragma once

#include "cover/KSFoyerTransitionContext.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class KSFoyerViewController;
class Object;
class WKDisplayLayoutTransition;

// The transitions of the cover's sources (the root view's paging, the
// root's own settling, the slide-up), one source at a time: those of other
// sources are ignored meanwhile. While one runs, behaviour rebuilds wait,
// the appearance is interpolated from the one before it, the pages get their
// appearance transitions, the orientation is locked, the idle timer is held
// once the transition is far enough along, and the display layout is held in
// one transition. Made and owned by the cover's root controller, which hands
// it to the transition sources as their delegate. Main thread only.
class KSFoyerSourceTransitions final : public KSFoyerViewDelegate {
public:
    explicit KSFoyerSourceTransitions(KSFoyerViewController& foyer);
    KSFoyerSourceTransitions(const KSFoyerSourceTransitions&) = delete;
    KSFoyerSourceTransitions& operator=(const KSFoyerSourceTransitions&) = delete;

    void transitionSourceWillBeginWithType(KSFoyerViewTransitionSource& source, std::int64_t type) override;
    void transitionSourceDidUpdateTransitionWithContext(KSFoyerViewTransitionSource& source,
                                                        const KSFoyerTransitionContext& context) override;
    void transitionSourceDidEndWithContext(KSFoyerViewTransitionSource& source,
                                           const KSFoyerTransitionContext& context) override;

    // The running transition's source, while it lives, cancels it.
    void cancelRunningTransition();
    // A new root view begins with no transition.
    void reset();
    // 0 while none runs.
    std::int64_t transitionType() const { return _transitionType; }
    // The pages' own context: where the paging last went or settled.
    const KSFoyerTransitionContext& transitionContext() const { return _transitionContext; }
    // The context the running source last reported, while it transitions.
    const std::optional<KSFoyerTransitionContext>& sourceContext() const { return _sourceContext; }
    bool isSourceTransitioning() const { return _sourceContext.has_value(); }
    // The running transition's source is finger-driven (mode 3).
    bool isTransitioningInteractively() const;
    // The running transition's source while it lives, else nullptr.
    const KSFoyerViewTransitionSource* liveSource() const;
    // While a source's transition runs: the display-layout transition that brackets it.
    const std::shared_ptr<WKDisplayLayoutTransition>& displayLayoutTransition() const {
        return _displayLayoutTransition;
    }
    bool transitionDisabledIdleTimer() const { return _transitionDisabledIdleTimer; }

private:
    void _setOrientationLockOverride(bool enabled, const std::string& reason);
    void _logIgnoredTransition(const char* step, const KSFoyerViewTransitionSource& source) const;
    // The current transition's source while it lives; a transition whose
    // source has gone is ended here, and none is answered.
    KSFoyerViewTransitionSource* _liveTransitionSource();
    // What ends every transition, whatever its source.
    void _finishTransition(const std::string& identifier);
    // true for the root controller itself and its root view.
    bool _isSourceForHorizontalScrolling(const KSFoyerViewTransitionSource& source) const;

    KSFoyerViewController& _foyer;
    KSFoyerViewTransitionSource* _currentTransitionSource = nullptr;
    // The current source's own lifetime: a view can go (the lock screen taken
    // down after an unlock) in the middle of the transition it began.
    std::weak_ptr<const Object> _currentTransitionSourceLifetime;
    std::shared_ptr<WKDisplayLayoutTransition> _displayLayoutTransition;
    bool _transitionDisabledIdleTimer = false;
    std::int64_t _transitionType = 0;
    KSFoyerTransitionContext _transitionContext;
    std::optional<KSFoyerTransitionContext> _sourceContext;
};
