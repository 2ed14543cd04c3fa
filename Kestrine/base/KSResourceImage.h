#pragma once

#include <memory>
#include <string_view>

class TKImage;

// "<resources>/<folder>/<name>.png", the shell's own artwork; none when there
// is no resources folder or no such picture.
std::shared_ptr<TKImage> KSResourceImageNamed(std::string_view folder, std::string_view name);
