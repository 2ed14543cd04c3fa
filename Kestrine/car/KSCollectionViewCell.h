#pragma once

#include "toolkit/TKView.h"

#include <memory>

class KSCollectionViewCell;
class RunLoopTimer;

// What a cell's owner adopts; it adds nothing to the base object protocol.
class KSCollectionViewCellDelegate {
public:
    virtual ~KSCollectionViewCellDelegate() = default;
};

// A collection cell whose highlight may be applied after a delay on the main
// run loop, and whose delayed unhighlight can be protected from an immediate
// one, so that a quick tap still shows the highlight. Main thread only.
class KSCollectionViewCell : public TKView {
public:
    using TKView::TKView;
    ~KSCollectionViewCell() override;

    bool isHighlighted() const { return _highlighted; }
    void setHighlighted(bool highlighted) { setHighlightedAfterDelay(highlighted, 0); }
    // An unhighlight without delay is ignored while delayed unhighlights are
    // protected; a waiting change is cancelled; the same state does nothing.
    void setHighlightedAfterDelay(bool highlighted, double delay);
    bool protectDelayedUnhighlights() const { return _protectDelayedUnhighlights; }
    void setProtectDelayedUnhighlights(bool protect) { _protectDelayedUnhighlights = protect; }
    std::shared_ptr<KSCollectionViewCellDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<KSCollectionViewCellDelegate> delegate) { _delegate = std::move(delegate); }

    // Back to unhighlighted and unprotected, for the next use of the cell.
    virtual void prepareForReuse();

protected:
    // After a highlight change took.
    virtual void _didSetHighlighted(bool) {}

private:
    void _performSetHighlighted();
    void _cancelDelayedHighlight();

    bool _highlighted = false;
    bool _performSetHighlightedValue = false;
    bool _protectDelayedUnhighlights = false;
    std::shared_ptr<RunLoopTimer> _delayedHighlight;
    std::weak_ptr<KSCollectionViewCellDelegate> _delegate;
};
