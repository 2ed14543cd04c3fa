#pragma once

#include "workspace/KSFoyerBehavior.h"
#include "workspace/KSFoyerEventHandling.h"

#include "hardware/KSSystemGestureRecognizerDelegate.h"

#include "foundation/Object.h"
#include "sillwork/SWDescriptionProviding.h"

#include <cstdint>
#include <memory>

class KSFoyerScrollGestureController;
class KSFoyerView;
class KSHorizontalScrollFailureRecognizer;
class KSPagedScrollView;
class KSScreenEdgePanGestureRecognizer;
class KSSwallowingGestureRecognizer;
class KSSystemGestureManager;

// The cover root controller, as the paging gestures ask it.
class KSFoyerScrollGestureControllerDelegate {
public:
    virtual ~KSFoyerScrollGestureControllerDelegate() = default;
    // false where the touch lies where paging is not allowed: the swallowing gesture then takes it.
    virtual bool controllerShouldAllowPanScrollingWithSystemGestureRecognizer(
        KSFoyerScrollGestureController& controller, const std::shared_ptr<TKGestureRecognizer>& recognizer) = 0;
    virtual void controllerWillCancelHorizontalScrolling(KSFoyerScrollGestureController&) {}
    virtual void controllerDidCancelHorizontalScrolling(KSFoyerScrollGestureController&) {}
};

// The bits of the gestures a scrolling strategy puts into the display's
// system gesture manager.
enum : std::uint64_t {
    KSFoyerScrollGesturePan = 1,
    KSFoyerScrollGestureEdge = 2,
    KSFoyerScrollGestureSwallow = 4,
    KSFoyerScrollGestureFailure = 8,
};

// How the cover's page scrolling competes with the system's own gestures.
// By the active behaviour's scrolling strategy it moves the paging gestures
// (the scroll view's pan, a screen-edge pan, a swallowing gesture and the
// horizontal failure recognizer) into the display's system gesture manager,
// or back into the scroll view. The failure recognizer ends the scroll
// view's pan as soon as a drag turns too vertical or a second finger comes.
// Must be invalidated before it is released. Main thread only.
class KSFoyerScrollGestureController final : public Object,
                                             public KSSystemGestureRecognizerDelegate,
                                             public KSFoyerEventHandling,
                                             public SWDescriptionProviding {
public:
    static std::shared_ptr<KSFoyerScrollGestureController>
    withFoyerViewSystemGestureManager(const std::shared_ptr<KSFoyerView>& foyerView,
                                      std::shared_ptr<KSSystemGestureManager> systemGestureManager);
    ~KSFoyerScrollGestureController() override;

    KSFoyerScrollingStrategy scrollingStrategy() const { return _scrollingStrategy; }
    // Registers what the new strategy adds and unregisters what it drops;
    // "Disabled" switches the scroll view's scrolling off.
    void setScrollingStrategy(KSFoyerScrollingStrategy strategy);
    std::shared_ptr<KSFoyerScrollGestureControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSFoyerScrollGestureControllerDelegate>& delegate) { _delegate = delegate; }
    // Drops the delegate and takes every gesture out of the manager.
    void invalidate();

    // The gestures a strategy registers.
    static std::uint64_t gestureSetForStrategy(KSFoyerScrollingStrategy strategy);

    const std::shared_ptr<KSScreenEdgePanGestureRecognizer>& screenEdgeGestureRecognizer() const {
        return _screenEdgeGestureRecognizer;
    }
    const std::shared_ptr<KSSwallowingGestureRecognizer>& swallowGestureRecognizer() const {
        return _swallowGestureRecognizer;
    }
    const std::shared_ptr<TKGestureRecognizer>& scrollViewGestureRecognizer() const {
        return _scrollViewGestureRecognizer;
    }
    const std::shared_ptr<KSHorizontalScrollFailureRecognizer>& horizontalFailureGestureRecognizer() const {
        return _horizontalFailureGestureRecognizer;
    }

    // "DidResignActive" takes every gesture out of the manager.
    bool handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) override;
    bool wouldHandleButtonEvent(const std::shared_ptr<const KSFoyerEvent>&) const override { return false; }

    // The failure recognizer is measured in the cover's root view.
    std::shared_ptr<TKView> viewForSystemGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer) override;
    bool gestureRecognizerShouldBegin(const std::shared_ptr<TKGestureRecognizer>& recognizer) override;
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
        const std::shared_ptr<TKGestureRecognizer>& recognizer,
        const std::shared_ptr<TKGestureRecognizer>& otherRecognizer) override;
    bool gestureRecognizerShouldRequireFailureOfGestureRecognizer(
        const std::shared_ptr<TKGestureRecognizer>& recognizer,
        const std::shared_ptr<TKGestureRecognizer>& otherRecognizer) override;
    bool gestureRecognizerShouldBeRequiredToFailByGestureRecognizer(
        const std::shared_ptr<TKGestureRecognizer>& recognizer,
        const std::shared_ptr<TKGestureRecognizer>& otherRecognizer) override;

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;
    SWDescriptionBuilder descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

private:
    KSFoyerScrollGestureController(const std::shared_ptr<KSFoyerView>& foyerView,
                                   std::shared_ptr<KSSystemGestureManager> systemGestureManager);
    void _finishConstruction();
    void _registerGestures(std::uint64_t gestures);
    void _unregisterGestures(std::uint64_t gestures);
    void _horizontalScrollFailureGestureRecognizerChanged(TKGestureRecognizer& recognizer);
    bool _is(const std::shared_ptr<TKGestureRecognizer>& recognizer, const TKGestureRecognizer* which) const {
        return recognizer.get() == which;
    }

    std::shared_ptr<KSSystemGestureManager> _systemGestureManager;
    std::shared_ptr<KSPagedScrollView> _scrollView;
    std::weak_ptr<KSFoyerView> _foyerView;
    KSFoyerScrollingStrategy _scrollingStrategy = KSFoyerScrollingStrategy::Inherit;
    std::shared_ptr<KSScreenEdgePanGestureRecognizer> _screenEdgeGestureRecognizer;
    std::shared_ptr<KSSwallowingGestureRecognizer> _swallowGestureRecognizer;
    std::shared_ptr<TKGestureRecognizer> _scrollViewGestureRecognizer;
    std::shared_ptr<KSHorizontalScrollFailureRecognizer> _horizontalFailureGestureRecognizer;
    std::weak_ptr<KSFoyerScrollGestureControllerDelegate> _delegate;
};
