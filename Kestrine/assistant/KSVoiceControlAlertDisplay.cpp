#include "assistant/KSVoiceControlAlertDisplay.h"

#include "applications/KSDeactivationSettings.h"
#include "assistant/KSAssistantController.h"
#include "assistant/KSVoiceControlAlert.h"
#include "base/KSDefaults.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "base/KSStringDrawing.h"
#include "base/KSWindowHost.h"
#include "icons/KSIconStrings.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "audio/AudioInputRoutes.h"
#include "audio/SystemSoundServices.h"
#include "dispatch/DelayedMessages.h"
#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSVoiceControlDefaults.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKBackdropView.h"
#include "toolkit/TKBackdropViewSettings.h"
#include "toolkit/TKLabel.h"

#include <algorithm>
#include <utility>

namespace {

constexpr const char* kStringTable = "Chorrel";
constexpr const char* kTitleKey = "CHORREL";
constexpr const char* kNoMatchKey = "NO_MATCH_FOUND";
constexpr const char* kConfirmationMessage = "_performConfirmationAction";
constexpr const char* kDismissMessage = "dismiss";
constexpr double kFlamesHeight = 95;
constexpr double kSuggestionsBottomInset = 115;
constexpr double kTitleFontSize = 36;
constexpr double kStatusFontSize = 14;
constexpr double kStatusRaise = 10;
constexpr const char* kHeadphoneRoute = "Headphone";
// The backdrop's looks: clear while the display comes and goes, a deep blue
// blur while it shows.
constexpr std::int64_t kHiddenBackdropStyle = TKBackdropViewSettings::kPrivateStyleClear;
constexpr std::int64_t kShownBackdropStyle = 2040;

// The baselines of the title and the status line below the display's top.
struct Baselines {
    double title;
    double status;
};

Baselines baselinesForActiveOrientation() {
    const auto& host = KSShellServices::current().base().windowHost();
    const TKInterfaceOrientation orientation =
        host ? host->activeInterfaceOrientation() : TKInterfaceOrientation::Portrait;
    return TKInterfaceOrientationIsPortrait(orientation) ? Baselines{126, 153} : Baselines{90, 110};
}

// Laid over the blur once its settings are applied (they bring no tint of this colour).
std::shared_ptr<const TKColor> shownBackdropTint() {
    return TKColor::withRedGreenBlueAlpha(8 / 255.0, 67 / 255.0, 143 / 255.0, 1);
}

std::string localized(const char* key) {
    return KSIconLocalizedStringFromTable(key, kStringTable);
}

void animate(double duration, const std::function<void()>& actions, std::function<void(bool)> completion = {}) {
    SWUIAnimationFactory::animateWithFactoryAdditionalDelayOptionsActionsCompletion(
        SWUIAnimationFactory::factoryWithDuration(duration), 0, 0, actions, std::move(completion));
}

} // namespace

KSVoiceControlAlertDisplay::KSVoiceControlAlertDisplay(const Rect& frame) : KSAlertView(frame) {}

