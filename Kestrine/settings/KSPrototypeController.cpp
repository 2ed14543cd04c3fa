#include "settings/KSPrototypeController.h"

#include "base/KSShellServices.h"
#include "settings/KSAnimationFactorySettings.h"
#include "settings/KSFallbackSettingsHelper.h"
#include "settings/KSPrototypeControllerSettings.h"
#include "settings/KSRootSettings.h"
#include "settings/KSSettingsHost.h"

#include "base/KSDefaults.h"
#include "base/KSLog.h"
#include "base/KSTracePointSink.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "knobworks/KWSBarButton.h"
#include "knobworks/KWSettingsController.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKScreen.h"

#include <algorithm>
#include <typeinfo>

namespace {

constexpr std::uint32_t kTracePointSharedInstanceBegin = 0x2B843018;
constexpr std::uint32_t kTracePointSharedInstanceEnd = 0x2B84301C;
constexpr std::string_view kAllowPrototypeSettingsDefault = "allowPrototypeSettings";
constexpr std::string_view kDismissButtonTitle = "Done";
constexpr std::string_view kRestorePreviousSettingsName = "KSPrototypeController::_restorePreviousSettings";

// The application object's bandits, through the shell's host.
void addVolumePressBandit(const std::shared_ptr<KSVolumePressBandit>& bandit) {
    if (const std::shared_ptr<KSSettingsHost>& host = KSShellServices::current().settings().settingsHost();
        host && bandit) {
        host->addVolumePressBandit(bandit);
    }
}

void removeVolumePressBandit(const KSVolumePressBandit* bandit) {
    if (const std::shared_ptr<KSSettingsHost>& host = KSShellServices::current().settings().settingsHost();
        host && bandit) {
        host->removeVolumePressBandit(bandit);
    }
}

void setIdleTimerDisabledForReason(bool disabled, std::string_view reason) {
    if (const std::shared_ptr<KSSettingsHost>& host = KSShellServices::current().settings().settingsHost()) {
        host->setIdleTimerDisabledForReason(disabled, std::string(reason));
    }
}

std::string classNameOfRecipe(const std::shared_ptr<KSVolumePressBandit>& recipe) {
    if (!recipe) {
        return std::string();
    }
    const KSVolumePressBandit& active = *recipe;
    return Object::demangledName(typeid(active));
}

} // namespace

std::shared_ptr<KSPrototypeController> KSPrototypeController::create() {
    KS_ASSERT_MAIN_THREAD();
    KSTracePoint(kTracePointSharedInstanceBegin);
    auto controller = std::make_shared<KSPrototypeController>(Passkey());
    controller->_initialize();
    KSTracePoint(kTracePointSharedInstanceEnd);
    return controller;
}

std::shared_ptr<KSPrototypeController> KSSettingsServices::prototypeController() {
    return _made(_prototypeController, &KSPrototypeController::create);
}

void KSPrototypeController::migrateSettings() {
    KSShellServices::current()
        .settings().prototypeController()
        ->_prototypingDefaults->setPrototypeSettingsNeedsMigration(true);
}

KSPrototypeController::KSPrototypeController(Passkey)
    : _prototypingDefaults(KSShellServices::current().base().localDefaults()->prototypingDefaults()) {}

KSPrototypeController::~KSPrototypeController() {
    if (_allowPrototypeSettingsObservation) {
        _allowPrototypeSettingsObservation->invalidate();
    }
    if (_rootSettings) {
        _rootSettings->prototypeControllerSettings()->removeKeyObserver(this);
        _rootSettings->animationSettings()->removeKeyObserver(this);
    }
}

