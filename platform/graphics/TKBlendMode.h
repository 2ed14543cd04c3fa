#pragma once

#include <string_view>

// How a drawing operation combines its source S (already multiplied by the
// context's alpha) with what is already there, the destination D, both with
// premultiplied alpha (Sa, Da). For the colour
// modes, Cs and Cd are the unpremultiplied colours and the result is
//   S (1 - Da) + D (1 - Sa) + Sa Da B(Cs, Cd)
// with alpha Sa + Da - Sa Da:
//   Multiply     B = Cs Cd
//   Screen       B = Cs + Cd - Cs Cd
//   Overlay      B = Multiply(Cs, 2 Cd) where Cd <= 0.5, else Screen(Cs, 2 Cd - 1)
//   ColorDodge   B = 0 where Cd = 0, 1 where Cs = 1, else min(1, Cd / (1 - Cs))
// The others, per premultiplied component:
//   Normal       S + D (1 - Sa)
//   Copy         S (inside the shape drawn; outside it nothing changes)
//   SourceAtop   S Da + D (1 - Sa)
//   PlusLighter  min(1, S + D), alpha included
//   PlusDarker   max(0, R - (Sa - S) - (Da - D)) with R = Sa + Da - Sa Da,
//                the alpha: darkness (alpha minus colour) adds up. Where both
//                are opaque it is max(0, S + D - 1); where the source is clear
//                the destination is unchanged.
// Every mode is bounded by what is drawn: outside the shape, the clip and the
// mask the destination stays as it was, and along their soft edges the
// result is mixed with it by coverage.
enum class TKBlendMode {
    Normal = 0,
    Copy = 1,
    SourceAtop = 2,
    Multiply = 3,
    Screen = 4,
    Overlay = 5,
    ColorDodge = 6,
    PlusLighter = 7,
    PlusDarker = 8,
};

// "normal", "copy", "sourceAtop", "multiply", "screen", "overlay",
// "colorDodge", "plusLighter", "plusDarker".
std::string_view TKBlendModeName(TKBlendMode mode);