void KSVoiceControlAlertDisplay::_buildViews() {
    const Rect bounds{{0, 0}, frame().size};
    _backdrop = std::make_shared<TKBackdropView>(bounds);
    _backdrop->transitionToSettings(TKBackdropViewSettings::settingsForPrivateStyle(kHiddenBackdropStyle));
    addSubview(_backdrop);
    _contentView = std::make_shared<TKView>(bounds);
    _contentView->setAlpha(0);
    addSubview(_contentView);
    const Baselines baselines = baselinesForActiveOrientation();
    const auto makeLabel = [this, &bounds](double fontSize, double baseline,
                                           const std::shared_ptr<const TKColor>& color) {
        const auto font = TKFont::systemFontOfSize(fontSize);
        auto label = std::make_shared<TKLabel>(Rect{});
        label->setFont(font);
        label->setTextColor(color);
        label->setTextAlignment(TKTextAlignment::Center);
        const double lineHeight = font->lineHeight();
        const double y =
            ks_yPositionForLabelWithContainerBoundsLineHeightBaselineOffsetFont(*label, bounds, lineHeight, baseline, *font);
        label->setFrame(Rect{{0, y}, {bounds.size.width, lineHeight}});
        _contentView->addSubview(label);
        return label;
    };
    _titleLabel = makeLabel(kTitleFontSize, baselines.title, TKColor::whiteColor());
    _titleLabel->setAdjustsFontSizeToFitWidth(true);
    _titleLabel->setText(localized(kTitleKey));
    _subtitleLabel = makeLabel(kStatusFontSize, baselines.status, _titleLabel->textColor());
    _subtitleLabel->setAlpha(0);
    _suggestionsView = std::make_shared<VUSuggestionsView>(
        Rect{{0, 0}, {bounds.size.width, std::max(0.0, bounds.size.height - kSuggestionsBottomInset)}});
    _suggestionsView->setDelegate(sharedFromThis<KSVoiceControlAlertDisplay>());
    _flamesView = VUFlamesView::make(
        Rect{{0, bounds.size.height - kFlamesHeight}, {bounds.size.width, kFlamesHeight}}, 0);
    _flamesView->setMode(VUFlamesView::Mode::VoiceControl);
    _flamesView->setDelegate(sharedFromThis<KSVoiceControlAlertDisplay>());
    _flamesView->setState(VUFlamesView::State::Active);
    _contentView->addSubview(_suggestionsView);
    _contentView->addSubview(_flamesView);
}

std::shared_ptr<KSVoiceControlAlertDisplay>
KSVoiceControlAlertDisplay::make(const Rect& frame, std::shared_ptr<SpeechRecognitionSession> session,
                                 bool triggeredByMenu) {
    std::shared_ptr<KSVoiceControlAlertDisplay> display =
        triggeredByMenu ? std::make_shared<KSVoiceControlMenuedAlertDisplay>(frame)
                        : std::make_shared<KSVoiceControlAlertDisplay>(frame);
    display->_buildViews();
    display->_setFeedbackVisibleAnimated(false, false);
    display->_adoptSession(std::move(session));
    return display;
}

KSVoiceControlAlertDisplay::~KSVoiceControlAlertDisplay() {
    _stopObserving();
    RunLoop::main().delayedMessages().cancelAllPerformRequests(this);
    if (_suggestionsView) {
        _suggestionsView->setDelegate(nullptr);
        _suggestionsView->stopSuggesting();
    }
    if (_flamesView) {
        _flamesView->setDelegate(nullptr);
        _flamesView->setState(VUFlamesView::State::Idle);
    }
    if (_session) {
        _session->setDelegate({});
        _session->cancel();
    }
}

std::shared_ptr<KSVoiceControlAlert> KSVoiceControlAlertDisplay::_voiceControlAlert() const {
    return std::dynamic_pointer_cast<KSVoiceControlAlert>(alert());
}

void KSVoiceControlAlertDisplay::_adoptSession(std::shared_ptr<SpeechRecognitionSession> session) {
    if (_keywordsToken) {
        NotificationCenter::defaultCenter()->removeObserver(_keywordsToken);
        _keywordsToken = nullptr;
    }
    _session = std::move(session);
    if (!_session) {
        return;
    }
    _session->setDelegate(sharedFromThis<KSVoiceControlAlertDisplay>());
    const std::weak_ptr<KSVoiceControlAlertDisplay> weakSelf = sharedFromThis<KSVoiceControlAlertDisplay>();
    _keywordsToken = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(SpeechRecognitionSessionKeywordsDidChangeNotification), _session, nullptr,
        [weakSelf](const Notification&) {
            if (const auto self = weakSelf.lock()) {
                self->_keywordsChanged();
            }
        });
}

void KSVoiceControlAlertDisplay::_keywordsChanged() {
    _startingKeywordIndex = 0;
    // Suggestions on show start again from the first keyword; hidden ones stay stopped.
    if (_suggestionsView->isSuggesting()) {
        _suggestionsView->stopSuggesting();
        _suggestionsView->startSuggesting();
    }
}

