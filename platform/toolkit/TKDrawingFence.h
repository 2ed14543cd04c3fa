#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <string>

// A drawing fence: the token that keeps the drawing of several parties in
// step, so that what the shell's windows draw and what an application scene
// draws for the same change reach the screen in one frame. It travels with
// the changes it belongs to (a scene's transition context); each party that
// gets it synchronizes its drawing with it.
//
// The system animation fence is the fence of the windows' drawing in one
// run-loop turn: the first ask of a turn makes it, every later ask of the
// turn answers the same one, and the turn's commit lets go of it, so that the
// next turn has a fresh one. Whoever hands a fence on lets go of its own hold
// (invalidate()) once the change that carries it is recorded: the parties it
// was handed to still have it. Main thread only.
class TKDrawingFence final : public Object {
public:
    // The system animation fence of this turn: made when there is none and
    // `create` is set, else nullptr.
    static std::shared_ptr<TKDrawingFence> systemAnimationFenceCreatingIfNecessary(bool create);
    // The windows' synchronized-drawing fence: the pending layer changes are
    // committed now, and the answer is the system animation fence of the
    // turn they went out in.
    static std::shared_ptr<TKDrawingFence> synchronizedDrawingFence();

    TKDrawingFence() = default;

    // Until its maker has let go of it.
    bool isValid() const { return _valid; }
    // The maker lets go; a fence let go is no longer the turn's system fence.
    void invalidate();

    // The layer commit (TKLayerTransaction::commitCount() after it) in which
    // the windows' drawing last went out synchronized with this fence; 0 when
    // it never did.
    std::uint64_t synchronizedCommitCount() const { return _synchronizedCommitCount; }

    // "<TKDrawingFence: 0x...; valid = YES>"
    std::string description() const override;

private:
    friend void TKWindowSynchronizeDrawingWithFence(const std::shared_ptr<TKDrawingFence>& fence);

    bool _valid = true;
    std::uint64_t _synchronizedCommitCount = 0;
};

// Joins the drawing of the windows to a transition's drawing fence: the
// pending layer changes are committed now, so that they reach the screen in
// the same frame as the change the fence belongs to. Without a fence there is
// nothing to wait for and nothing happens. Main thread.
void TKWindowSynchronizeDrawingWithFence(const std::shared_ptr<TKDrawingFence>& fence);
