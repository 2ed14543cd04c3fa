/*
 * Shows batches of quoted commands as a stack of labels above the bottom edge. Starting sets a
 * repeating timer and shows a batch; each batch replaces _suggestions, adjusts the number of
 * labels to match, and leaves their positions to layoutSubviews. The timer pointer doubles as the
 * suggesting flag, so stopping must clear it as well as invalidate it.
 */
#include "veskaui/VUSuggestionsView.h"

#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "toolkit/TKLabel.h"

namespace {

constexpr double kFontSize = 18;

} // namespace

VUSuggestionsView::VUSuggestionsView(const Rect& frame) : TKView(frame) {}

VUSuggestionsView::~VUSuggestionsView() {
    if (_timer) {
        _timer->invalidate();
    }
}

void VUSuggestionsView::startSuggesting() {
    if (_timer) {
        return;
    }
    // A weak capture, because the view owns the timer that owns this closure.
    const std::weak_ptr<VUSuggestionsView> weakSelf = sharedFromThis<VUSuggestionsView>();
    _timer = RunLoopTimer::withTimeInterval(kSuggestionInterval, true, [weakSelf](RunLoopTimer&) {
        if (const auto self = weakSelf.lock()) {
            self->_showNextSuggestions();
        }
    });
    RunLoop::main().addTimerForMode(_timer, RunLoopMode::Common);
    // The timer's first tick comes one interval from now, so the first batch is shown directly.
    _showNextSuggestions();
}

void VUSuggestionsView::stopSuggesting() {
    if (_timer) {
        _timer->invalidate();
        _timer = nullptr;
    }
    _suggestions.clear();
    for (const auto& label : _labels) {
        label->removeFromSuperview();
    }
    _labels.clear();
}

void VUSuggestionsView::_showNextSuggestions() {
    const auto source = delegate();
    _suggestions = source ? source->nextSuggestionsForSuggestionsView(*this, kMaxSuggestions)
                          : std::vector<std::string>{};
    // The limit passed to the delegate is a request; a longer answer is cut here to its first
    // kMaxSuggestions entries.
    if (_suggestions.size() > kMaxSuggestions) {
        _suggestions.resize(kMaxSuggestions);
    }
    // Labels are reused between batches. Going from three commands to one removes the last two
    // labels, and going back to three makes two new ones.
    while (_labels.size() > _suggestions.size()) {
        _labels.back()->removeFromSuperview();
        _labels.pop_back();
    }
    while (_labels.size() < _suggestions.size()) {
        auto label = std::make_shared<TKLabel>(Rect{});
        label->setFont(TKFont::systemFontOfSize(kFontSize));
        label->setTextColor(TKColor::withWhiteAlpha(1, 0.6));
        label->setTextAlignment(TKTextAlignment::Center);
        addSubview(label);
        _labels.push_back(std::move(label));
    }
    // The two loops above leave as many labels as suggestions, so one index serves both.
    for (std::size_t i = 0; i < _labels.size(); ++i) {
        _labels[i]->setText("\u201C" + _suggestions[i] + "\u201D");
    }
    setNeedsLayout();
}

void VUSuggestionsView::layoutSubviews() {
    TKView::layoutSubviews();
    const Rect area = bounds();
    // Lines stack upwards from the bottom margin. With maxY at 400, three labels start at 400 - 20
    // - 84 = 296 and end at 380; a single label starts at 352, where the third one was.
    double y = area.maxY() - kBottomMargin - kLineHeight * static_cast<double>(_labels.size());
    for (const auto& label : _labels) {
        label->setFrame(Rect{{area.minX(), y}, {area.width(), kLineHeight}});
        y += kLineHeight;
    }
}
