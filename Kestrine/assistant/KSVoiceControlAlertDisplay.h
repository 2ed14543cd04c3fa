#pragma once

#include "alerts/KSAlertView.h"

#include "audio/SpeechRecognition.h"
#include "veskaui/VUFlamesView.h"
#include "veskaui/VUSuggestionsView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSVoiceControlAlert;
class TKBackdropView;
class TKLabel;
struct AudioInputRoute;

// The full-screen view of a voice-control alert and the driver of its
// speech session: it shows the recognized phrase, a status line, spoken-
// command suggestions and the input level; plays the feedback tones; picks
// the audio route; steps the session from one action to the next; opens
// what recognized commands ask for; and dismisses itself when the
// interaction ends or fails. Main thread only.
class KSVoiceControlAlertDisplay : public KSAlertView,
                                   public SpeechRecognitionSessionDelegate,
                                   public VUSuggestionsViewDelegate,
                                   public VUFlamesViewDelegate {
public:
    // The feedback tones.
    static constexpr std::uint32_t kWillRecognizeSound = 1110;
    static constexpr std::uint32_t kIntermediateResultSound = 1111;
    static constexpr std::uint32_t kCancelSound = 1112;
    static constexpr std::uint32_t kIntermediateResultWillRecognizeSound = 1115;
    static constexpr std::uint32_t kNoMatchSound = 1116;
    static constexpr double kDismissDelayAfterCancel = 0.27;
    static constexpr double kConfirmationDelay = 1.0;
    static constexpr double kAppearanceDuration = 0.3;
    static constexpr double kFeedbackDuration = 0.25;
    static constexpr float kSilentLevel = -120;

    // Use make, which adopts the session (a home-button alert's display is
    // a KSVoiceControlMenuedAlertDisplay).
    explicit KSVoiceControlAlertDisplay(const Rect& frame);
    static std::shared_ptr<KSVoiceControlAlertDisplay>
    make(const Rect& frame, std::shared_ptr<SpeechRecognitionSession> session, bool triggeredByMenu);
    ~KSVoiceControlAlertDisplay() override;

    const std::shared_ptr<SpeechRecognitionSession>& session() const { return _session; }
    virtual bool _wasTriggeredByMenu() const { return false; }

    void alertDisplayWillBecomeVisible() override;
    void dismiss() override;
    void alertWillBeDismissed();
    bool didDismiss() const { return _didDismiss; }

    // Nothing shows the feature's name.
    void setTitleText(const std::optional<std::string>& text);
    void setStatusText(const std::optional<std::string>& text);
    std::string titleText() const;
    std::string statusText() const;
    const std::shared_ptr<TKBackdropView>& backdrop() const { return _backdrop; }
    const std::shared_ptr<TKView>& contentView() const { return _contentView; }
    const std::shared_ptr<TKLabel>& titleLabel() const { return _titleLabel; }
    const std::shared_ptr<TKLabel>& statusLabel() const { return _subtitleLabel; }

    void handleButtonUpCancel();
    void handleHeadsetButtonUpFromActivation(bool wasHold);
    void resetSession();
    void _invalidateRouting() { _didConfigureRouting = false; }

    // The next window of spoken-command suggestions, wrapping around.
    std::vector<std::string> nextSuggestionsWithMaxSuggestions(std::size_t maxSuggestions);
    float audioLevel() const;
    const std::shared_ptr<VUSuggestionsView>& suggestionsView() const { return _suggestionsView; }
    const std::shared_ptr<VUFlamesView>& flamesView() const { return _flamesView; }

    // --- VUSuggestionsViewDelegate, VUFlamesViewDelegate
    std::vector<std::string> nextSuggestionsForSuggestionsView(VUSuggestionsView&, std::size_t maxSuggestions) override {
        return nextSuggestionsWithMaxSuggestions(maxSuggestions);
    }
    float audioLevelForFlamesView(VUFlamesView&) override { return audioLevel(); }

    const std::function<void()>& postSoundBlock() const { return _postSoundBlock; }
    void setPostSoundBlock(std::function<void()> block) { _postSoundBlock = std::move(block); }

    // --- SpeechRecognitionSessionDelegate
    bool recognitionSessionWillBeginAction(SpeechRecognitionSession& session) override;
    void recognitionSessionDidBeginAction(SpeechRecognitionSession& session) override;
    void recognitionSessionDidCompleteActionWithError(SpeechRecognitionSession& session,
                                                      const std::optional<SpeechError>& error) override;
    std::optional<SpeechError> recognitionSessionOpenURL(SpeechRecognitionSession& session,
                                                         const std::string& url) override;
    void recognitionSessionDidFinishSpeakingFeedbackStringWithError(
        SpeechRecognitionSession& session, const std::optional<SpeechError>& error) override;

private:
    void _buildViews();
    std::shared_ptr<KSVoiceControlAlert> _voiceControlAlert() const;
    void _adoptSession(std::shared_ptr<SpeechRecognitionSession> session);
    void _startSession();
    void _continueRecognitionAction();
    void _continueWithRecognitionAction();
    void _performNoMatchFound();
    void _performConfirmationAction();
    void _speakText(const std::string& text);
    // Hiding also stops the suggestions.
    void _setFeedbackVisibleAnimated(bool visible, bool animated);
    void _keywordsChanged();
    // Plays the tone, whose end runs the post-sound action; false when it cannot be played.
    bool _attemptPlaySound(std::uint32_t sound);
    // The same, running the post-sound action at once when the tone cannot be played.
    void _playSound(std::uint32_t sound);
    void _performSoundCompletionAction();
    void _stopObserving();
    // Runs `action` after `delay` on the main run loop, unless cancelled by name.
    void _performAfterDelay(const char* name, double delay, std::function<void(KSVoiceControlAlertDisplay&)> action);
    void _logAndDismiss(const char* format, const SpeechError& error);

    std::shared_ptr<SpeechRecognitionSession> _session;
    bool _wasRecognizing = false;
    bool _didConfigureRouting = false;
    bool _didDismiss = false;
    bool _awaitingButtonRelease = false;
    std::int64_t _startingKeywordIndex = 0;
    // Fades the content in or out over the backdrop turning blue or clear.
    void _animateBackdropAndContent(bool shown, std::function<void()> completion);

    std::shared_ptr<TKBackdropView> _backdrop;
    std::shared_ptr<TKView> _contentView;
    std::shared_ptr<TKLabel> _titleLabel;
    std::shared_ptr<TKLabel> _subtitleLabel;
    std::shared_ptr<VUFlamesView> _flamesView;
    std::shared_ptr<VUSuggestionsView> _suggestionsView;
    std::function<void()> _postSoundBlock;
    std::vector<std::shared_ptr<Object>> _observerTokens;
    std::shared_ptr<Object> _keywordsToken;

    void _dismissSlightlyLater();
    // The route the alert asks for among the pickable ones; nothing (logged) when none fits.
    std::optional<AudioInputRoute> _desiredRoute() const;
    void _configureRoutingIfNecessary();
};

// The display of a voice control started by holding the home button.
class KSVoiceControlMenuedAlertDisplay final : public KSVoiceControlAlertDisplay {
public:
    using KSVoiceControlAlertDisplay::KSVoiceControlAlertDisplay;
    bool _wasTriggeredByMenu() const override { return true; }
};
