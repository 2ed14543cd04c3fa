#pragma once

#include <optional>
#include <string>

// Whether an application left saved interface state for its next launch: a
// "Library/Saved Application State/<bundle identifier>.savedState" folder in
// its data container. false when the check cannot be made (no container, or
// a bundle identifier that cannot name a folder); otherwise true with
// `hasSavedState` (required) set.
bool TKApplicationCheckSavedRestorationState(const std::string& bundleIdentifier,
                                             const std::string& dataContainerPath, bool* hasSavedState);

// Removes that saved interface state, so that the next launch starts afresh.
// true when there was some and it is gone.
bool TKApplicationDeleteRestorationArchive(const std::string& bundleIdentifier, const std::string& dataContainerPath);
