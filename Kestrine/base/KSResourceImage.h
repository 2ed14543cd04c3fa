#pragma once

#include <memory>
#include <string_view>

class TKImage;

// "<resources>/<folder>/<name>.png", the shell's own artwork; on a tablet
// "<name>~tablet.png" in its place when there is one (the same artwork drawn
// to a tablet's sizes). None when there is no resources folder or no such
// picture.
std::shared_ptr<TKImage> KSResourceImageNamed(std::string_view folder, std::string_view name);