void KSVoiceControlAlertDisplay::_stopObserving() {
    const auto center = NotificationCenter::defaultCenter();
    for (const auto& token : _observerTokens) {
        center->removeObserver(token);
    }
    _observerTokens.clear();
    if (_keywordsToken) {
        center->removeObserver(_keywordsToken);
        _keywordsToken = nullptr;
    }
}

void KSVoiceControlAlertDisplay::_performAfterDelay(const char* name, double delay,
                                                    std::function<void(KSVoiceControlAlertDisplay&)> action) {
    const std::weak_ptr<KSVoiceControlAlertDisplay> weakSelf = sharedFromThis<KSVoiceControlAlertDisplay>();
    RunLoop::main().delayedMessages().performAfterDelay(this, name, Value(), delay, [weakSelf, action] {
        if (const auto self = weakSelf.lock()) {
            action(*self);
        }
    });
}

// --- Appearance and dismissal

void KSVoiceControlAlertDisplay::alertDisplayWillBecomeVisible() {
    _animateBackdropAndContent(true, nullptr);
    _startSession();
}

void KSVoiceControlAlertDisplay::_animateBackdropAndContent(bool shown, std::function<void()> completion) {
    const std::weak_ptr<KSVoiceControlAlertDisplay> weakSelf = sharedFromThis<KSVoiceControlAlertDisplay>();
    animate(kAppearanceDuration,
            [this, shown] {
                _backdrop->transitionToSettings(
                    TKBackdropViewSettings::settingsForPrivateStyle(shown ? kShownBackdropStyle : kHiddenBackdropStyle));
                _backdrop->setTintColor(shown ? shownBackdropTint() : nullptr);
                _contentView->setAlpha(shown ? 1 : 0);
            },
            [weakSelf, completion = std::move(completion)](bool) {
                if (const auto self = weakSelf.lock()) {
                    self->_backdrop->transitionComplete();
                    if (completion) {
                        completion();
                    }
                }
            });
}

void KSVoiceControlAlertDisplay::dismiss() {
    if (_didDismiss) {
        return;
    }
    _didDismiss = true;
    _stopObserving();
    _animateBackdropAndContent(false, [this] { KSAlertView::dismiss(); });
}

void KSVoiceControlAlertDisplay::_dismissSlightlyLater() {
    _performAfterDelay(kDismissMessage, kDismissDelayAfterCancel, [](KSVoiceControlAlertDisplay& self) {
        self.dismiss();
    });
}

void KSVoiceControlAlertDisplay::alertWillBeDismissed() {
    if (_didDismiss) {
        return;
    }
    _didDismiss = true;
    _stopObserving();
    _postSoundBlock = nullptr;
    RunLoop::main().delayedMessages().cancelPreviousPerformRequests(this, kConfirmationMessage, Value());
    if (_session) {
        _session->cancel();
    }
}

// --- Texts

void KSVoiceControlAlertDisplay::setTitleText(const std::optional<std::string>& text) {
    _titleLabel->setText(text ? *text : localized(kTitleKey));
}

void KSVoiceControlAlertDisplay::setStatusText(const std::optional<std::string>& text) {
    const Rect titleFrame = _titleLabel->frame();
    const Rect statusFrame = _subtitleLabel->frame();
    const double raise = text ? -kStatusRaise : kStatusRaise;
    const bool raised = _subtitleLabel->alpha() > 0;
    if (text) {
        _subtitleLabel->setText(*text);
    }
    if (raised == text.has_value()) {
        return;
    }
    const std::weak_ptr<KSVoiceControlAlertDisplay> weakSelf = sharedFromThis<KSVoiceControlAlertDisplay>();
    const bool showing = text.has_value();
    animate(kFeedbackDuration,
            [this, titleFrame, statusFrame, raise, showing] {
                _titleLabel->setFrame(Rect{{titleFrame.origin.x, titleFrame.origin.y + raise}, titleFrame.size});
                _subtitleLabel->setFrame(
                    Rect{{statusFrame.origin.x, statusFrame.origin.y + raise}, statusFrame.size});
                _subtitleLabel->setAlpha(showing ? 1 : 0);
            },
            [weakSelf, showing](bool) {
                if (const auto self = weakSelf.lock(); self && !showing) {
                    self->_subtitleLabel->setText("");
                }
            });
}

