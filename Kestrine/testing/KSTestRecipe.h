#pragma once

#include "base/KSVolumePressBandit.h"

// A test recipe: a scripted scenario that internal installs drive from the
// volume buttons. The prototype controller makes the recipe selected in the
// settings window with its plain constructor and registers it as a
// volume-press bandit while it is the active recipe, so that it receives every
// volume press. Each recipe class also has a class-level title, the name the
// settings window shows for it:
//
//   static std::string title();
class KSTestRecipe : public KSVolumePressBandit {};
