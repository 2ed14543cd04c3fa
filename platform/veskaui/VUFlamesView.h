#pragma once

#include "toolkit/TKView.h"

#include <cstdint>
#include <memory>

class RunLoopTimer;
class VUFlamesView;

// Where an audio-level view takes the level it shows.
class VUFlamesViewDelegate {
public:
    virtual ~VUFlamesViewDelegate() = default;
    // The input level in dB; -120 is silence.
    virtual float audioLevelForFlamesView(VUFlamesView& view) = 0;
};

// Shows the live input level as a bar across its middle that widens with
// the level. While its state is active it asks its delegate for the level
// several times a second; otherwise the bar rests at its narrowest. Main
// thread only; the updates run on the main run loop's clock.
class VUFlamesView final : public TKView {
public:
    enum class Mode : std::int64_t { Assistant = 0, VoiceControl = 1 };
    enum class State : std::int64_t { Idle = 0, Active = 1 };
    static constexpr double kUpdateInterval = 0.05;
    static constexpr float kSilentLevel = -120;
    static constexpr double kBarHeight = 4;
    static constexpr double kRestingWidth = 16;

    // `fidelity` 0 is the plain bar; the shell asks for no other.
    static std::shared_ptr<VUFlamesView> make(const Rect& frame, std::int64_t fidelity);
    // Use make, which puts the bar in.
    VUFlamesView(const Rect& frame, std::int64_t fidelity);
    ~VUFlamesView() override;

    std::shared_ptr<VUFlamesViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<VUFlamesViewDelegate>& delegate) { _delegate = delegate; }
    Mode mode() const { return _mode; }
    void setMode(Mode mode) { _mode = mode; }
    std::int64_t fidelity() const { return _fidelity; }
    State state() const { return _state; }
    void setState(State state);
    // The level last shown, in dB.
    float shownLevel() const { return _shownLevel; }
    const std::shared_ptr<TKView>& barView() const { return _bar; }

    void layoutSubviews() override;

private:
    void _update();

    std::weak_ptr<VUFlamesViewDelegate> _delegate;
    Mode _mode = Mode::Assistant;
    std::int64_t _fidelity;
    State _state = State::Idle;
    float _shownLevel = kSilentLevel;
    std::shared_ptr<RunLoopTimer> _timer;
    std::shared_ptr<TKView> _bar;
};
