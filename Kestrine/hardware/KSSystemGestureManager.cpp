#include "hardware/KSSystemGestureManager.h"

#include "base/KSShellServices.h"
#include "hardware/KSMainDisplaySystemGestureManager.h"
#include "hardware/KSStylusPriorityGestureRecognizer.h"

#include "assistant/KSPolicyAggregator.h"
#include "base/KSLog.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"
#include "foundation/SingletonRegistry.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "toolkit/TKTouch.h"
#include "toolkit/TKWindow.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSystemGestureManager.h"

std::shared_ptr<KSSystemGestureManager> KSHardwareServices::mainDisplaySystemGestureManager() {
    KS_ASSERT_MAIN_THREAD();
    return _made(_mainDisplaySystemGestureManager, [] {
        return KSMainDisplaySystemGestureManager::create(WKDisplayManager::sharedInstance()->mainDisplay());
    });
}

KSSystemGestureManager::KSSystemGestureManager(std::shared_ptr<WKSDisplay> display)
    : _display(std::move(display)) {
    KS_PARAMETER_ASSERT(_display);
}

KSSystemGestureManager::~KSSystemGestureManager() {
    auto sceneHostManager = WKSystemGestureManager::sharedInstanceIfExists();
    if (!sceneHostManager) {
        return;
    }
    for (const auto& [type, recognizer] : _typeToGesture) {
        if (_typeToState.contains(type)) {
            sceneHostManager->removeGestureRecognizerFromDisplay(recognizer, _display);
        }
    }
    if (_stylusPriorityRecognizer) {
        sceneHostManager->removeGestureRecognizerFromDisplay(_stylusPriorityRecognizer, _display);
    }
}

std::shared_ptr<TKWindow> KSSystemGestureManager::windowForSystemGestures() const {
    return WKSystemGestureManager::sharedInstance()->windowForSystemGesturesForDisplay(_display);
}

void KSSystemGestureManager::addGestureRecognizerWithType(
    const std::shared_ptr<TKGestureRecognizer>& recognizer, KSSystemGestureType type) {
    KS_ASSERT_MAIN_THREAD();
    if (auto existing = _typeToGesture.find(type); existing != _typeToGesture.end()) {
        RaiseInternalInconsistency(
            LogFormat::format("Trying to add a system gesture with type %@, but we already have one: %@",
                              {KSSystemGestureTypeDescription(type), existing->second->description()}));
    }
    if (!recognizer) {
        return;
    }
    _typeToGesture[type] = recognizer;
    if (_isTouchGestureWithType(type)) {
        _touchGestures.insert(recognizer);
    }
    if (_shouldEnableSystemGestureWithType(type)) {
        _enableSystemGesture(recognizer, type);
    }
}

void KSSystemGestureManager::removeGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    KS_ASSERT_MAIN_THREAD();
    for (auto entry = _typeToGesture.begin(); entry != _typeToGesture.end(); ++entry) {
        if (entry->second != recognizer) {
            continue;
        }
        const KSSystemGestureType type = entry->first;
        if (_isTouchGestureWithType(type)) {
            _touchGestures.erase(recognizer);
        }
        _typeToGesture.erase(entry);
        _disableSystemGesture(recognizer, type);
        return;
    }
}

void KSSystemGestureManager::evaluateEnablement() {
    for (const auto& [type, recognizer] : _typeToGesture) {
        if (_shouldEnableSystemGestureWithType(type)) {
            _enableSystemGesture(recognizer, type);
        } else {
            _disableSystemGesture(recognizer, type);
        }
    }
}

void KSSystemGestureManager::_enableSystemGesture(const std::shared_ptr<TKGestureRecognizer>& recognizer,
                                                  KSSystemGestureType type) {
    if (!_typeToState.insert(type).second) {
        return;
    }
    KSLogSystemGestureDetail().debug("(Display - %@) Enabling System Gesture Type: %{public}@ - %@",
                                     _display->description(), KSSystemGestureTypeDescription(type),
                                     recognizer->description());
    std::weak_ptr<KSSystemGestureManager> weakSelf = sharedFromThis<KSSystemGestureManager>();
    recognizer->addTargetAction(shared_from_this(), [weakSelf](TKGestureRecognizer& changed) {
        if (auto self = weakSelf.lock()) {
            self->_systemGestureChanged(changed);
        }
    });
    WKSystemGestureManager::sharedInstance()->addGestureRecognizerToDisplay(recognizer, _display);
}

void KSSystemGestureManager::_disableSystemGesture(const std::shared_ptr<TKGestureRecognizer>& recognizer,
                                                   KSSystemGestureType type) {
    if (_typeToState.erase(type) == 0) {
        return;
    }
    KSLogSystemGestureDetail().debug("(Display - %@) Disabling System Gesture Type: %{public}@ - %@",
                                     _display->description(), KSSystemGestureTypeDescription(type),
                                     recognizer->description());
    recognizer->removeTarget(shared_from_this());
    WKSystemGestureManager::sharedInstance()->removeGestureRecognizerFromDisplay(recognizer, _display);
    _recognizingTouchGestures.erase(recognizer);
}

