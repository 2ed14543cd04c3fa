#pragma once

#include <memory>
#include <string_view>

class TKImage;

// The symbol a HUD shows, black on clear, 64 points square: "ringer-silence"
// (the bell struck through), "locked" and "unlocked" (a padlock in a turning
// arrow, shut or open) and "brightness" (a sun) are drawn here; any other
// name is the shell's artwork in its "hud" resources. None for a name that
// is neither.
std::shared_ptr<TKImage> KSHUDSymbolImageNamed(std::string_view name);
