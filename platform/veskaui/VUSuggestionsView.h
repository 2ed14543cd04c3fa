#pragma once

#include "toolkit/TKView.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class RunLoopTimer;
class TKLabel;
class VUSuggestionsView;

// Where a suggestions view takes the commands it suggests.
class VUSuggestionsViewDelegate {
public:
    virtual ~VUSuggestionsViewDelegate() = default;
    // At most `maxSuggestions` commands to show next.
    virtual std::vector<std::string> nextSuggestionsForSuggestionsView(VUSuggestionsView& view,
                                                                       std::size_t maxSuggestions) = 0;
};

// Suggests spoken commands, a few lines at a time near its bottom edge:
// while it suggests, it asks its delegate for the next batch at once and
// again every interval. Stopping clears the lines. Main thread only; the
// interval runs on the main run loop's clock.
class VUSuggestionsView final : public TKView {
public:
    static constexpr std::size_t kMaxSuggestions = 3;
    static constexpr double kSuggestionInterval = 3.0;
    static constexpr double kLineHeight = 28;
    static constexpr double kBottomMargin = 20;

    explicit VUSuggestionsView(const Rect& frame);
    ~VUSuggestionsView() override;

    std::shared_ptr<VUSuggestionsViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<VUSuggestionsViewDelegate>& delegate) { _delegate = delegate; }

    // Nothing when it already suggests.
    void startSuggesting();
    void stopSuggesting();
    bool isSuggesting() const { return _timer != nullptr; }
    // The commands on show, top line first.
    const std::vector<std::string>& suggestions() const { return _suggestions; }

    void layoutSubviews() override;

private:
    void _showNextSuggestions();

    std::weak_ptr<VUSuggestionsViewDelegate> _delegate;
    std::shared_ptr<RunLoopTimer> _timer;
    std::vector<std::string> _suggestions;
    std::vector<std::shared_ptr<TKLabel>> _labels;
};