std::string KSVoiceControlAlertDisplay::titleText() const {
    return _titleLabel->text();
}

std::string KSVoiceControlAlertDisplay::statusText() const {
    return _subtitleLabel->text();
}

// --- Feedback

void KSVoiceControlAlertDisplay::_setFeedbackVisibleAnimated(bool visible, bool animated) {
    animate(animated ? kFeedbackDuration : 0, [this, visible] {
        _flamesView->setAlpha(visible ? 1 : 0);
        _suggestionsView->setAlpha(visible ? 1 : 0);
    });
    if (!visible) {
        _suggestionsView->stopSuggesting();
    }
}

float KSVoiceControlAlertDisplay::audioLevel() const {
    if (_session && _session->isActivelyRecognizing() && _session->inputLevel != 0) {
        return static_cast<float>(_session->inputLevel);
    }
    return kSilentLevel;
}

std::vector<std::string> KSVoiceControlAlertDisplay::nextSuggestionsWithMaxSuggestions(std::size_t maxSuggestions) {
    std::vector<std::string> suggestions;
    const auto& keywords = _session ? _session->keywords() : std::vector<std::string>{};
    const auto count = static_cast<std::int64_t>(keywords.size());
    if (count < 1) {
        return suggestions;
    }
    std::int64_t taken = static_cast<std::int64_t>(maxSuggestions);
    if (count < taken) {
        _startingKeywordIndex = 0;
        taken = count;
    }
    for (std::int64_t i = 0; i < taken; ++i) {
        suggestions.push_back(keywords[static_cast<std::size_t>((_startingKeywordIndex + i) % count)]);
    }
    _startingKeywordIndex = (_startingKeywordIndex + taken) % count;
    return suggestions;
}

// --- Sounds

bool KSVoiceControlAlertDisplay::_attemptPlaySound(std::uint32_t sound) {
    const auto sounds = SystemSoundServices::sharedInstance();
    // The callback holds the display until the sound has ended.
    const auto self = sharedFromThis<KSVoiceControlAlertDisplay>();
    if (!sounds->addSystemSoundCompletion(sound, [self](std::uint32_t soundID) {
            SystemSoundServices::sharedInstance()->removeSystemSoundCompletion(soundID);
            self->_performSoundCompletionAction();
        })) {
        return false;
    }
    sounds->playSystemSoundWithBehaviorAndVibrationPattern(sound, 0, Value());
    return true;
}

void KSVoiceControlAlertDisplay::_playSound(std::uint32_t sound) {
    if (!_attemptPlaySound(sound)) {
        // The post-sound action never gets lost.
        _performSoundCompletionAction();
    }
}

void KSVoiceControlAlertDisplay::_performSoundCompletionAction() {
    if (const auto block = std::exchange(_postSoundBlock, nullptr)) {
        block();
    }
}

// --- The recognition flow

void KSVoiceControlAlertDisplay::_startSession() {
    if (!_session) {
        return;
    }
    if (_session->hasDeferredAction() && _session->isRecognizing) {
        // The start tone is played again.
        recognitionSessionWillBeginAction(*_session);
        return;
    }
    if (_session->isBusy()) {
        return;
    }
    KSVoiceControlAlert::setNextRecognitionAudioInputPathForSessionResetting(*_session, true);
    if (const auto error = _session->beginNextAction()) {
        KSLogCommon().error("Error starting recognition: %{public}@", error->description);
        _performAfterDelay(kDismissMessage, 0, [](KSVoiceControlAlertDisplay& self) { self.dismiss(); });
    }
}

