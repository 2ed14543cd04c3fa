#pragma once

#include "settings/KSUISettingsSubclass.h"

// The tunable settings of folders. So far it has no values of its own.
// Its defaults reach KSUISettings's, so it follows prototyping changes.
class KSFolderSettings : public KSUISettingsSubclass<KSFolderSettings> {};
