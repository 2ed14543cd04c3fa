/*
 * Arbitrates the one application status bar among many requesters. Settings assertions are kept by
 * level and merged from the lowest level up; adding, removing or modifying one repeats the merge
 * and pushes just the keys that differ from the last result. Alpha and user interaction pass
 * through freeze lists that refuse changes while an assertion is outstanding. The window level
 * follows the oldest override reason, and the window frame the insets of the topmost active layout
 * layer. Assertions are held as raw pointers, so they must be removed before they are destroyed.
 */
#include "statusbar/KSAppStatusBarManager.h"

#include "base/KSShellServices.h"
#include "statusbar/KSAppStatusBarSettings.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "statusbar/KSBaseStatusBarChangeAssertion.h"

#include "base/KSLog.h"
#include "base/KSTracePointSink.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWStateCapture.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKViewAnimation.h"

#include <algorithm>

#include <fmt/format.h>

namespace {

constexpr std::uint32_t kTracePointManagerWillBeMade = 730083080;
constexpr std::uint32_t kTracePointManagerMade = 730083084;

TKStatusBar& statusBar() {
    return TKStatusBar::applicationStatusBar();
}

// Dereferences each entry, so a destroyed assertion left in a list would be touched by logging or
// a state capture, not just by the next merge.
Value::Array descriptionsOf(const std::vector<const KSBaseStatusBarChangeAssertion*>& assertions) {
    Value::Array descriptions;
    for (const auto* assertion : assertions) {
        descriptions.emplace_back(assertion->description());
    }
    return descriptions;
}

} // namespace

// The position in the table is the level, so level 2 is "foreground app". Keep the table as long
// as kLevelCount: slots without a name would hold null pointers, from which no string can be made.
std::string KSAppStatusBarSettingsLevelDescription(unsigned level) {
    static constexpr std::array<const char*, KSAppStatusBarManager::kLevelCount> names{
        "homescreen",    "folder",      "foreground app", "foreground app animation",
        "fullscreen alert", "fullscreen alert animation", "app switcher", "power down",
        "login window",  "control center", "banners"};
    return level < names.size() ? names[level] : "invalid";
}

std::shared_ptr<KSAppStatusBarManager> KSAppStatusBarManager::create() {
    KS_ASSERT_MAIN_THREAD();
    KSTracePoint(kTracePointManagerWillBeMade);
    auto manager = std::make_shared<KSAppStatusBarManager>();
    KSTracePoint(kTracePointManagerMade);
    return manager;
}

std::shared_ptr<KSAppStatusBarManager> KSStatusBarServices::appStatusBarManager() {
    return _made(_appStatusBarManager, &KSAppStatusBarManager::create);
}

KSAppStatusBarManager::KSAppStatusBarManager() {
    // Invalidated by the destructor, so the block never outlives the manager.
    _stateCaptureAssertion = SWLogAddStateCaptureBlockWithTitle(
        "Kestrine - KSAppStatusBarManager", [this] { return std::optional<std::string>(description()); });
    // The shell's own bar is on screen, in its window, from the moment it is arbitrated.
    statusBar().statusBarWindow();
}

// The capture block holds a bare this, so it is invalidated before the members it describes are
// torn down.
KSAppStatusBarManager::~KSAppStatusBarManager() {
    if (_stateCaptureAssertion) {
        _stateCaptureAssertion->invalidate();
    }
    _cleanUpAllStatusBarSettingsAssertions();
}

// --- Alpha and user interaction

void KSAppStatusBarManager::setStatusBarAlpha(double alpha) {
    // A refused alpha is dropped, not queued. What comes back when the last freeze ends is the
    // alpha of the merged settings, not the value passed here.
    if (!_setStatusBarValueForPropertyWithAssertions(_disableAlphaChangeAssertions)) {
        return;
    }
    // Must look at the bar before the new alpha is written. Only a jump from exactly 0 to exactly
    // 1 forgets the history; 0 to 0.5 and then 0.5 to 1 keeps it.
    if (alpha == 1.0 && statusBar().alpha() == 0.0) {
        statusBar().forgetEitherSideItemHistory();
    }
    statusBar().setAlpha(alpha);
}

