#pragma once

#include "toolkit/TKTapGestureRecognizer.h"

#include <functional>

// A tap on a banner that also reports its touches going down and up (the
// banner highlights while touched). The hooks run on a later turn of the
// main queue, after the toolkit has handled the touch; cancelled touches run
// neither.
class KSBannerTapGestureRecognizer final : public TKTapGestureRecognizer {
public:
    using Block = std::function<void(KSBannerTapGestureRecognizer& recognizer)>;

    using TKTapGestureRecognizer::TKTapGestureRecognizer;

    const Block& touchesBeganBlock() const { return _touchesBeganBlock; }
    void setTouchesBeganBlock(Block block) { _touchesBeganBlock = std::move(block); }
    const Block& touchesEndedBlock() const { return _touchesEndedBlock; }
    void setTouchesEndedBlock(Block block) { _touchesEndedBlock = std::move(block); }

protected:
    void touchesBeganWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesEndedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;

private:
    void _runLater(const Block& block);

    Block _touchesBeganBlock;
    Block _touchesEndedBlock;
};
