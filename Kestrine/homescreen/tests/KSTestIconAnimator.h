/*
 * Lets a test decide when an icon animation ends. Each override passes the call on to the base
 * animator and also counts it, records it or adds its own share. A request leaves its completion
 * in `pending`, and the test has to call the entries itself.
 */
#pragma once

#include "homescreen/KSIconAnimator.h"

#include <vector>

// An icon animator that starts `count` animations per request and leaves
// ending them to the test; it records what it is asked to do.
class KSTestIconAnimator : public KSIconAnimator {
public:
    struct Request {
        double fraction;
        double delay;
    };

    explicit KSTestIconAnimator(std::size_t count, std::shared_ptr<KSFolderController> folderController = nullptr)
        : KSIconAnimator(std::move(folderController)), _count(count) {}

    void hintToFraction(double fraction) override {
        KSIconAnimator::hintToFraction(fraction);
        hints.push_back(fraction);
    }

    std::vector<Completion> pending;
    std::vector<Request> requests;
    std::vector<double> fractions;
    std::vector<double> hints;
    int preparations = 0;
    int cleanups = 0;

protected:
    void _prepareAnimation() override {
        KSIconAnimator::_prepareAnimation();
        ++preparations;
    }
    void _setAnimationFraction(double fraction) override {
        KSIconAnimator::_setAnimationFraction(fraction);
        fractions.push_back(fraction);
    }
    void _cleanupAnimation() override {
        ++cleanups;
        KSIconAnimator::_cleanupAnimation();
    }
    std::size_t _numberOfSignificantAnimations() const override {
        // Must agree with the number of completions queued per request: with `_count` 2, two more
        // animations are announced and two entries are left pending.
        return KSIconAnimator::_numberOfSignificantAnimations() + _count;
    }
    void _animateToFractionAfterDelayWithSharedCompletion(double fraction, double delay, Completion completion) override {
        KSIconAnimator::_animateToFractionAfterDelayWithSharedCompletion(fraction, delay, completion);
        requests.push_back({fraction, delay});
        for (std::size_t index = 0; index < _count; ++index) {
            // The same completion is stored once per pretended animation, so each entry stands for
            // one of them ending. A count of 0 leaves nothing pending.
            pending.push_back(completion);
        }
    }

private:
    std::size_t _count;
};
