#pragma once

#include "base/KSShellServices.h"
#include "hardware/KSSystemGestureType.h"

#include "foundation/Object.h"
#include "sillwork/SWDescriptionProviding.h"
#include "toolkit/TKGestureRecognizerDelegate.h"

#include <map>
#include <memory>
#include <set>

class KSStylusPriorityGestureRecognizer;
class TKGestureRecognizer;
class TKWindow;
class WKSDisplay;

// The system gestures and hardware-button recognizers of one display, one
// recognizer per system gesture type. Each type is installed only while its
// enablement rule says so, may begin only while its allowance rule says so,
// and touch gestures are tracked while they recognize. A stylus touch can hold
// chosen gestures off. Subclasses give a display's rules. Main thread only.
class KSSystemGestureManager : public Object, public TKGestureRecognizerDelegate, public SWDescriptionProviding {
public:
    using RecognizerSet = std::set<std::shared_ptr<TKGestureRecognizer>>;

    // The main display's manager, made on first use.

    explicit KSSystemGestureManager(std::shared_ptr<WKSDisplay> display);
    // Takes every installed recognizer, and the stylus recognizer, off the display.
    ~KSSystemGestureManager() override;

    const std::shared_ptr<WKSDisplay>& display() const { return _display; }
    // The scene host's window that carries the system gestures of the display.
    std::shared_ptr<TKWindow> windowForSystemGestures() const;

    // A second recognizer for a type already held is a programming error; no recognizer is ignored.
    void addGestureRecognizerWithType(const std::shared_ptr<TKGestureRecognizer>& recognizer,
                                      KSSystemGestureType type);
    // Unregisters (and uninstalls) the recognizer; one never registered is ignored.
    void removeGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer);
    bool isGestureWithTypeAllowed(KSSystemGestureType type) const { return _isGestureWithTypeAllowed(type); }
    bool isGestureTypeInstalled(KSSystemGestureType type) const { return _typeToState.contains(type); }
    bool isAnyTouchGestureRunning() const { return !_recognizingTouchGestures.empty(); }

    const RecognizerSet& gesturesPreventedByStylus() const { return _gesturesPreventedByStylus; }
    void setGesturesPreventedByStylus(RecognizerSet gestures);
    const std::shared_ptr<KSStylusPriorityGestureRecognizer>& stylusPriorityRecognizer() const {
        return _stylusPriorityRecognizer;
    }

    // Refuses every type through isGestureWithTypeAllowed; installs and uninstalls nothing.
    bool areSystemGesturesDisabledForAccessibility() const { return _systemGesturesDisabledForAccessibility; }
    void setSystemGesturesDisabledForAccessibility(bool disabled) {
        _systemGesturesDisabledForAccessibility = disabled;
    }

    // Installs or uninstalls every registered recognizer by its type's rule.
    virtual void evaluateEnablement();

    bool gestureRecognizerShouldBeRequiredToFailByGestureRecognizer(
        const std::shared_ptr<TKGestureRecognizer>& recognizer,
        const std::shared_ptr<TKGestureRecognizer>& otherRecognizer) override;
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
        const std::shared_ptr<TKGestureRecognizer>& recognizer,
        const std::shared_ptr<TKGestureRecognizer>& otherRecognizer) override;

    // "<KSMainDisplaySystemGestureManager: 0x...; display: ...>"
    std::string description() const override { return succinctDescription(); }
    // The succinct form with the recognizing touch gestures, the registered
    // recognizers by type and the installed types below it.
    std::string debugDescription() const { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;
    SWDescriptionBuilder descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

protected:
    virtual bool _isGestureWithTypeAllowed(KSSystemGestureType type) const;
    virtual bool _shouldEnableSystemGestureWithType(KSSystemGestureType type) const;
    virtual bool _isTouchGestureWithType(KSSystemGestureType type) const;

private:
    void _enableSystemGesture(const std::shared_ptr<TKGestureRecognizer>& recognizer,
                              KSSystemGestureType type);
    void _disableSystemGesture(const std::shared_ptr<TKGestureRecognizer>& recognizer,
                               KSSystemGestureType type);
    void _systemGestureChanged(TKGestureRecognizer& recognizer);
    bool _isStylusRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer) const;

    const std::shared_ptr<WKSDisplay> _display;
    std::map<KSSystemGestureType, std::shared_ptr<TKGestureRecognizer>> _typeToGesture;
    std::set<KSSystemGestureType> _typeToState;
    RecognizerSet _touchGestures;
    RecognizerSet _recognizingTouchGestures;
    RecognizerSet _gesturesPreventedByStylus;
    std::shared_ptr<KSStylusPriorityGestureRecognizer> _stylusPriorityRecognizer;
    bool _systemGesturesDisabledForAccessibility = false;
};
