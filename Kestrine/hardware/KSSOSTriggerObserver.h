#pragma once

#include "hardware/KSPressSequenceRecognizer.h"

#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <memory>

struct KSPressSequenceSettings;
class KSPressSequenceValidator;
class KSSOSTriggerObserver;
class SWTimer;
class WKSAction;

class KSSOSTriggerObserverDelegate {
public:
    virtual ~KSSOSTriggerObserverDelegate() = default;
    // `completion` may be called on any thread, once the emergency call attempt ends.
    virtual void sosDidTrigger(KSSOSTriggerObserver& observer, std::function<void()> completion) = 0;
    virtual void sosTriggerDidBecomeActive(KSSOSTriggerObserver&) {}
    virtual void sosTriggerDidBecomeInactive(KSSOSTriggerObserver&) {}
};

// Watches the lock button's presses for the emergency sequence: five quick
// presses of one rhythm (standard configuration) or three (regional
// configuration), their timings scaled by the accessibility lock-click
// settings. The sequence is active from the third press-down until it fails
// or, once triggered, until the emergency call request is answered (at most
// 4.5 s); a sequence completed while a request is pending is ignored. Main
// thread only.
class KSSOSTriggerObserver final : public Object, public KSPressSequenceRecognizerDelegate {
public:
    static constexpr std::int64_t kStandardConfiguration = 1;
    static constexpr std::int64_t kRegionalConfiguration = 2;
    static constexpr double kTriggerResponseTimeout = 4.5;

    static std::shared_ptr<KSSOSTriggerObserver>
    observerWithConfiguration(std::int64_t configuration = kStandardConfiguration);
    ~KSSOSTriggerObserver() override;

    // Time stamps in seconds.
    void registerPressDownWithTimestamp(double timestamp);
    void registerPressUpWithTimestamp(double timestamp);
    // Rebuilds the timings (dropping any attempt in progress, which reports
    // the sequence inactive unless a trigger is pending).
    void resetWithNewConfiguration(std::int64_t configuration);

    std::int64_t configuration() const { return _configuration; }
    const std::shared_ptr<const KSPressSequenceSettings>& settings() const { return _settings; }
    std::shared_ptr<KSSOSTriggerObserverDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSSOSTriggerObserverDelegate>& delegate) { _delegate = delegate; }

    void pressSequenceRecognizerDidCompleteSequence(KSPressSequenceRecognizer& recognizer) override;
    void pressSequenceRecognizerDidBeginPressDownAtIndex(KSPressSequenceRecognizer& recognizer,
                                                         std::size_t index) override;
    void pressSequenceRecognizerDidFail(KSPressSequenceRecognizer& recognizer) override;

    // Use observerWithConfiguration.
    explicit KSSOSTriggerObserver(std::int64_t configuration) : _configuration(configuration) {}

private:
    void _configure();
    std::shared_ptr<const KSPressSequenceSettings> _configureSettings() const;
    void _trigger();
    void _noteTriggerActionReceivedResponse(std::uint64_t actionIdentifier);
    void _noteTriggerDidBecomeInactive();

    std::shared_ptr<KSPressSequenceRecognizer> _recognizer;
    std::shared_ptr<KSPressSequenceValidator> _validator;
    std::shared_ptr<const KSPressSequenceSettings> _settings;
    bool _lastKnownActiveState = false;
    std::shared_ptr<WKSAction> _triggerAction;
    std::shared_ptr<SWTimer> _triggerTimeoutTimer;
    std::weak_ptr<KSSOSTriggerObserverDelegate> _delegate;
    std::int64_t _configuration;
};