// Everything that hands the controller out (observers, bandits) comes after it is owned.
void KSPrototypeController::_initialize() {
    _loadRootSettings();
    _hasPrevious = KSRootSettings::settingsFromArchiveFileError(
                       std::string(kPreviousRootSettingsArchiveName)) != nullptr;
    _recipeClassNames.emplace_back(KSPrototypeControllerSettings::kNoTestRecipe);
    if (const std::shared_ptr<KSSettingsHost>& host = KSShellServices::current().settings().settingsHost()) {
        for (std::string& name : host->testRecipeClassNames()) {
            _recipeClassNames.push_back(std::move(name));
        }
    }
    _applyGlobalSlowDownFactor();
    _maybeToggleEnablement();

    // The controller is the observer, so the settings ask it, not the shared
    // instance still being made, whether prototyping is enabled.
    auto self = sharedFromThis<KSPrototypeController>();
    _rootSettings->prototypeControllerSettings()->addKeyObserverIfPrototyping(self);
    _rootSettings->animationSettings()->addKeyObserverIfPrototyping(self);

    if (KSFallbackSettingsHelper::useFallbackSettingsHelperOnThisDevice()) {
        _fallbackHelper = std::make_shared<KSFallbackSettingsHelper>();
        if (_isEnabled) {
            addVolumePressBandit(_fallbackHelper);
        }
    }

    std::weak_ptr<KSPrototypeController> weakSelf = self;
    _allowPrototypeSettingsObservation = _prototypingDefaults->observeDefaultOnQueueWithBlock(
        std::string(kAllowPrototypeSettingsDefault), DispatchQueue::main(), [weakSelf] {
            if (std::shared_ptr<KSPrototypeController> controller = weakSelf.lock()) {
                controller->_maybeToggleEnablement();
            }
        });
}

void KSPrototypeController::_loadRootSettings() {
    _rootSettings = KSRootSettings::settingsFromArchiveFileError(std::string(kRootSettingsArchiveName));
    if (!_rootSettings) {
        // No archive yet: the defaults, and the migration waits for an archive to exist.
        _rootSettings = KSRootSettings::withDefaultValues();
    } else if (_prototypingDefaults->prototypeSettingsNeedsMigration()) {
        _migrateRootSettings();
    }
}

// The old tree is kept as "RootSettings.previous" before the defaults replace
// it; when it cannot be kept, nothing is replaced and the migration waits for
// the next start, so no tuned value is lost.
void KSPrototypeController::_migrateRootSettings() {
    std::string error;
    if (!_rootSettings->archiveToFileError(std::string(kPreviousRootSettingsArchiveName), &error)) {
        KSLogCommon().error("Not migrating the settings: could not keep them as \"%s\": %@",
                            kPreviousRootSettingsArchiveName, error);
        return;
    }
    _rootSettings->restoreDefaultValues();
    _save();
    _prototypingDefaults->setPrototypeSettingsNeedsMigration(false);
}

void KSPrototypeController::_applyGlobalSlowDownFactor() const {
    SWUIAnimationFactory::setGlobalSlowDownFactor(_rootSettings->animationSettings()->slowDownFactor());
}

void KSPrototypeController::_maybeToggleEnablement() {
    const std::shared_ptr<KSSettingsHost>& host = KSShellServices::current().settings().settingsHost();
    const bool enabled = host && host->isInternalInstall() && _prototypingDefaults->allowPrototypeSettings();
    if (enabled == _isEnabled) {
        return;
    }
    const bool wasEnabled = _isEnabled;
    _isEnabled = enabled;
    NotificationCenter::defaultCenter()->post(std::string(KSPrototypeSettingsAreAllowedChangeNotification),
                                              nullptr,
                                              Value{{std::string(kOldSettingValueKey), Value(wasEnabled)},
                                                    {std::string(kNewSettingValueKey), Value(enabled)}});
    if (enabled) {
        addVolumePressBandit(_fallbackHelper);
        addVolumePressBandit(sharedFromThis<KSPrototypeController>());
        _changeActiveTestRecipeIfNecessary();
    } else {
        removeVolumePressBandit(_fallbackHelper.get());
        removeVolumePressBandit(this);
        // A recipe left registered would go on taking the volume buttons from
        // the user; it is made again when prototyping comes back.
        setActiveTestRecipe(nullptr);
        _tearDownSettingsWindow();
    }
}

