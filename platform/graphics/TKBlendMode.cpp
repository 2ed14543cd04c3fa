/*
 * Maps each blend mode to a fixed name, returned as a view of a string literal, so it stays valid
 * for the whole run.
 */
#include "graphics/TKBlendMode.h"

std::string_view TKBlendModeName(TKBlendMode mode) {
    switch (mode) {
    case TKBlendMode::Normal:
        return "normal";
    case TKBlendMode::Copy:
        return "copy";
    case TKBlendMode::SourceAtop:
        return "sourceAtop";
    case TKBlendMode::Multiply:
        return "multiply";
    case TKBlendMode::Screen:
        return "screen";
    case TKBlendMode::Overlay:
        return "overlay";
    case TKBlendMode::ColorDodge:
        return "colorDodge";
    case TKBlendMode::PlusLighter:
        return "plusLighter";
    // Leaves the switch for the final return, which also answers for a value outside the
    // enumerators.
    case TKBlendMode::PlusDarker:
        break;
    }
    return "plusDarker";
}
