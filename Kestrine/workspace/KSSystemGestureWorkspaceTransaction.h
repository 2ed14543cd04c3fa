#pragma once

#include "workspace/KSMainWorkspaceTransaction.h"

#include <cstdint>
#include <memory>
#include <string>

class TKGestureRecognizer;

// The base of the transactions a system gesture drives: it begins only with
// the gesture's recognizer, keeps the keyboard down while two or more
// applications are involved, and finishes when the gesture's driver says how
// the gesture ended (1 it succeeded, -1 it did not).
class KSSystemGestureWorkspaceTransaction : public KSMainWorkspaceTransaction {
public:
    explicit KSSystemGestureWorkspaceTransaction(std::shared_ptr<KSMainWorkspaceTransitionRequest> request);

    const std::shared_ptr<TKGestureRecognizer>& gestureRecognizer() const { return _gestureRecognizer; }
    void setGestureRecognizer(std::shared_ptr<TKGestureRecognizer> recognizer) {
        _gestureRecognizer = std::move(recognizer);
    }
    virtual void systemGestureStateChanged(TKGestureRecognizer&) {}

    std::int64_t completionType() const { return _completionType; }
    void finishWithCompletionType(std::int64_t completionType);

protected:
    // Without a recognizer a programming error.
    void _begin() override;
    void _didComplete() override;
    virtual void _finishWithCompletionType(std::int64_t) {}
    virtual void _setupAnimation() {}
    // Whichever of the two shows goes away, animated: the gesture takes the screen.
    static void _dismissNotificationCenterAndControlCenter();
    virtual void _beginAnimation() {}

private:
    std::shared_ptr<TKGestureRecognizer> _gestureRecognizer;
    std::int64_t _completionType = 1;
    std::string _keyboardSuppressionReason;
};
