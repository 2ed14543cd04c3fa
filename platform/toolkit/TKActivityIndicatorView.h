#pragma once

#include "toolkit/TKView.h"

// The spinner that says work is under way: twelve spokes round its centre,
// shown while it animates (and, unless it hides when stopped, after).
// Styles: 0 large white, 1 white, 2 gray. Main thread only.
class TKActivityIndicatorView final : public TKView {
public:
    static constexpr double kSide = 20;

    enum class Style { WhiteLarge = 0, White = 1, Gray = 2 };

    explicit TKActivityIndicatorView(Style style);

    Style style() const { return _style; }
    bool isAnimating() const { return _animating; }
    void startAnimating();
    void stopAnimating();
    bool hidesWhenStopped() const { return _hidesWhenStopped; }
    void setHidesWhenStopped(bool hides);

    void drawRect(const Rect& rect) override;

protected:
    bool _drawsContent() const override { return true; }

private:
    const Style _style;
    bool _animating = false;
    bool _hidesWhenStopped = true;
};
