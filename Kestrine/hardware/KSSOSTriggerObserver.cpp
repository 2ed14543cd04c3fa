#include "hardware/KSSOSTriggerObserver.h"

#include "hardware/KSPressSequenceSettings.h"
#include "hardware/KSPressSequenceValidator.h"

#include "sillwork/SWTimer.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "welkin/WKSAction.h"
#include "welkin/WKSActionResponse.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"

namespace {

// The third press-down makes the sequence active.
constexpr std::size_t kActivePressIndex = 2;

} // namespace

std::shared_ptr<KSSOSTriggerObserver>
KSSOSTriggerObserver::observerWithConfiguration(std::int64_t configuration) {
    auto observer = std::make_shared<KSSOSTriggerObserver>(configuration);
    observer->_configure();
    return observer;
}

KSSOSTriggerObserver::~KSSOSTriggerObserver() {
    if (_triggerTimeoutTimer) {
        _triggerTimeoutTimer->cancel();
    }
}

void KSSOSTriggerObserver::registerPressDownWithTimestamp(double timestamp) {
    _recognizer->registerPressDownWithTimestamp(timestamp);
}

void KSSOSTriggerObserver::registerPressUpWithTimestamp(double timestamp) {
    _recognizer->registerPressUpWithTimestamp(timestamp);
}

void KSSOSTriggerObserver::resetWithNewConfiguration(std::int64_t configuration) {
    KS_ASSERT_MAIN_THREAD();
    _configuration = configuration;
    _configure();
    _recognizer->resetWithNewValidator(_validator, _settings->numberOfPresses);
}

void KSSOSTriggerObserver::_configure() {
    _settings = _configureSettings();
    _validator = std::make_shared<KSPressSequenceValidator>(_settings);
    _recognizer = KSPressSequenceRecognizer::recognizerWithValidator(_validator, _settings->numberOfPresses);
    _recognizer->setDelegate(sharedFromThis<KSSOSTriggerObserver>());
}

std::shared_ptr<const KSPressSequenceSettings> KSSOSTriggerObserver::_configureSettings() const {
    KS_ASSERT(_configuration != 0, "KSSOSTriggerObserver configuring settings without a configuration set");
    KS_ASSERT(_configuration == kStandardConfiguration || _configuration == kRegionalConfiguration,
              "KSSOSTriggerObserver configuring settings with an unexpected configuration");
    const auto accessibility = TKAccessibilitySettings::sharedInstance();
    const double scale = accessibility->lockClickDownPressDurationScaleFactor();
    const double variance = accessibility->lockClickVarianceScaleFactor();
    const bool standard = _configuration == kStandardConfiguration;

    auto settings = std::make_shared<KSPressSequenceSettings>();
    settings->numberOfPresses = standard ? 5 : 3;
    settings->maxDefaultPressDownDuration = (standard ? 0.5 : 0.35) * scale;
    settings->maxDefaultPressUpDuration = 0.35 * scale;
    settings->maxDownToDownDuration = standard ? -1 : 0.35 * scale;
    settings->indexOfPressDownToUseForVarianceAndGrowth = 1;
    settings->numberOfPressDownGrowthTerms = 1;
    settings->indexOfPressUpToUseForVarianceAndGrowth = 0;
    settings->numberOfPressUpGrowthTerms = standard ? 1 : 0;
    settings->pressDownVariance = 0.1 * variance;
    settings->pressUpVariance = 0.1 * variance;
    return settings;
}

void KSSOSTriggerObserver::pressSequenceRecognizerDidBeginPressDownAtIndex(KSPressSequenceRecognizer&,
                                                                           std::size_t index) {
    if (index == kActivePressIndex) {
        _lastKnownActiveState = true;
        if (const auto delegate = _delegate.lock()) {
            delegate->sosTriggerDidBecomeActive(*this);
        }
    } else if (index < kActivePressIndex && _lastKnownActiveState) {
        // A new attempt has begun.
        _noteTriggerDidBecomeInactive();
    }
}

void KSSOSTriggerObserver::pressSequenceRecognizerDidFail(KSPressSequenceRecognizer&) {
    _noteTriggerDidBecomeInactive();
}

void KSSOSTriggerObserver::pressSequenceRecognizerDidCompleteSequence(KSPressSequenceRecognizer&) {
    if (!_triggerAction) {
        _trigger();
    }
}

void KSSOSTriggerObserver::_trigger() {
    const std::weak_ptr<KSSOSTriggerObserver> weakSelf = sharedFromThis<KSSOSTriggerObserver>();
    // The handler names its action by identifier: holding the action would keep it alive.
    const auto identifier = std::make_shared<std::uint64_t>(0);
    _triggerAction =
        std::make_shared<WKSAction>([weakSelf, identifier](const std::shared_ptr<const WKSActionResponse>&) {
            DispatchQueue::main()->async([weakSelf, identifier] {
                if (const auto self = weakSelf.lock()) {
                    self->_noteTriggerActionReceivedResponse(*identifier);
                }
            });
        });
    *identifier = _triggerAction->identifier();

    const std::weak_ptr<WKSAction> weakAction = _triggerAction;
    const auto respond = [weakAction] {
        if (const auto action = weakAction.lock()) {
            action->sendResponse(std::make_shared<WKSActionResponse>());
        }
    };
    if (!_triggerTimeoutTimer) {
        _triggerTimeoutTimer = std::make_shared<SWTimer>("KSSOSTriggerObserver.triggerTimeout");
    }
    _triggerTimeoutTimer->scheduleWithFireIntervalQueueHandler(kTriggerResponseTimeout, DispatchQueue::main(),
                                                               [respond](SWTimer&) { respond(); });
    if (const auto delegate = _delegate.lock()) {
        delegate->sosDidTrigger(*this, respond);
    }
}

void KSSOSTriggerObserver::_noteTriggerActionReceivedResponse(std::uint64_t actionIdentifier) {
    if (!_triggerAction || _triggerAction->identifier() != actionIdentifier) {
        return;
    }
    _triggerTimeoutTimer->cancel();
    _triggerAction = nullptr;
    _noteTriggerDidBecomeInactive();
}

void KSSOSTriggerObserver::_noteTriggerDidBecomeInactive() {
    if (_triggerAction) {
        return;
    }
    _lastKnownActiveState = false;
    if (const auto delegate = _delegate.lock()) {
        delegate->sosTriggerDidBecomeInactive(*this);
    }
}