void KSPrototypeController::setActiveTestRecipe(std::shared_ptr<KSVolumePressBandit> recipe) {
    if (recipe == _activeTestRecipe) {
        return;
    }
    removeVolumePressBandit(_activeTestRecipe.get());
    _activeTestRecipe = std::move(recipe);
    addVolumePressBandit(_activeTestRecipe);
}

void KSPrototypeController::_changeActiveTestRecipeIfNecessary() {
    // The name comes from the archive or the settings window: only a recipe
    // of the shell's own registry is made, and only on an internal install.
    const std::string& name = _rootSettings->prototypeControllerSettings()->testRecipeClassName();
    const std::shared_ptr<KSSettingsHost>& host = KSShellServices::current().settings().settingsHost();
    const bool registered = name != KSPrototypeControllerSettings::kNoTestRecipe &&
                            std::find(_recipeClassNames.begin(), _recipeClassNames.end(), name) !=
                                _recipeClassNames.end();
    if (!registered && name != KSPrototypeControllerSettings::kNoTestRecipe) {
        KSLogCommon().error("No test recipe \"%s\" in the registry; running none", name);
    }
    const bool known = registered && host && host->isInternalInstall() && host->testRecipeTitle(name).has_value();
    const std::string wantedName = known ? name : std::string();
    if (wantedName != classNameOfRecipe(_activeTestRecipe)) {
        setActiveTestRecipe(known ? host->newTestRecipe(name) : nullptr);
    }
}

void KSPrototypeController::showOrHide() {
    if (_showingSettings) {
        _hideSettings();
    } else {
        showSettings();
    }
}

void KSPrototypeController::showSettingsForFallback() {
    _showingSettingsForFallback = true;
    showSettings();
}

bool KSPrototypeController::handleKeyHIDEvent(const std::shared_ptr<const RWSHIDEvent>&) {
    return false;
}

void KSPrototypeController::handleVolumeIncrease() {
    if (_showingSettingsForFallback) {
        return;
    }
    if (_showingSettings || _activeTestRecipe) {
        _hideSettings();
    } else {
        showSettings();
    }
}

void KSPrototypeController::handleVolumeDecrease() {
    if (_showingSettingsForFallback) {
        return;
    }
    if (_showingSettings || _activeTestRecipe) {
        _hideSettings();
    }
}

void KSPrototypeController::_createSettingsWindowIfNeeded() {
    if (!_settingsController) {
        _settingsController = std::make_shared<KWSettingsController>(_rootSettings);
        std::weak_ptr<KSPrototypeController> weakSelf = sharedFromThis<KSPrototypeController>();
        _settingsController->setDismissButton(
            KWSBarButton::buttonWithTitleAction(std::string(kDismissButtonTitle), [weakSelf] {
                if (std::shared_ptr<KSPrototypeController> controller = weakSelf.lock()) {
                    controller->_hideSettings();
                }
            }));
        _settingsController->view()->setAutoresizingMask(TKViewAutoresizingFlexibleWidth |
                                                         TKViewAutoresizingFlexibleHeight);
    }
    if (!_settingsWindow) {
        const std::shared_ptr<KSSettingsHost>& host = KSShellServices::current().settings().settingsHost();
        _settingsWindow = host ? host->makeSecureWindow(std::string(kSettingsWindowDebugName)) : nullptr;
        if (!_settingsWindow) {
            return;
        }
        _settingsWindow->setWindowLevel(kSettingsWindowLevel);
        _settingsWindow->setAutoresizesSubviews(true);
        const std::shared_ptr<TKView> view = _settingsController->view();
        view->setFrame(_settingsWindow->bounds());
        _settingsWindow->addSubview(view);
        _settingsWindow->setFrame(_offscreenFrame());
        // Not shown yet, so not under the window hiding manager either.
        _settingsWindow->setAlpha(_rootSettings->prototypeControllerSettings()->windowAlpha());
    }
}

