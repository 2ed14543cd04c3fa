#pragma once

#include "toolkit/TKLongPressGestureRecognizer.h"
#include "toolkit/TKTapGestureRecognizer.h"

#include <memory>
#include <optional>
#include <utility>

class TKEvent;

// What every button recognizer keeps: the presses event of its last press
// callback, from which the button's raw HID event is read.
class KSPressesEventRecording {
public:
    virtual ~KSPressesEventRecording() = default;

    const std::shared_ptr<TKEvent>& latestPressesEvent() const { return _latestPressesEvent; }

protected:
    void _setLatestPressesEvent(const std::shared_ptr<TKEvent>& event) { _latestPressesEvent = event; }

private:
    std::shared_ptr<TKEvent> _latestPressesEvent;
};

// The recognizers of the device's buttons: they take no touches (and leave
// their view's touches alone) and record each presses event before their
// base reads it. Main thread only.
template <class Base>
class KSHardwareButtonGestureRecognizer : public Base, public KSPressesEventRecording {
public:
    KSHardwareButtonGestureRecognizer(std::shared_ptr<const void> target, TKGestureRecognizer::Action action)
        : Base(std::move(target), std::move(action)) {
        this->setAllowedTouchTypes({});
        this->setCancelsTouchesInView(false);
    }

protected:
    void pressesBeganWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event) override {
        _setLatestPressesEvent(event);
        Base::pressesBeganWithEvent(presses, event);
    }
    void pressesChangedWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event) override {
        _setLatestPressesEvent(event);
        Base::pressesChangedWithEvent(presses, event);
    }
    void pressesEndedWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event) override {
        _setLatestPressesEvent(event);
        Base::pressesEndedWithEvent(presses, event);
    }
    void pressesCancelledWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event) override {
        _setLatestPressesEvent(event);
        Base::pressesCancelledWithEvent(presses, event);
    }
};

class KSLongPressGestureRecognizer final : public KSHardwareButtonGestureRecognizer<TKLongPressGestureRecognizer> {
public:
    using KSHardwareButtonGestureRecognizer::KSHardwareButtonGestureRecognizer;
};

class KSTapGestureRecognizer final : public KSHardwareButtonGestureRecognizer<TKTapGestureRecognizer> {
public:
    using KSHardwareButtonGestureRecognizer::KSHardwareButtonGestureRecognizer;
};

// Begins on the press-down and ends on the press-up, whatever its press lasts.
class KSButtonDownGestureRecognizer final : public KSHardwareButtonGestureRecognizer<TKLongPressGestureRecognizer> {
public:
    using KSHardwareButtonGestureRecognizer::KSHardwareButtonGestureRecognizer;

protected:
    void pressesBeganWithEvent(const TKPressSet&, const std::shared_ptr<TKEvent>& event) override {
        _notePressesEvent(event, TKGestureRecognizerState::Began);
    }
    void pressesChangedWithEvent(const TKPressSet&, const std::shared_ptr<TKEvent>& event) override {
        _notePressesEvent(event, std::nullopt);
    }
    void pressesEndedWithEvent(const TKPressSet&, const std::shared_ptr<TKEvent>& event) override {
        _notePressesEvent(event, TKGestureRecognizerState::Ended);
    }
    void pressesCancelledWithEvent(const TKPressSet&, const std::shared_ptr<TKEvent>& event) override {
        _notePressesEvent(event, TKGestureRecognizerState::Cancelled);
    }

private:
    void _notePressesEvent(const std::shared_ptr<TKEvent>& event, std::optional<TKGestureRecognizerState> state);
};