void KSSystemGestureManager::_systemGestureChanged(TKGestureRecognizer& recognizer) {
    auto shared = recognizer.sharedFromThis<TKGestureRecognizer>();
    if (!_touchGestures.contains(shared)) {
        return;
    }
    switch (recognizer.state()) {
    case TKGestureRecognizerState::Began:
        _recognizingTouchGestures.insert(shared);
        break;
    case TKGestureRecognizerState::Ended:
    case TKGestureRecognizerState::Cancelled:
    case TKGestureRecognizerState::Failed:
        _recognizingTouchGestures.erase(shared);
        break;
    default:
        return;
    }
    KSLogSystemGestureDetail().debug("%s: (Display - %@) - %@",
                                     "-[KSSystemGestureManager _systemGestureChanged:]",
                                     _display->description(), recognizer.description());
}

bool KSSystemGestureManager::_isGestureWithTypeAllowed(KSSystemGestureType) const {
    auto coordinator = KSShellServices::current().scenes().sceneManagerCoordinatorIfExists();
    auto sceneManager = coordinator ? coordinator->sceneManagerForDisplay(_display) : nullptr;
    std::string explanation;
    if (sceneManager && !sceneManager->policyAggregator()->allowsCapabilityExplanation(
                            KSPolicyAggregatorCapability::SystemGesture, &explanation)) {
        KSLogSystemGestureDetail().info("(Display - %{public}@) Not allowing system gestures because: %@",
                                        _display->description(),
                                        explanation.empty() ? std::string("(unknown reason)") : explanation);
        return false;
    }
    if (_systemGesturesDisabledForAccessibility) {
        KSLogSystemGestureDetail().info(
            "(Display - %{public}@) Not allowing system gestures because accessibility has disabled them",
            _display->description());
        return false;
    }
    return true;
}

bool KSSystemGestureManager::_shouldEnableSystemGestureWithType(KSSystemGestureType) const {
    return false;
}

bool KSSystemGestureManager::_isTouchGestureWithType(KSSystemGestureType) const {
    return true;
}

void KSSystemGestureManager::setGesturesPreventedByStylus(RecognizerSet gestures) {
    KS_ASSERT_MAIN_THREAD();
    if (gestures == _gesturesPreventedByStylus) {
        return;
    }
    _gesturesPreventedByStylus = std::move(gestures);
    if (!_gesturesPreventedByStylus.empty() && !_stylusPriorityRecognizer) {
        _stylusPriorityRecognizer = std::make_shared<KSStylusPriorityGestureRecognizer>();
        _stylusPriorityRecognizer->setDelegate(sharedFromThis<KSSystemGestureManager>());
        _stylusPriorityRecognizer->setDelaysTouchesBegan(false);
        _stylusPriorityRecognizer->setDelaysTouchesEnded(false);
        _stylusPriorityRecognizer->setCancelsTouchesInView(false);
        _stylusPriorityRecognizer->_setRequiresSystemGesturesToFail(false);
        _stylusPriorityRecognizer->setAllowedTouchTypes({TKTouchType::Stylus});
        WKSystemGestureManager::sharedInstance()->addGestureRecognizerToDisplay(_stylusPriorityRecognizer,
                                                                                _display);
    } else if (_gesturesPreventedByStylus.empty() && _stylusPriorityRecognizer) {
        WKSystemGestureManager::sharedInstance()->removeGestureRecognizerFromDisplay(
            _stylusPriorityRecognizer, _display);
        _stylusPriorityRecognizer.reset();
    }
}

bool KSSystemGestureManager::_isStylusRecognizer(
    const std::shared_ptr<TKGestureRecognizer>& recognizer) const {
    return _stylusPriorityRecognizer && recognizer == _stylusPriorityRecognizer;
}

bool KSSystemGestureManager::gestureRecognizerShouldBeRequiredToFailByGestureRecognizer(
    const std::shared_ptr<TKGestureRecognizer>& recognizer,
    const std::shared_ptr<TKGestureRecognizer>& otherRecognizer) {
    return _isStylusRecognizer(recognizer) && _gesturesPreventedByStylus.contains(otherRecognizer);
}

bool KSSystemGestureManager::gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
    const std::shared_ptr<TKGestureRecognizer>& recognizer,
    const std::shared_ptr<TKGestureRecognizer>& otherRecognizer) {
    return _isStylusRecognizer(recognizer) && !_gesturesPreventedByStylus.contains(otherRecognizer);
}

SWDescriptionBuilder KSSystemGestureManager::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder = SWDescriptionBuilder::builderWithObject(this);
    builder.appendStringWithName(_display->description(), "display");
    return builder;
}

SWDescriptionBuilder KSSystemGestureManager::descriptionBuilderWithMultilinePrefix(
    std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder = succinctDescriptionBuilder();
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        Value::Array recognizing;
        for (const auto& recognizer : _recognizingTouchGestures) {
            recognizing.emplace_back(recognizer->description());
        }
        builder.appendArraySectionWithNameSkipIfEmpty(recognizing, "_recognizingTouchGestures", false);
        Value::Dictionary gestures;
        Value::Dictionary states;
        for (const auto& [type, recognizer] : _typeToGesture) {
            gestures[std::to_string(type)] = recognizer->description();
        }
        for (const KSSystemGestureType type : _typeToState) {
            states[std::to_string(type)] = true;
        }
        builder.appendDictionarySectionWithNameSkipIfEmpty(gestures, "_typeToGesture", false);
        builder.appendDictionarySectionWithNameSkipIfEmpty(states, "_typeToState", false);
    });
    return builder;
}