bool KSAppStatusBarManager::isStatusBarHidden() const {
    return statusBar().alpha() == 0.0;
}

void KSAppStatusBarManager::setStatusBarUserInteractionEnabled(bool enabled) {
    if (_setStatusBarValueForPropertyWithAssertions(_disableUserInteractionChangeAssertions)) {
        statusBar().setUserInteractionEnabled(enabled);
    }
}

bool KSAppStatusBarManager::isStatusBarUserInteractionEnabled() const {
    return statusBar().isUserInteractionEnabled();
}

// True means the change may go ahead. One outstanding assertion is enough to refuse it, whoever
// asks.
bool KSAppStatusBarManager::_setStatusBarValueForPropertyWithAssertions(const FreezeTable& assertions) {
    if (assertions.empty()) {
        return true;
    }
    KSLogCommon().info("Suppressing status bar %{public}@ change due to outstanding disablement assertions: %@",
                       _descriptionForPropertyWithAssertions(assertions),
                       Value(descriptionsOf(assertions)));
    return false;
}

std::string KSAppStatusBarManager::_descriptionForPropertyWithAssertions(const FreezeTable& assertions) const {
    // Told apart by address, since two lists may have equal contents. Pass the member itself: a
    // copy would match neither and be logged without a name.
    if (&assertions == &_disableAlphaChangeAssertions) {
        return "alpha";
    }
    if (&assertions == &_disableUserInteractionChangeAssertions) {
        return "user interaction";
    }
    return {};
}

// --- Window level

void KSAppStatusBarManager::setDefaultWindowLevel(double level) {
    // Remembered even while an override is in force, and takes effect once the last reason is
    // removed.
    _defaultWindowLevel = level;
    _updateWindowLevel();
}

// Setting a known reason again changes its level but not its place. With a at 100 and then b at
// 200 the level is 100; moving a to 300 gives 300; removing a gives 200, and adding it again puts
// it behind b.
void KSAppStatusBarManager::setWindowLevelForOverrideReason(double level, const std::string& reason) {
    if (std::find(_windowLevelOverrideReasons.begin(), _windowLevelOverrideReasons.end(), reason) ==
        _windowLevelOverrideReasons.end()) {
        _windowLevelOverrideReasons.push_back(reason);
    }
    _windowLevelOverrideMap[reason] = level;
    _updateWindowLevel();
}

void KSAppStatusBarManager::removeWindowLevelOverrideReason(const std::string& reason) {
    // The list and the map must lose the reason together: the update looks up the first listed
    // reason with at(), which throws when the map lacks it.
    std::erase(_windowLevelOverrideReasons, reason);
    _windowLevelOverrideMap.erase(reason);
    _updateWindowLevel();
}

void KSAppStatusBarManager::_updateWindowLevel() {
    double level = _defaultWindowLevel;
    if (!_windowLevelOverrideReasons.empty()) {
        // An override is rounded to single precision, while the default level is not: 16777217 as
        // an override becomes 16777216.
        level = static_cast<float>(_windowLevelOverrideMap.at(_windowLevelOverrideReasons.front()));
    }
    statusBar().setWindowLevel(level);
}

// --- Layout layers and insets

void KSAppStatusBarManager::addActiveLayoutLayer(unsigned layer) {
    // The home screen layer is put in with the first use, so adding that layer itself inserts
    // nothing and leaves the frame alone.
    if (!_activeLayoutLayers) {
        _activeLayoutLayers = std::set<unsigned>{KSAppStatusBarLayoutLayerHomeScreen};
    }
    if (_activeLayoutLayers->insert(layer).second) {
        _applyEdgeInsetsToStatusBar();
    }
}

