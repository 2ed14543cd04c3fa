#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class KSCardfoldPrearmRecognizer;
class SWTimer;

enum class KSCardfoldPrearmFailureReason : std::uint64_t { Timeout = 0, SinglePress = 1 };
// "Timeout", "SinglePress"; none for other values.
std::optional<std::string> KSCardfoldPrearmFailureReasonDescription(std::uint64_t reason);

class KSCardfoldPrearmRecognizerDelegate {
public:
    virtual ~KSCardfoldPrearmRecognizerDelegate() = default;
    virtual void cardfoldPrearmRecognizerDidRecognize(KSCardfoldPrearmRecognizer& recognizer) = 0;
    virtual void
    cardfoldPrearmRecognizerDidFailToRecognizeForReason(KSCardfoldPrearmRecognizer& recognizer,
                                                        KSCardfoldPrearmFailureReason reason) = 0;
};

// Judges one attempt at bringing up the payment card with a double press of
// the home button: started on a finger or a first press, it succeeds on a
// double press inside its window and fails on a single press or when the
// window runs out, reporting at most one outcome. The window is the
// accessibility click speed (doubled with triple-click options), at least
// 0.35 s. Main thread only.
class KSCardfoldPrearmRecognizer final : public Object {
public:
    static constexpr double kMinimumTimeout = 0.35f;

    explicit KSCardfoldPrearmRecognizer(const std::shared_ptr<KSCardfoldPrearmRecognizerDelegate>& delegate);
    // Released while its window is open it still fails with "Timeout".
    ~KSCardfoldPrearmRecognizer() override;

    double timeout() const { return _timeout; }
    bool isInvalidated() const { return _invalidated; }
    bool isRecognizing() const { return _timer != nullptr; }

    void startRecognizing();
    void menuButtonSinglePress();
    void menuButtonDoublePress();
    // Ends it without telling the delegate.
    void invalidate();

private:
    static double _computeDoubleTapTimeout();
    void _invalidateForFailureReason(KSCardfoldPrearmFailureReason reason);
    void _invalidateForSuccess();
    void _invalidate();

    std::weak_ptr<KSCardfoldPrearmRecognizerDelegate> _delegate;
    double _timeout;
    std::shared_ptr<SWTimer> _timer;
    bool _invalidated = false;
};
