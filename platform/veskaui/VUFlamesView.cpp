/*
 * Maps an audio level in dB to the width of a centred bar. Becoming active starts a repeating
 * timer; each tick reads the delegate's level into _shownLevel and requests layout, and
 * layoutSubviews computes the width from it. Leaving the active state drops the timer and puts the
 * level back to silence.
 */
#include "veskaui/VUFlamesView.h"

#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "graphics/TKColor.h"

#include <algorithm>

VUFlamesView::VUFlamesView(const Rect& frame, std::int64_t fidelity)
    : TKView(frame), _fidelity(fidelity), _bar(std::make_shared<TKView>(Rect{})) {
    _bar->setBackgroundColor(TKColor::whiteColor());
}

std::shared_ptr<VUFlamesView> VUFlamesView::make(const Rect& frame, std::int64_t fidelity) {
    auto view = std::make_shared<VUFlamesView>(frame, fidelity);
    view->addSubview(view->_bar);
    return view;
}

VUFlamesView::~VUFlamesView() {
    if (_timer) {
        _timer->invalidate();
    }
}

void VUFlamesView::setState(State state) {
    if (state == _state) {
        return;
    }
    _state = state;
    if (_timer) {
        _timer->invalidate();
        _timer = nullptr;
    }
    if (_state == State::Active) {
        // The view owns the timer and the timer owns this closure, so a strong capture would keep
        // the view alive.
        const std::weak_ptr<VUFlamesView> weakSelf = sharedFromThis<VUFlamesView>();
        _timer = RunLoopTimer::withTimeInterval(kUpdateInterval, true, [weakSelf](RunLoopTimer&) {
            if (const auto self = weakSelf.lock()) {
                self->_update();
            }
        });
        RunLoop::main().addTimerForMode(_timer, RunLoopMode::Common);
    } else {
        _shownLevel = kSilentLevel;
        setNeedsLayout();
    }
}

void VUFlamesView::_update() {
    const auto source = delegate();
    // Without a delegate the level is silence. A reading of 3 becomes 0 and one of -200 becomes
    // -120, which keeps the layout fraction between 0 and 1.
    _shownLevel = std::clamp(source ? source->audioLevelForFlamesView(*this) : kSilentLevel, kSilentLevel, 0.0F);
    setNeedsLayout();
}

void VUFlamesView::layoutSubviews() {
    TKView::layoutSubviews();
    const Rect area = bounds();
    // In a view 216 wide, -60 dB gives a fraction of 0.5 and a width of 16 + 200 * 0.5 = 116. The
    // min matters in a view narrower than kRestingWidth: one 10 wide gets a bar of 10 at silence,
    // not 16.
    const double fraction = 1.0 - static_cast<double>(_shownLevel) / static_cast<double>(kSilentLevel);
    const double width = std::min(area.width(), kRestingWidth + (area.width() - kRestingWidth) * fraction);
    _bar->setFrame(Rect{{area.midX() - width / 2, area.midY() - kBarHeight / 2}, {width, kBarHeight}});
}