void KSAppStatusBarManager::removeActiveLayoutLayer(unsigned layer) {
    // The home screen layer must stay, so that the set, once made, is never empty and its last
    // element can be read without a check.
    KS_PARAMETER_ASSERT(layer != KSAppStatusBarLayoutLayerHomeScreen);
    if (_activeLayoutLayers && _activeLayoutLayers->erase(layer) > 0) {
        _applyEdgeInsetsToStatusBar();
    }
}

void KSAppStatusBarManager::setStatusBarEdgeInsetsForLayoutLayer(const EdgeInsets& insets, unsigned layer) {
    if (!_edgeInsetsDictionary) {
        _edgeInsetsDictionary.emplace();
    }
    (*_edgeInsetsDictionary)[layer] = insets;
    // Insets may be set for a layer that is not active; they are stored, and the frame keeps
    // following the topmost layer until theirs becomes that.
    _applyEdgeInsetsToStatusBar();
}

unsigned KSAppStatusBarManager::topmostActiveLayoutLayer() const {
    // The set is sorted, so its last element is the highest layer number, whatever the order of
    // activation.
    return _activeLayoutLayers ? *_activeLayoutLayers->rbegin() : KSAppStatusBarLayoutLayerHomeScreen;
}

EdgeInsets KSAppStatusBarManager::statusBarEdgeInsets() const {
    if (!_edgeInsetsDictionary) {
        return {};
    }
    // A topmost layer without insets of its own means zero insets; those of the layers beneath it
    // are not used instead.
    const auto found = _edgeInsetsDictionary->find(topmostActiveLayoutLayer());
    return found != _edgeInsetsDictionary->end() ? found->second : EdgeInsets{};
}

void KSAppStatusBarManager::_applyEdgeInsetsToStatusBar() {
    // Starts from the standard frame for the current orientation, not from the present frame, so
    // repeated calls do not add up. With a standard size of 400 by 20 and insets of left 10, right
    // 30 and top 5, the origin moves by 10 and 5 and the size becomes 360 by 15.
    const Rect standard = TKStatusBar::standardWindowFrame(statusBar().orientation());
    const EdgeInsets insets = statusBarEdgeInsets();
    const Rect frame = Rect::make(standard.origin.x + insets.left, standard.origin.y + insets.top,
                                  standard.size.width - (insets.left + insets.right),
                                  standard.size.height - (insets.top + insets.bottom));
    if (frame != statusBar().windowFrame()) {
        statusBar().setWindowFrame(frame);
    }
}

// --- Transitions

void KSAppStatusBarManager::willTransitionToKestrine() {
    // Read before the bar is unhidden and written back after, so that showing it cannot change its
    // alpha. The write goes straight to the bar, so a freeze on alpha does not block it.
    const double alpha = statusBar().alpha();
    statusBar().setHidden(false);
    statusBar().setAlpha(alpha);
}

void KSAppStatusBarManager::didTransitionFromKestrine() {
    statusBar().setHidden(true);
}

// --- Assertions

void KSAppStatusBarManager::addStatusBarSettingsAssertion(const KSAppStatusBarSettingsAssertion* assertion) {
    // A level outside the table throws here. The level is read again on removal, so it must not
    // change while the assertion is registered.
    auto& list = _statusBarSettingsAssertionsByLevel.at(assertion->level());
    if (!list) {
        list.emplace();
    }
    // Duplicates are not filtered: an assertion added twice is listed twice and takes two
    // removals.
    list->push_back(assertion);
    KSLogStatusBarish().info("adding status bar settings assertion: %@", assertion->description());
    _evaluateSettings();
}

void KSAppStatusBarManager::removeStatusBarSettingsAssertion(const KSAppStatusBarSettingsAssertion* assertion) {
    auto& list = _statusBarSettingsAssertionsByLevel.at(assertion->level());
    if (!list) {
        return;
    }
    const auto found = std::find(list->begin(), list->end(), assertion);
    if (found == list->end()) {
        return;
    }
    KSLogStatusBarish().info("removing status bar settings assertion: %@", assertion->description());
    list->erase(found);
    // An emptied level goes back to having no list, the state in which the merge and the
    // description skip it.
    if (list->empty()) {
        list.reset();
    }
    // Merging again from what is left lets values that the removed assertion had covered show
    // through.
    _evaluateSettings();
}

