#pragma once

#include "foundation/Object.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// An error of the speech library: its domain's code and a description.
struct SpeechError {
    static constexpr int kInterruptedCode = -4002;
    static constexpr int kOpenURLFailedCode = -4007;
    int code = 0;
    std::string description;
};

inline constexpr std::string_view SpeechRecognitionSessionKeywordsDidChangeNotification =
    "SpeechRecognitionSessionKeywordsDidChangeNotification";

// Posted in process (no object) when the user's spoken language changes.
inline constexpr std::string_view SpeechSpokenLanguageDidChangeNotification =
    "SpeechSpokenLanguageDidChangeNotification";

// The speech-recognition library as the simulated device has it: whether its
// recognition sessions and the listener that keeps its command cache current
// exist, the languages it recognizes and the user's spoken language. Tests
// and the simulation change these. A registry singleton; main thread only.
class SpeechRecognitionLibrary final : public Object {
public:
    static std::shared_ptr<SpeechRecognitionLibrary> sharedInstance();

    bool hasRecognitionSessionClass() const { return _hasRecognitionSessionClass; }
    void setHasRecognitionSessionClass(bool has) { _hasRecognitionSessionClass = has; }
    bool hasCacheUpdateListenerClass() const { return _hasCacheUpdateListenerClass; }
    void setHasCacheUpdateListenerClass(bool has) { _hasCacheUpdateListenerClass = has; }

    // Nothing when the library cannot say.
    const std::optional<std::set<std::string>>& availableLanguageIdentifiers() const { return _languages; }
    void setAvailableLanguageIdentifiers(std::optional<std::set<std::string>> languages) {
        _languages = std::move(languages);
    }
    const std::string& spokenLanguageIdentifier() const { return _spokenLanguage; }
    // Posts SpeechSpokenLanguageDidChangeNotification on a change.
    void setSpokenLanguageIdentifier(std::string language);

    // The cache-update listener.
    void startCacheUpdateListener() { _listening = true; }
    void stopCacheUpdateListener() { _listening = false; }
    bool isCacheUpdateListenerRunning() const { return _listening; }

private:
    bool _hasRecognitionSessionClass = true;
    bool _hasCacheUpdateListenerClass = true;
    std::optional<std::set<std::string>> _languages = std::set<std::string>{"en-US", "en-GB"};
    std::string _spokenLanguage = "en-US";
    bool _listening = false;
};

class SpeechRecognitionSession;

// What a session tells the one who drives it. Main thread only.
class SpeechRecognitionSessionDelegate {
public:
    virtual ~SpeechRecognitionSessionDelegate() = default;
    // NO keeps the action deferred until the delegate begins it again.
    virtual bool recognitionSessionWillBeginAction(SpeechRecognitionSession& session) = 0;
    virtual void recognitionSessionDidBeginAction(SpeechRecognitionSession& session) = 0;
    virtual void recognitionSessionDidCompleteActionWithError(SpeechRecognitionSession& session,
                                                              const std::optional<SpeechError>& error) = 0;
    // An error when the URL of a recognized command could not be opened.
    virtual std::optional<SpeechError> recognitionSessionOpenURL(SpeechRecognitionSession& session,
                                                                 const std::string& url) = 0;
    virtual void recognitionSessionDidFinishSpeakingFeedbackStringWithError(
        SpeechRecognitionSession& session, const std::optional<SpeechError>& error) = 0;
};

// One voice-command interaction: the shell configures it and steps it from
// one action (listening, speaking, confirming) to the next; the recognizer
// decides what each action is and what it recognized. The simulated
// recognizer takes its results from whoever drives the simulation (tests),
// and records what was asked of it. Main thread only.
class SpeechRecognitionSession final : public Object {
public:
    bool debugDumpEnabled = false;
    bool sensitiveActionsEnabled = true;
    bool performsRecognitionHandlerActions = true;
    double inputLevelUpdateInterval = 0;
    int keywordPhase = 0;
    bool bluetoothInputAllowed = false;

    // --- What the recognizer says of the interaction (the simulation sets these)
    // The current (or deferred) action listens.
    bool isRecognizing = true;
    bool nextActionWillRecognize = true;
    bool nextActionWillTerminateSession = false;
    bool isFinished = false;
    bool isValid = true;
    double inputLevel = 0;
    std::optional<std::string> displayResultString;
    std::optional<std::string> displayStatusString;
    std::string feedbackString;
    // Beginning or resetting fails with this error.
    std::optional<SpeechError> nextBeginError;
    // Speaking cannot start.
    bool speakingFails = false;

    const std::weak_ptr<SpeechRecognitionSessionDelegate>& delegate() const { return _delegate; }
    void setDelegate(std::weak_ptr<SpeechRecognitionSessionDelegate> delegate) { _delegate = std::move(delegate); }

    bool isBusy() const { return _busy; }
    bool hasDeferredAction() const { return _deferred; }
    bool isActivelyRecognizing() const { return _busy && isRecognizing; }
    // Asks the delegate whether the action may begin; a NO defers it, and
    // the next call begins the deferred action without asking.
    std::optional<SpeechError> beginNextAction();
    std::optional<SpeechError> reset();
    // The simulated recognizer ends the current action.
    void completeActionWithError(const std::optional<SpeechError>& error);
    // Starts speaking; NO when it cannot.
    bool speakText(const std::string& text);
    const std::vector<std::string>& spokenTexts() const { return _spoken; }
    // The simulated speech ends.
    void finishSpeakingWithError(const std::optional<SpeechError>& error);
    int actionsBegun() const { return _actionsBegun; }

    // The recorded audio the next recognition listens to (testing).
    const std::optional<std::string>& nextRecognitionAudioInputPath() const { return _nextInputPath; }
    void setNextRecognitionAudioInputPath(std::string path) { _nextInputPath = std::move(path); }
    bool nextRecognitionRequiresReset() const { return _requiresReset; }
    void setNextRecognitionRequiresReset(bool requiresReset) { _requiresReset = requiresReset; }

    const std::vector<std::string>& keywords() const { return _keywords; }
    // Posts SpeechRecognitionSessionKeywordsDidChangeNotification (object: the session).
    void setKeywords(std::vector<std::string> keywords);

    void cancel() { _cancelled = true; _busy = false; _deferred = false; }
    // Cancels the action but keeps the audio session alive for the feedback sound.
    void cancelMaintainingKeepAlive() { cancel(); }
    bool isCancelled() const { return _cancelled; }

private:
    std::weak_ptr<SpeechRecognitionSessionDelegate> _delegate;
    bool _busy = false;
    bool _deferred = false;
    int _actionsBegun = 0;
    std::vector<std::string> _spoken;
    std::optional<std::string> _nextInputPath;
    bool _requiresReset = false;
    std::vector<std::string> _keywords;
    bool _cancelled = false;
};
