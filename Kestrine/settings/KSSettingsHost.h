#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class KSVolumePressBandit;
class Object;
class TKWindow;

// What the settings ask of the shell above them: the volume buttons and the
// media volume, the idle timer, the settings window, the test recipes, the
// display's white-point adaptation and two facts of the platform. Without a
// host the settings register no bandits, hold no idle-timer reasons, offer no
// recipes or test alert items, publish no test bulletins, show no window, read the volume as 0 and set none, read every
// white-point strength as NaN, and take the platform for an outside install of
// no known model without side-by-side multitasking.
class KSSettingsHost {
public:
    virtual ~KSSettingsHost() = default;

    // The application object's volume-press bandits.
    virtual void addVolumePressBandit(const std::shared_ptr<KSVolumePressBandit>& bandit) = 0;
    virtual void removeVolumePressBandit(const KSVolumePressBandit* bandit) = 0;
    virtual void setIdleTimerDisabledForReason(bool disabled, const std::string& reason) = 0;

    // A secure window on the main screen, and its alpha under the window hiding manager.
    virtual std::shared_ptr<TKWindow> makeSecureWindow(const std::string& debugName) = 0;
    virtual void setAlphaForWindow(double alpha, const std::shared_ptr<TKWindow>& window) = 0;

    // The test-recipe classes by name, in the order the settings window offers them.
    virtual std::vector<std::string> testRecipeClassNames() = 0;
    // The title of that class; none when no class has the name.
    virtual std::optional<std::string> testRecipeTitle(std::string_view className) = 0;
    // A new recipe of that class; nullptr when no class has the name.
    virtual std::shared_ptr<KSVolumePressBandit> newTestRecipe(std::string_view className) = 0;
    // The shell's test bulletin source publishes its next bulletin.
    virtual void publishTestBulletin() = 0;
    // The alert-item test recipe's case numbers in order, the name of one,
    // and a new alert item of one (nullptr for a number that is no case).
    virtual std::vector<std::int64_t> alertItemTestCases() = 0;
    virtual std::string alertItemTestCaseName(std::int64_t testCase) = 0;
    virtual std::shared_ptr<Object> newTestAlertItem(std::int64_t index) = 0;

    // The media volume, 0 to 1.
    virtual float volume() = 0;
    virtual void setVolume(float volume) = 0;

    // The display's white-point adaptation strength of an adaptivity style (0
    // standard to 4 game; NaN where the display cannot adapt), its change, and
    // the strength applied again to what is on screen.
    virtual float whitePointAdaptationStrength(std::int64_t style) = 0;
    virtual void setWhitePointAdaptationStrength(float strength, std::int64_t style) = 0;
    virtual void updateWhitePointAdaptationStrength() = 0;

    virtual bool isInternalInstall() = 0;
    virtual std::optional<std::string> productType() = 0;
    // Whether the device offers side applications at all, and both side
    // applications and pinning them beside the primary one.
    virtual bool isTrellisDevice() = 0;
    virtual bool supportsAllTrellisFeatures() = 0;
};
