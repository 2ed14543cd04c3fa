/*
 * Formats a paragraph style as text, with both enums printed as their integer values.
 */
#include "graphics/TKParagraphStyle.h"

#include <fmt/format.h>

std::string TKParagraphStyle::description() const {
    return fmt::format("{{alignment = {}, lineBreakMode = {}, lineSpacing = {}}}",
                       static_cast<int>(alignment), static_cast<int>(lineBreakMode), lineSpacing);
}