bool KSVoiceControlAlertDisplay::recognitionSessionWillBeginAction(SpeechRecognitionSession& session) {
    if (!session.isRecognizing) {
        return true;
    }
    _configureRoutingIfNecessary();
    _wasRecognizing = true;
    if (const auto alert = _voiceControlAlert()) {
        alert->recognitionSessionWillBeginAction(true);
    }
    const std::weak_ptr<KSVoiceControlAlertDisplay> weakSelf = sharedFromThis<KSVoiceControlAlertDisplay>();
    _postSoundBlock = [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->_continueRecognitionAction();
        }
    };
    if (!_attemptPlaySound(kWillRecognizeSound)) {
        _postSoundBlock = nullptr;
        return true;
    }
    // The action waits for the tone.
    return false;
}

void KSVoiceControlAlertDisplay::_continueRecognitionAction() {
    const auto alert = _voiceControlAlert();
    if (alert && alert->objectForKey(KSVoiceControlAlert::kWaitingForButtonUpKey).boolValue()) {
        _awaitingButtonRelease = true;
        return;
    }
    if (!_session || !_session->hasDeferredAction()) {
        return;
    }
    // The tone is over: the deferred action begins now.
    if (const auto error = _session->beginNextAction()) {
        KSLogCommon().error("Error continuing action: %{public}@", error->description);
        _performAfterDelay(kDismissMessage, 0, [](KSVoiceControlAlertDisplay& self) { self.dismiss(); });
    }
}

void KSVoiceControlAlertDisplay::recognitionSessionDidBeginAction(SpeechRecognitionSession& session) {
    if (session.isRecognizing) {
        _setFeedbackVisibleAnimated(true, true);
        _suggestionsView->startSuggesting();
    } else {
        _wasRecognizing = false;
    }
}

void KSVoiceControlAlertDisplay::recognitionSessionDidCompleteActionWithError(
    SpeechRecognitionSession& session, const std::optional<SpeechError>& error) {
    _setFeedbackVisibleAnimated(false, true);
    if (error) {
        if (error->code == SpeechError::kInterruptedCode) {
            handleButtonUpCancel();
            return;
        }
        KSLogCommon().error("Error during session: %{public}@", error->description);
        if (_wasRecognizing) {
            _performNoMatchFound();
        } else {
            handleButtonUpCancel();
        }
        return;
    }
    if (!session.isFinished) {
        _configureRoutingIfNecessary();
        if (session.displayResultString) {
            setTitleText(session.displayResultString);
        }
        setStatusText(session.displayStatusString);
        if (_wasRecognizing) {
            const std::weak_ptr<KSVoiceControlAlertDisplay> weakSelf =
                sharedFromThis<KSVoiceControlAlertDisplay>();
            _postSoundBlock = [weakSelf] {
                if (const auto self = weakSelf.lock(); self && self->_session) {
                    self->_speakText(self->_session->feedbackString);
                }
            };
            _playSound(session.nextActionWillRecognize ? kIntermediateResultWillRecognizeSound
                                                       : kIntermediateResultSound);
        } else {
            _speakText(session.feedbackString);
        }
        return;
    }
    if (session.isValid) {
        _configureRoutingIfNecessary();
        if (_wasRecognizing) {
            _performNoMatchFound();
        } else {
            _continueWithRecognitionAction();
        }
        return;
    }
    const auto alert = _voiceControlAlert();
    if (!(alert && alert->boolForDeactivationSetting(kKSDeactivationSettingAlertAfterNextLaunch))) {
        dismiss();
    }
}

void KSVoiceControlAlertDisplay::_performNoMatchFound() {
    setTitleText(std::nullopt);
    setStatusText(std::nullopt);
    const std::string text = localized(kNoMatchKey);
    const std::weak_ptr<KSVoiceControlAlertDisplay> weakSelf = sharedFromThis<KSVoiceControlAlertDisplay>();
    _postSoundBlock = [weakSelf, text] {
        if (const auto self = weakSelf.lock()) {
            self->_speakText(text);
        }
    };
    _playSound(kNoMatchSound);
}

void KSVoiceControlAlertDisplay::_logAndDismiss(const char* format, const SpeechError& error) {
    KSLogCommon().error(format, error.description);
    dismiss();
}