// The argument is not needed: the merge reads all registered assertions anew and finds the changed
// keys by comparison.
void KSAppStatusBarManager::modifiedStatusBarSettingsAssertion(const KSAppStatusBarSettingsAssertion*) {
    _evaluateSettings();
}

void KSAppStatusBarManager::addDisableAppStatusBarAlphaChangesAssertion(
    const KSBaseStatusBarChangeAssertion* assertion) {
    if (!assertion) {
        return;
    }
    KSLogStatusBarish().info("Adding status bar disable alpha change assertion: %@", assertion->description());
    // Listed once however often it is added, so a single removal lifts the freeze, unlike with
    // settings assertions.
    if (std::find(_disableAlphaChangeAssertions.begin(), _disableAlphaChangeAssertions.end(), assertion) ==
        _disableAlphaChangeAssertions.end()) {
        _disableAlphaChangeAssertions.push_back(assertion);
    }
}

void KSAppStatusBarManager::removeDisableAppStatusBarAlphaChangesAssertion(
    const KSBaseStatusBarChangeAssertion* assertion) {
    if (!assertion) {
        return;
    }
    KSLogStatusBarish().info("Removing status bar disable alpha change assertion: %@", assertion->description());
    std::erase(_disableAlphaChangeAssertions, assertion);
    // Merges made during the freeze updated the current settings but not the bar, and a later
    // merge would see no difference in alpha to push. If alpha went from 1 to 0 while frozen, the
    // bar still shows 1 and gets its 0 here.
    if (_disableAlphaChangeAssertions.empty() && _currentStatusBarSettings) {
        setStatusBarAlpha(_currentStatusBarSettings->alpha());
    }
}

void KSAppStatusBarManager::addDisableAppStatusBarUserInteractionChangesAssertion(
    const KSBaseStatusBarChangeAssertion* assertion) {
    if (assertion && std::find(_disableUserInteractionChangeAssertions.begin(),
                               _disableUserInteractionChangeAssertions.end(),
                               assertion) == _disableUserInteractionChangeAssertions.end()) {
        _disableUserInteractionChangeAssertions.push_back(assertion);
    }
}

void KSAppStatusBarManager::removeDisableAppStatusBarUserInteractionChangesAssertion(
    const KSBaseStatusBarChangeAssertion* assertion) {
    // Nothing is sent to the bar when the last freeze ends; it keeps its present state until
    // setStatusBarUserInteractionEnabled is called again.
    if (assertion) {
        std::erase(_disableUserInteractionChangeAssertions, assertion);
    }
}

// Drops the lists without another merge, so the bar keeps its last look when the manager goes
// away.
void KSAppStatusBarManager::_cleanUpAllStatusBarSettingsAssertions() {
    for (auto& list : _statusBarSettingsAssertionsByLevel) {
        list.reset();
    }
}

// --- Evaluation

