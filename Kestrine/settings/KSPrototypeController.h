#pragma once

#include "base/KSVolumePressBandit.h"

#include "foundation/Object.h"
#include "graphics/Geometry.h"
#include "toolkit/TKSettingsKeyObserver.h"
#include "toolkit/TKWindow.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class KSFallbackSettingsHelper;
class KSPrototypingDefaults;
class KSRootSettings;
class KWSettingsController;
class RWSHIDEvent;
class UserDefaultsObservation;

// Posted (no object) when prototyping is switched on or off, with the previous
// and the new state as booleans under "oldSettingValue" and "newSettingValue".
inline constexpr std::string_view KSPrototypeSettingsAreAllowedChangeNotification =
    "KSPrototypeSettingsAreAllowedChangeNotification";

// The owner of the tunable settings tree. It loads the tree from the archive
// "RootSettings" when it is made (or builds it from the defaults), migrates the
// archive after a restore or an update, applies the global animation
// slow-down, and writes the tree back whenever the settings window closes. The
// tree is never replaced: restoring defaults or an archive changes it in place.
//
// Prototyping is enabled on an internal install while the preference
// "allowPrototypeSettings" is on, and follows the preference while the shell
// runs. While it is enabled the controller takes the volume buttons
// (volume-press bandit): volume up shows the settings window, either button
// hides it; the test recipe selected in the window is made, registered for the
// volume presses too, and released when another (or none) is selected or
// prototyping is switched off. The "Prevent Screen Dim" switch holds the idle
// timer off.
//
// A registry singleton, made on first use between the trace points 0x2B843018
// and 0x2B84301C; main thread only.
class KSPrototypeController final : public Object, public KSVolumePressBandit, public TKSettingsKeyObserver {
    struct Passkey {};

public:
    static constexpr std::string_view kOldSettingValueKey = "oldSettingValue";
    static constexpr std::string_view kNewSettingValueKey = "newSettingValue";
    // The archive of the tree, and the tree as it stood before the last migration.
    static constexpr std::string_view kRootSettingsArchiveName = "RootSettings";
    static constexpr std::string_view kPreviousRootSettingsArchiveName = "RootSettings.previous";
    // The idle-timer reasons of the window and of the "Prevent Screen Dim" switch.
    static constexpr std::string_view kShowingPrototypeSettingsReason = "ShowingPrototypeSettings";
    static constexpr std::string_view kPreventLockoverSwitchReason = "PreventLockoverSwitch";
    static constexpr std::string_view kSettingsWindowDebugName = "PrototypeController";
    // The toolkit's lock-screen window level, and the settings window 250 above it.
    static constexpr TKWindowLevel kLockScreenWindowLevel = 1050;
    static constexpr TKWindowLevel kSettingsWindowLevel = kLockScreenWindowLevel + 250;
    // How long the window takes to slide in or out.
    static constexpr double kSettingsWindowAnimationDuration = 0.3;

    static std::shared_ptr<KSPrototypeController> create();

    // Marks the settings archive for migration (prototypeSettingsNeedsMigration
    // of the prototyping preferences), through the shared instance, made if
    // needed; the archive is migrated the next time the controller is made.
    static void migrateSettings();

    explicit KSPrototypeController(Passkey);
    ~KSPrototypeController() override;

    const std::shared_ptr<KSRootSettings>& rootSettings() const { return _rootSettings; }
    bool isPrototypingEnabled() const { return _isEnabled; }
    bool isShowingSettingsUI() const { return _showingSettings; }
    const std::shared_ptr<KSVolumePressBandit>& activeTestRecipe() const { return _activeTestRecipe; }
    // Replaces the active recipe: the old one stops receiving volume presses
    // and is released, the new one (nullptr: none) receives them.
    void setActiveTestRecipe(std::shared_ptr<KSVolumePressBandit> recipe);

    // The settings window (a secure window of the shell's host) and its
    // editing controller, while they exist.
    const std::shared_ptr<TKWindow>& settingsWindow() const { return _settingsWindow; }
    const std::shared_ptr<KWSettingsController>& settingsController() const { return _settingsController; }
    // On devices without a ringer switch.
    const std::shared_ptr<KSFallbackSettingsHelper>& fallbackHelper() const { return _fallbackHelper; }

    // Hides the window when it shows, else shows it.
    void showOrHide();
    // Shows the window so that only its "Done" button hides it.
    void showSettingsForFallback();
    // The controller takes no key events: always false.
    bool handleKeyHIDEvent(const std::shared_ptr<const RWSHIDEvent>& event);

    // KSVolumePressBandit. Up shows the window, or hides it while it shows or a
    // recipe is active; down only hides. Neither does anything while the
    // window was opened for the fallback.
    void handleVolumeIncrease() override;
    void handleVolumeDecrease() override;

    // TKSettingsKeyObserver: the prototype controller's own settings and the
    // animation slow-down.
    void settingsChangedValueForKey(const std::shared_ptr<TKSettings>& settings,
                                    const std::string& key) override;

    // Writes the tree to "RootSettings"; a failure is logged.
    void _save();
    bool _hasPreviousSettings() const { return _hasPrevious; }
    // "__none", then the name of every test-recipe class in the order the window offers them.
    const std::vector<std::string>& _testRecipeClassNames() const { return _recipeClassNames; }
    // Applies "RootSettings.previous" to the tree in place, without saving;
    // logged to the common category either way.
    bool _restorePreviousSettings();

    void showSettings();

private:
    void _initialize();
    void _loadRootSettings();
    void _migrateRootSettings();
    void _applyGlobalSlowDownFactor() const;
    void _maybeToggleEnablement();
    void _createSettingsWindowIfNeeded();
    void _tearDownSettingsWindow();
    void _changeActiveTestRecipeIfNecessary();
    void _updatePreventingLockover();
    void _setIdleTimerDisabledForShowingSettings(bool disabled);

    std::shared_ptr<KSPrototypingDefaults> _prototypingDefaults;
    std::shared_ptr<KSRootSettings> _rootSettings;
    std::shared_ptr<TKWindow> _settingsWindow;
    std::shared_ptr<KWSettingsController> _settingsController;
    std::shared_ptr<KSFallbackSettingsHelper> _fallbackHelper;
    std::vector<std::string> _recipeClassNames;
    std::shared_ptr<KSVolumePressBandit> _activeTestRecipe;
    std::shared_ptr<UserDefaultsObservation> _allowPrototypeSettingsObservation;
    bool _showingSettings = false;
    bool _hasPrevious = false;
    bool _showingSettingsForFallback = false;
    bool _isEnabled = false;

    friend class KSPrototypeControllerTestApi;

    void _hideSettings();
    // The main screen's bounds, just below the screen.
    Rect _offscreenFrame() const;
};