void KSVoiceControlAlertDisplay::_continueWithRecognitionAction() {
    if (!_session) {
        return;
    }
    KSVoiceControlAlert::setNextRecognitionAudioInputPathForSessionResetting(*_session, false);
    if (_session->isFinished) {
        if (!_session->isValid) {
            dismiss();
            return;
        }
        if (auto error = _session->reset()) {
            _logAndDismiss("Error resetting: %{public}@", *error);
            return;
        }
        setStatusText(std::nullopt);
        setTitleText(std::nullopt);
        if (auto error = _session->beginNextAction()) {
            _logAndDismiss("Error resetting: %{public}@", *error);
        }
        return;
    }
    if (_session->nextActionWillTerminateSession) {
        _performAfterDelay(kConfirmationMessage, kConfirmationDelay, [](KSVoiceControlAlertDisplay& self) {
            self._performConfirmationAction();
        });
        return;
    }
    if (auto error = _session->beginNextAction()) {
        _logAndDismiss("Error beginning next action: %{public}@", *error);
    }
}

void KSVoiceControlAlertDisplay::_performConfirmationAction() {
    if (!_session) {
        return;
    }
    if (auto error = _session->beginNextAction()) {
        _logAndDismiss("Error performing confirmation action: %{public}@", *error);
    }
}

void KSVoiceControlAlertDisplay::_speakText(const std::string& text) {
    if (!_session || !_session->speakText(text)) {
        KSLogCommon().error("Error speaking text (%{public}@)", text);
        _continueWithRecognitionAction();
    }
}

void KSVoiceControlAlertDisplay::recognitionSessionDidFinishSpeakingFeedbackStringWithError(
    SpeechRecognitionSession& session, const std::optional<SpeechError>& error) {
    if (&session != _session.get()) {
        return;
    }
    if (error) {
        KSLogCommon().error("Speech finished with an error: %{public}@", error->description);
    }
    _continueWithRecognitionAction();
}

std::optional<SpeechError> KSVoiceControlAlertDisplay::recognitionSessionOpenURL(SpeechRecognitionSession&,
                                                                                 const std::string& url) {
    if (KSURLIsDialRequest(url)) {
        if (const auto alert = _voiceControlAlert()) {
            alert->setFlagForDeactivationSetting(SWSettingFlagYes, kKSDeactivationSettingAlertAfterNextLaunch);
            alert->setFlagForDeactivationSetting(SWSettingFlagNo, kKSDeactivationSettingAlertAnimateOthersResumption);
        }
    }
    if (!KSWorkspaceOpenURL(url, KSLaunchSource::Assistant, false, nullptr)) {
        return SpeechError{SpeechError::kOpenURLFailedCode, "could not open " + url};
    }
    return std::nullopt;
}

// --- Buttons

void KSVoiceControlAlertDisplay::handleButtonUpCancel() {
    if (_session) {
        _session->cancelMaintainingKeepAlive();
    }
    const std::weak_ptr<KSVoiceControlAlertDisplay> weakSelf = sharedFromThis<KSVoiceControlAlertDisplay>();
    _postSoundBlock = [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->_dismissSlightlyLater();
        }
    };
    _playSound(kCancelSound);
}

void KSVoiceControlAlertDisplay::handleHeadsetButtonUpFromActivation(bool wasHold) {
    if (wasHold) {
        if (_awaitingButtonRelease && _session && _session->hasDeferredAction()) {
            _awaitingButtonRelease = false;
            _continueRecognitionAction();
        }
    } else {
        handleButtonUpCancel();
    }
    _awaitingButtonRelease = false;
}

void KSVoiceControlAlertDisplay::resetSession() {
    _setFeedbackVisibleAnimated(false, true);
    if (_session) {
        _session->setDelegate({});
        _session->cancel();
    }
    setTitleText(std::nullopt);
    setStatusText(std::nullopt);
    auto session = std::make_shared<SpeechRecognitionSession>();
    if (const auto alert = _voiceControlAlert()) {
        KSVoiceControlAlert::configureSessionForAlert(*session, *alert);
        alert->setObjectForKey(Value(std::static_pointer_cast<Object>(session)), KSVoiceControlAlert::kSessionKey);
    }
    _adoptSession(std::move(session));
    _startSession();
    _suggestionsView->startSuggesting();
}