void KSPrototypeController::showSettings() {
    _createSettingsWindowIfNeeded();
    const std::shared_ptr<TKWindow> window = _settingsWindow;
    if (!window) {
        return;
    }
    window->setHidden(false);
    TKView::animateWithDurationAnimations(kSettingsWindowAnimationDuration,
                                          [window] { window->setFrame(TKScreen::mainScreen()->bounds()); });
    _setIdleTimerDisabledForShowingSettings(true);
    _showingSettings = true;
}

void KSPrototypeController::_hideSettings() {
    _save();
    if (_settingsWindow) {
        const std::shared_ptr<TKWindow> window = _settingsWindow;
        std::weak_ptr<TKWindow> weakWindow = window;
        std::weak_ptr<KSPrototypeController> weakSelf = sharedFromThis<KSPrototypeController>();
        TKView::animateWithDurationAnimationsCompletion(
            kSettingsWindowAnimationDuration,
            [window, frame = _offscreenFrame()] { window->setFrame(frame); },
            [weakSelf, weakWindow](bool) {
                // Shown again while it slid out: it stays.
                std::shared_ptr<KSPrototypeController> controller = weakSelf.lock();
                std::shared_ptr<TKWindow> window = weakWindow.lock();
                if (controller && window && !controller->_showingSettings) {
                    window->setHidden(true);
                }
            });
    }
    _setIdleTimerDisabledForShowingSettings(false);
    _showingSettings = false;
    _showingSettingsForFallback = false;
}

Rect KSPrototypeController::_offscreenFrame() const {
    Rect frame = TKScreen::mainScreen()->bounds();
    frame.origin.y += frame.size.height;
    return frame;
}

// At once, without animation and without saving. A window torn down while it
// showed also gives back its idle-timer reason, which nothing else would.
void KSPrototypeController::_tearDownSettingsWindow() {
    if (_settingsWindow) {
        _settingsWindow->setHidden(true);
    }
    _settingsWindow.reset();
    _settingsController.reset();
    if (_showingSettings) {
        _setIdleTimerDisabledForShowingSettings(false);
    }
    _showingSettings = false;
    _showingSettingsForFallback = false;
}

void KSPrototypeController::_setIdleTimerDisabledForShowingSettings(bool disabled) {
    setIdleTimerDisabledForReason(disabled, kShowingPrototypeSettingsReason);
}

void KSPrototypeController::_updatePreventingLockover() {
    setIdleTimerDisabledForReason(_rootSettings->prototypeControllerSettings()->preventLockover(),
                                  kPreventLockoverSwitchReason);
}

void KSPrototypeController::settingsChangedValueForKey(const std::shared_ptr<TKSettings>& settings,
                                                       const std::string& key) {
    if (settings == _rootSettings->prototypeControllerSettings()) {
        if (key == "preventLockover") {
            _updatePreventingLockover();
        } else if (key == "windowAlpha" && _settingsWindow && KSShellServices::current().settings().settingsHost()) {
            KSShellServices::current().settings().settingsHost()->setAlphaForWindow(
                _rootSettings->prototypeControllerSettings()->windowAlpha(), _settingsWindow);
        } else if (key == "testRecipeClassName") {
            _changeActiveTestRecipeIfNecessary();
        }
    } else if (settings == _rootSettings->animationSettings() && key == "slowDownFactor") {
        _applyGlobalSlowDownFactor();
    }
}

void KSPrototypeController::_save() {
    std::string error;
    if (!_rootSettings->archiveToFileError(std::string(kRootSettingsArchiveName), &error)) {
        KSLogCommon().error("Could not save the settings as \"%s\": %@", kRootSettingsArchiveName, error);
    }
}

bool KSPrototypeController::_restorePreviousSettings() {
    std::string error;
    if (_rootSettings->restoreFromArchiveFileError(std::string(kPreviousRootSettingsArchiveName), &error)) {
        KSLogCommon().log("%s Success.", kRestorePreviousSettingsName);
        return true;
    }
    KSLogCommon().error("%s Didn't work: %@", kRestorePreviousSettingsName, error);
    return false;
}
