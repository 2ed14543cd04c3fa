#pragma once

#include "foundation/Object.h"
#include "graphics/Geometry.h"
#include "toolkit/TKDynamicAnimator.h"
#include "toolkit/TKGestureRecognizerDelegate.h"
#include "toolkit/TKSettingsKeyObserver.h"

#include <functional>
#include <memory>
#include <vector>

class KSBounceBehavior;
class KSBounceSettings;
class KSBouncingItem;
class KSBouncingSystem;
class KSPresentingDelegate;
class TKGestureRecognizer;
class TKTapGestureRecognizer;
class TKView;

// Makes a lock-screen view's content jump up and fall back when it is
// tapped, hinting that it can be dragged: a screen-sized invisible item is
// kicked upwards and falls back onto a floor, and the translate block hears
// how far above rest it is. An item that falls back ends the bounce with the
// cancelled block; one that leaves through the top with the completed block,
// after which the simulation is built afresh. Main thread only.
class KSLockScreenBounceAnimator final : public Object,
                                         public TKDynamicAnimatorDelegate,
                                         public TKGestureRecognizerDelegate,
                                         public TKSettingsKeyObserver {
public:
    using ShouldBeginBlock = std::function<bool(const std::shared_ptr<TKGestureRecognizer>& recognizer)>;
    using PrepareBlock = std::function<void(const std::shared_ptr<TKGestureRecognizer>& recognizer)>;
    using TranslateBlock = std::function<void(double offset)>;
    using Block = std::function<void()>;

    // Puts a tap recognizer on `view`.
    static std::shared_ptr<KSLockScreenBounceAnimator> withView(const std::shared_ptr<TKView>& view);
    // Use withView.
    explicit KSLockScreenBounceAnimator(std::shared_ptr<TKView> view);
    ~KSLockScreenBounceAnimator() override;

    const std::shared_ptr<TKView>& view() const { return _view; }
    bool isAnimating() const { return _isAnimating; }
    // Stops and resets the bounce.
    void cancelAnimation();
    void setBounceEnabled(bool enabled);
    bool isBounceEnabled() const { return _bounceEnabled; }

    void addTapExcludedView(const std::shared_ptr<TKView>& view);
    void removeTapExcludedView(const std::shared_ptr<TKView>& view);
    const std::vector<std::shared_ptr<TKView>>& tapExcludedViews() const { return _tapExcludedViews; }
    // In the recognizer's view's coordinates.
    void addTapExcludedZone(const Rect& zone);
    // The tap recognizer, or none while bouncing is off.
    std::vector<std::shared_ptr<TKGestureRecognizer>> gestures() const;
    void cancelGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer);
    void reenableGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer);
    // false when the tap lands on an excluded view or in an excluded zone.
    bool allowTapForGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer) const;

    void setShouldBeginBlock(ShouldBeginBlock block) { _shouldBeginBlock = std::move(block); }
    void setPrepareBlock(PrepareBlock block) { _prepareBlock = std::move(block); }
    void setTranslateBlock(TranslateBlock block) { _translateBlock = std::move(block); }
    void setCanceledBlock(Block block) { _canceledBlock = std::move(block); }
    void setCompletedBlock(Block block) { _completedBlock = std::move(block); }

    // Without settings nothing moves.
    const std::shared_ptr<KSBounceSettings>& settings() const { return _settings; }
    void setSettings(std::shared_ptr<KSBounceSettings> settings);
    std::shared_ptr<KSPresentingDelegate> presentingDelegate() const { return _presentingDelegate.lock(); }
    void setPresentingDelegate(const std::shared_ptr<KSPresentingDelegate>& delegate) {
        _presentingDelegate = delegate;
    }

    const std::shared_ptr<KSBounceBehavior>& behavior() const { return _behavior; }
    const std::shared_ptr<KSBouncingItem>& item() const { return _item; }
    const std::shared_ptr<TKTapGestureRecognizer>& tapRecognizer() const { return _tapRecognizer; }

    // TKGestureRecognizerDelegate
    bool gestureRecognizerShouldBegin(const std::shared_ptr<TKGestureRecognizer>& recognizer) override;
    bool gestureRecognizerShouldReceiveTouch(const std::shared_ptr<TKGestureRecognizer>& recognizer,
                                             const std::shared_ptr<TKTouch>& touch) override;
    // TKDynamicAnimatorDelegate
    void dynamicAnimatorDidPause(TKDynamicAnimator& animator) override;
    // TKSettingsKeyObserver
    void settingsChangedValueForKey(const std::shared_ptr<TKSettings>& settings,
                                    const std::string& key) override;

    void handleTapGesture(const std::shared_ptr<TKGestureRecognizer>& recognizer);

private:
    void _createAnimator();
    void _resetAnimator();
    void _updateSettings();
    void _beginAnimatingForRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer);
    void _installTapRecognizer();
    void _removeTapRecognizer();
    bool _isOwnGesture(const std::shared_ptr<TKGestureRecognizer>& recognizer) const;

    std::shared_ptr<TKView> _view;
    bool _bounceEnabled = false;
    std::vector<std::shared_ptr<TKView>> _tapExcludedViews;
    std::vector<Rect> _tapExcludedZones;
    std::shared_ptr<KSBouncingSystem> _system;
    std::shared_ptr<TKDynamicAnimator> _animator;
    std::shared_ptr<KSBouncingItem> _item;
    std::shared_ptr<KSBounceBehavior> _behavior;
    std::shared_ptr<TKTapGestureRecognizer> _tapRecognizer;
    bool _isAnimating = false;
    ShouldBeginBlock _shouldBeginBlock;
    PrepareBlock _prepareBlock;
    TranslateBlock _translateBlock;
    Block _canceledBlock;
    Block _completedBlock;
    std::shared_ptr<KSBounceSettings> _settings;
    std::weak_ptr<KSPresentingDelegate> _presentingDelegate;
};
