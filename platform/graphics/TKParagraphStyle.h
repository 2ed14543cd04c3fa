#pragma once

#include <string>

// Where lines sit across the width of their box. Natural follows the
// direction of each paragraph's text (left for left-to-right text); left and
// right are absolute; justified lines fill the width, except each paragraph's last.
enum class TKTextAlignment { Left = 0, Center = 1, Right = 2, Justified = 3, Natural = 4 };

// What happens to text that does not fit its box.
//   WordWrapping, CharWrapping: lines break at words (a word longer than the
//     line breaks between its characters) or between any characters; lines
//     past the limit are left out.
//   Clipping: lines break at words as above, except that a single-line layout
//     keeps the text on its one line; what passes the box's edge is cut off.
//   TruncatingHead, TruncatingMiddle, TruncatingTail: lines break at words and
//     the last line that is shown ends, starts or is cut in the middle with an
//     ellipsis ("…") standing for what is left out.
// Text is never cut inside a user-perceived character.
enum class TKLineBreakMode {
    WordWrapping = 0,
    CharWrapping = 1,
    Clipping = 2,
    TruncatingHead = 3,
    TruncatingTail = 4,
    TruncatingMiddle = 5,
};

// How the paragraphs of a text are laid out. A layout takes the style of its
// text's first character for the whole text.
struct TKParagraphStyle {
    TKTextAlignment alignment = TKTextAlignment::Natural;
    TKLineBreakMode lineBreakMode = TKLineBreakMode::WordWrapping;
    // Extra space between lines, in points (may be negative).
    double lineSpacing = 0;

    // "{alignment = 1, lineBreakMode = 4, lineSpacing = 0}".
    std::string description() const;
    friend bool operator==(const TKParagraphStyle&, const TKParagraphStyle&) = default;
};
