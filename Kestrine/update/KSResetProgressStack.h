#pragma once

#include <functional>
#include <vector>

// Maps the nested steps of a reset onto one progress value from 0 to 1. A
// step is push(f), its work (reporting 0 to 1 of itself, maybe in steps of
// its own), pop, report(0): it advances the whole by f of the step around it,
// however its inner steps went, so nested steps are not counted twice. The
// reported value goes to the sink (the reset manager's progress). Used on the
// reset's worker thread.
class KSResetProgressStack {
public:
    using Sink = std::function<void(float progress)>;

    explicit KSResetProgressStack(Sink sink) : _sink(std::move(sink)) {}

    void push(float fraction);
    // Ends the innermost step; nothing when no step is open.
    void pop();
    // `fraction` of the innermost step is done.
    void report(float fraction) const;

    float scale() const { return _scale; }
    float completed() const { return _completed; }

private:
    // What a step's push saved, for its pop.
    struct Frame {
        float completed;
        float scale;
    };

    Sink _sink;
    float _scale = 1.0F;
    std::vector<Frame> _frames;
    float _completed = 0;
};