void KSAppStatusBarManager::_evaluateSettings() {
    // Applied from level 0 upward and, within a level, in order of addition, so that for a shared
    // key the higher level, or the later assertion of one level, is laid on top.
    SWMutableSettings combined;
    for (const auto& list : _statusBarSettingsAssertionsByLevel) {
        if (!list) {
            continue;
        }
        for (const auto* assertion : *list) {
            combined.applySettings(&assertion->settings()->_SWSettings());
        }
    }
    auto settings = std::make_shared<const KSAppStatusBarSettings>(&combined);

    std::vector<SWSettingKey> changedKeys;
    const SWSettings* previous = _currentStatusBarSettings ? &_currentStatusBarSettings->_SWSettings() : nullptr;
    // The union with the previous keys is needed for values that vanished: when the last assertion
    // naming alpha goes, the key is only in the old settings, yet the bar must still be updated.
    // The set also removes duplicates and fixes the order of the updates.
    std::set<SWSettingKey> keys;
    for (const auto key : combined.allSettings()) {
        keys.insert(key);
    }
    if (previous) {
        for (const auto key : previous->allSettings()) {
            keys.insert(key);
        }
    }
    for (const auto key : keys) {
        // Without earlier settings every key counts as changed, so the first merge pushes all it
        // holds.
        if (!previous || !(previous->objectForSetting(key) == combined.objectForSetting(key))) {
            changedKeys.push_back(key);
        }
    }

    KSLogStatusBarish().debug("Evaluate status bar settings. new: %f, current: %f, actual: %f", settings->alpha(),
                              _currentStatusBarSettings ? _currentStatusBarSettings->alpha() : 1.0,
                              statusBar().alpha());
    // Stored before anything is pushed, so that an alpha refused below is already the one restored
    // when the freeze ends.
    _currentStatusBarSettings = settings;
    // Colour and style are told whether an animation block surrounds the call; alpha is set
    // without such a flag.
    const bool animated = TKViewAnimation::isInAnimationBlock();

    for (const auto key : changedKeys) {
        switch (key) {
        case KSAppStatusBarSettings::LegibilitySettingsKey:
            // When the merged settings no longer carry legibility settings, no colour is sent and
            // the bar keeps the last one.
            if (const auto legibilitySettings = settings->legibilitySettings()) {
                KSLogStatusBarish().debug("Changing status bar style for combined settings: %@",
                                          settings->description());
                statusBar().setForegroundColor(legibilitySettings->primaryColor(), animated);
            }
            break;
        case KSAppStatusBarSettings::StyleKey:
            // A style of -1 means that none is asked for, so the present style stays.
            if (settings->style() != -1) {
                KSLogStatusBarish().debug("Changing status bar style for combined settings: %@",
                                          settings->description());
                statusBar().setStyle(settings->style(), animated ? 1 : 0);
            }
            break;
        case KSAppStatusBarSettings::AlphaKey:
            KSLogStatusBarish().debug("Changing status bar alpha for combined settings: %@", settings->description());
            // Goes through the setter, not straight to the bar, so that the freeze list is
            // respected.
            setStatusBarAlpha(settings->alpha());
            break;
        // Other keys stay in the current settings but change nothing on the bar here.
        default:
            break;
        }
    }
}

// --- Descriptions

SWDescriptionBuilder KSAppStatusBarManager::succinctDescriptionBuilder() const {
    return SWDescriptionBuilder(this);
}

SWDescriptionBuilder KSAppStatusBarManager::descriptionBuilderWithMultilinePrefix(
    std::string_view multilinePrefix) const {
    auto builder = succinctDescriptionBuilder();
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        // The bar's real alpha, next to the merged settings, lets a reader of the capture see when
        // a freeze holds the two apart.
        builder.appendDoubleWithName(statusBar().alpha(), "statusBarAlpha");
        builder.appendObjectWithName(_currentStatusBarSettings, "currentSettings");
        builder.appendArraySectionWithNameSkipIfEmpty(descriptionsOf(_disableAlphaChangeAssertions),
                                                      "disableAlphaChangeAssertions", false);
        builder.appendArraySectionWithNameSkipIfEmpty(descriptionsOf(_disableUserInteractionChangeAssertions),
                                                      "disableUserInteractionChangeAssertions", false);
        builder.appendBodySectionWithNameMultilinePrefixBlock(
            "statusBarSettingsByAssertionLevel", builder.activeMultilinePrefix(), [&] {
                for (unsigned level = 0; level < kLevelCount; ++level) {
                    const auto& list = _statusBarSettingsAssertionsByLevel[level];
                    if (!list) {
                        continue;
                    }
                    Value::Array assertions;
                    for (const auto* assertion : *list) {
                        assertions.emplace_back(assertion->description());
                    }
                    // The label joins number and name, as in "2 - (foreground app)".
                    builder.appendArraySectionWithNameSkipIfEmpty(
                        assertions, fmt::format("{} - ({})", level, KSAppStatusBarSettingsLevelDescription(level)),
                        false);
                }
            });
    });
    return builder;
}