// --- Audio routing

std::optional<AudioInputRoute> KSVoiceControlAlertDisplay::_desiredRoute() const {
    const auto alert = _voiceControlAlert();
    if (!alert) {
        return std::nullopt;
    }
    const std::string routeType = alert->objectForKey(KSVoiceControlAlert::kAudioRouteTypeKey).stringValue("");
    const std::string uid = alert->objectForKey(KSVoiceControlAlert::kAudioRouteUIDKey).stringValue("");
    const bool headsetConnected = alert->objectForKey(KSVoiceControlAlert::kHeadsetConnectedKey).boolValue();
    const bool triggeredByMenu = alert->objectForKey(KSVoiceControlAlert::kTriggeredByMenuKey).boolValue();
    const bool preferBluetooth = triggeredByMenu && !headsetConnected && uid.empty() &&
                                 !KSShellServices::current()
                                      .base().localDefaults()
                                      ->voiceControlDefaults()
                                      ->disableVoiceControlForBluetoothRequests();
    if (routeType.empty() && uid.empty()) {
        return std::nullopt;
    }
    const auto routes = AudioInputRoutes::sharedInstance();
    if (headsetConnected && routes->headphoneJackIsConnected() != headsetConnected) {
        // The headset changed.
        return std::nullopt;
    }
    std::optional<AudioInputRoute> match;
    for (const AudioInputRoute& route :
         routes->pickableRoutesForCategory(AudioInputRoutes::kVoiceCommandWithBluetoothCategory)) {
        if (!uid.empty() && route.uid.starts_with(uid)) {
            match = route;
        }
        if (!match && (!routeType.empty() || preferBluetooth) && route.name == routeType) {
            match = route;
        }
        if (preferBluetooth && route.wireless && (route.name == "HeadsetBT" || route.name == "HeadphonesBT")) {
            return route;
        }
        if (!preferBluetooth && match) {
            return match;
        }
    }
    if (!match) {
        KSLogCommon().error("could not find route '%{public}@' with UID '%{public}@'!", routeType, uid);
    }
    return match;
}

void KSVoiceControlAlertDisplay::_configureRoutingIfNecessary() {
    if (_didConfigureRouting) {
        return;
    }
    const auto alert = _voiceControlAlert();
    if (const auto route = _desiredRoute(); route && alert) {
        const auto routes = AudioInputRoutes::sharedInstance();
        if (const auto error = routes->pickRoute(*route)) {
            KSLogCommon().error("Error changing route: %{public}@", *error);
        } else {
            if (!route->uid.empty()) {
                alert->setObjectForKey(Value(route->uid), KSVoiceControlAlert::kAudioRouteUIDKey);
                alert->removeObjectForKey(KSVoiceControlAlert::kAudioRouteTypeKey);
                if (route->wireless) {
                    alert->setExpectsFaceContact(false);
                }
            }
            _stopObserving();
            const std::weak_ptr<KSVoiceControlAlertDisplay> weakSelf = sharedFromThis<KSVoiceControlAlertDisplay>();
            const auto pickedRouteChanged = [weakSelf](const Notification&) {
                if (const auto self = weakSelf.lock(); self && !self->_desiredRoute()) {
                    self->dismiss();
                }
            };
            const auto center = NotificationCenter::defaultCenter();
            _observerTokens.push_back(center->addObserverForName(
                std::string(AudioInputRoutesPickableRoutesDidChangeNotification), nullptr, nullptr,
                pickedRouteChanged));
            if (route->name == kHeadphoneRoute) {
                _observerTokens.push_back(center->addObserverForName(
                    std::string(AudioInputRoutesHeadphoneJackDidChangeNotification), nullptr, nullptr,
                    pickedRouteChanged));
            }
            _adoptSession(_session);
        }
    }
    _didConfigureRouting = true;
}
