/*
 * Drives simulated voice-command sessions and keeps the user's spoken language. A session's action
 * passes from deferred to busy to complete, and the delegate is asked or told at each step. Errors
 * are planted beforehand or passed in by the caller, as no real recognition happens here.
 */
#include "audio/SpeechRecognition.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

#include <utility>

std::shared_ptr<SpeechRecognitionLibrary> SpeechRecognitionLibrary::sharedInstance() {
    return SharedInstance<SpeechRecognitionLibrary>::get(
        [] { return std::make_shared<SpeechRecognitionLibrary>(); });
}

void SpeechRecognitionLibrary::setSpokenLanguageIdentifier(std::string language) {
    KS_ASSERT_MAIN_THREAD();
    // Setting the same language again posts nothing.
    if (language == _spokenLanguage) {
        return;
    }
    _spokenLanguage = std::move(language);
    NotificationCenter::defaultCenter()->post(std::string(SpeechSpokenLanguageDidChangeNotification), nullptr);
}

std::optional<SpeechError> SpeechRecognitionSession::beginNextAction() {
    KS_ASSERT_MAIN_THREAD();
    if (nextBeginError) {
        // Taking the error also clears it, so it fails one call only and leaves the session's
        // state untouched.
        return std::exchange(nextBeginError, std::nullopt);
    }
    // A delegate may drop the last outside reference to the session during a callback, and members
    // are still used afterwards.
    const auto keepAlive = sharedFromThis<SpeechRecognitionSession>();
    const auto delegate = _delegate.lock();
    // A deferred action begins without asking again.
    if (!_deferred) {
        // Set before asking, so a refusal leaves the action deferred. That refusal returns no
        // error either; hasDeferredAction() tells it apart from a begun action.
        _deferred = true;
        if (delegate && !delegate->recognitionSessionWillBeginAction(*this)) {
            return std::nullopt;
        }
    }
    _deferred = false;
    _busy = true;
    _cancelled = false;
    ++_actionsBegun;
    if (delegate) {
        delegate->recognitionSessionDidBeginAction(*this);
    }
    return std::nullopt;
}

std::optional<SpeechError> SpeechRecognitionSession::reset() {
    // Shares the planted error with beginNextAction(): whichever is called first uses it up.
    if (nextBeginError) {
        return std::exchange(nextBeginError, std::nullopt);
    }
    isFinished = false;
    _busy = false;
    _deferred = false;
    return std::nullopt;
}

void SpeechRecognitionSession::completeActionWithError(const std::optional<SpeechError>& error) {
    KS_ASSERT_MAIN_THREAD();
    const auto keepAlive = sharedFromThis<SpeechRecognitionSession>();
    // Cleared before the delegate is told, so it sees an idle session and can begin the next
    // action from the callback.
    _busy = false;
    if (const auto delegate = _delegate.lock()) {
        delegate->recognitionSessionDidCompleteActionWithError(*this, error);
    }
}

bool SpeechRecognitionSession::speakText(const std::string& text) {
    if (speakingFails) {
        return false;
    }
    _spoken.push_back(text);
    return true;
}

void SpeechRecognitionSession::finishSpeakingWithError(const std::optional<SpeechError>& error) {
    const auto keepAlive = sharedFromThis<SpeechRecognitionSession>();
    if (const auto delegate = _delegate.lock()) {
        delegate->recognitionSessionDidFinishSpeakingFeedbackStringWithError(*this, error);
    }
}

void SpeechRecognitionSession::setKeywords(std::vector<std::string> keywords) {
    _keywords = std::move(keywords);
    NotificationCenter::defaultCenter()->post(std::string(SpeechRecognitionSessionKeywordsDidChangeNotification),
                                              sharedFromThis<SpeechRecognitionSession>());
}
