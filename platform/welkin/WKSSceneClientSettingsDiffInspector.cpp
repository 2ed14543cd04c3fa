/*
 * Ties a caller's block to one client settings field per method by passing it to the inherited
 * observeFieldWithBlock; the block arrives by value and is moved on, which avoids a second copy.
 */
#include "welkin/WKSSceneClientSettingsDiffInspector.h"

#include <utility>

void WKSSceneClientSettingsDiffInspector::observePreferredLevelWithBlock(ObserverBlock block) {
    observeFieldWithBlock(WKSSceneClientSettingsField::PreferredLevel, std::move(block));
}

void WKSSceneClientSettingsDiffInspector::observePreferredSceneHostIdentifierWithBlock(ObserverBlock block) {
    observeFieldWithBlock(WKSSceneClientSettingsField::PreferredSceneHostIdentifier, std::move(block));
}

void WKSSceneClientSettingsDiffInspector::observePreferredInterfaceOrientationWithBlock(ObserverBlock block) {
    observeFieldWithBlock(WKSSceneClientSettingsField::PreferredInterfaceOrientation, std::move(block));
}
