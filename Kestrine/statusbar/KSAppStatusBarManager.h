#pragma once

#include "sillwork/SWDescriptionProviding.h"

#include "foundation/Object.h"
#include "graphics/Geometry.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class KSAppStatusBarSettings;
class KSAppStatusBarSettingsAssertion;
class KSBaseStatusBarChangeAssertion;
class SWStateCaptureHandle;

// The layout layer of the home screen: always active, never removable.
inline constexpr unsigned KSAppStatusBarLayoutLayerHomeScreen = 0;
// Active while alerts are on screen.
inline constexpr unsigned KSAppStatusBarLayoutLayerAlert = 2;

// "homescreen", "folder", ... for levels 0 to 10; "invalid" for any other.
std::string KSAppStatusBarSettingsLevelDescription(unsigned level);

// Arbitrates the shell's own status bar: merges every settings assertion,
// level by level, into the alpha, style and foreground colour shown; holds
// the assertions that freeze its alpha or touch handling, the level of its
// window (a default, or the oldest override reason's) and its window's insets
// per layout layer. Keeps no owning reference to any assertion. Main thread.
class KSAppStatusBarManager final : public Object, public SWDescriptionProviding {
public:
    static constexpr std::size_t kLevelCount = 11;

    static std::shared_ptr<KSAppStatusBarManager> create();

    KSAppStatusBarManager();
    ~KSAppStatusBarManager() override;

    // Both are dropped (and logged) while a freeze assertion is held.
    void setStatusBarAlpha(double alpha);
    bool isStatusBarHidden() const;
    void setStatusBarUserInteractionEnabled(bool enabled);
    bool isStatusBarUserInteractionEnabled() const;

    // None before the first evaluation.
    const std::shared_ptr<const KSAppStatusBarSettings>& currentStatusBarSettings() const {
        return _currentStatusBarSettings;
    }

    void setDefaultWindowLevel(double level);
    double defaultWindowLevel() const { return _defaultWindowLevel; }
    // A reason already present keeps its place (and takes the new level).
    void setWindowLevelForOverrideReason(double level, const std::string& reason);
    void removeWindowLevelOverrideReason(const std::string& reason);

    void addActiveLayoutLayer(unsigned layer);
    // Layer 0 is a programming error.
    void removeActiveLayoutLayer(unsigned layer);
    void setStatusBarEdgeInsetsForLayoutLayer(const EdgeInsets& insets, unsigned layer);
    // 0 before the first layer was added.
    unsigned topmostActiveLayoutLayer() const;
    // The topmost active layer's insets; zero when it has none.
    EdgeInsets statusBarEdgeInsets() const;

    // Un-hides the status bar for a transition to the shell, keeping the alpha
    // the assertions chose.
    void willTransitionToKestrine();
    void didTransitionFromKestrine();

    // For the assertion objects.
    void addStatusBarSettingsAssertion(const KSAppStatusBarSettingsAssertion* assertion);
    void removeStatusBarSettingsAssertion(const KSAppStatusBarSettingsAssertion* assertion);
    void modifiedStatusBarSettingsAssertion(const KSAppStatusBarSettingsAssertion* assertion);
    void addDisableAppStatusBarAlphaChangesAssertion(const KSBaseStatusBarChangeAssertion* assertion);
    void removeDisableAppStatusBarAlphaChangesAssertion(const KSBaseStatusBarChangeAssertion* assertion);
    void addDisableAppStatusBarUserInteractionChangesAssertion(const KSBaseStatusBarChangeAssertion* assertion);
    void removeDisableAppStatusBarUserInteractionChangesAssertion(
        const KSBaseStatusBarChangeAssertion* assertion);

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;
    SWDescriptionBuilder descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

private:
    using FreezeTable = std::vector<const KSBaseStatusBarChangeAssertion*>;

    void _evaluateSettings();
    bool _setStatusBarValueForPropertyWithAssertions(const FreezeTable& assertions);
    std::string _descriptionForPropertyWithAssertions(const FreezeTable& assertions) const;
    void _updateWindowLevel();
    void _applyEdgeInsetsToStatusBar();

    FreezeTable _disableAlphaChangeAssertions;
    FreezeTable _disableUserInteractionChangeAssertions;
    std::vector<std::string> _windowLevelOverrideReasons;
    std::map<std::string, double> _windowLevelOverrideMap;
    std::array<std::optional<std::vector<const KSAppStatusBarSettingsAssertion*>>, kLevelCount>
        _statusBarSettingsAssertionsByLevel;
    std::shared_ptr<const KSAppStatusBarSettings> _currentStatusBarSettings;
    std::optional<std::map<unsigned, EdgeInsets>> _edgeInsetsDictionary;
    std::optional<std::set<unsigned>> _activeLayoutLayers;
    double _defaultWindowLevel = 0;
    std::shared_ptr<SWStateCaptureHandle> _stateCaptureAssertion;

    void _cleanUpAllStatusBarSettingsAssertions();
};
