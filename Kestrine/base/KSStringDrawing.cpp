/*
 * Works out where a label's text breaks into lines and draws it line by line, and computes label
 * positions from text baselines. Wrapping turns the UTF-8 text into UTF-16, measures word by word
 * and records fragments whose indexes count UTF-16 units; drawing cuts the same text by those
 * indexes and turns the pieces back into UTF-8. Both sides take their font, colour and line limit
 * afresh from the label, so metrics belong to the text and frame they were made for. The
 * positioning functions share the pixel snapping and the same default attributes.
 */
#include "base/KSStringDrawing.h"

#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKTextLayout.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKScreen.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

double snap(double value) {
    return RoundToScale(value, TKScreen::mainScreen()->scale());
}

std::u16string toUTF16(const std::string& text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // A byte below 0xC0 stands for itself, which covers ASCII; higher lead bytes keep just
        // their payload bits.
        char32_t code = lead;
        std::size_t length = 1;
        if (lead >= 0xF0) {
            code = lead & 0x07;
            length = 4;
        } else if (lead >= 0xE0) {
            code = lead & 0x0F;
            length = 3;
        } else if (lead >= 0xC0) {
            code = lead & 0x1F;
            length = 2;
        }
        // The second test stops a sequence cut off by the end of the text from reading past it.
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        i += length;
        // Beyond 16 bits a surrogate pair is needed: 0x1F600 less 0x10000 is 0xF600, which gives
        // 0xD83D and 0xDE00. Such a character therefore counts as two units in every index and
        // length here.
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
    return out;
}

std::string toUTF8(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size()) {
            // Joins a pair again: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600. The
            // extra step of i passes over the second half.
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return out;
}

// White space and line ends; everything else is visible.
bool isWhitespace(char16_t c) {
    return c == u' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

std::size_t firstVisibleAtOrAfter(const std::u16string& text, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i) {
        if (!isWhitespace(text[i]))
            return i;
    }
    return std::u16string::npos;
}

// Begins one past `from`, which the caller has placed on the first character of a word; without a
// later white space the word runs to the end of the text.
std::size_t firstWhitespaceAfter(const std::u16string& text, std::size_t from) {
    for (std::size_t i = from + 1; i < text.size(); ++i) {
        if (isWhitespace(text[i]))
            return i;
    }
    return text.size();
}

// The label's own attributes for its whole text.
TKTextAttributes defaultAttributes(const TKLabel& label) {
    TKTextAttributes attributes;
    attributes.font = label.font() ? label.font() : TKFont::systemFontOfSize(TKLabel::kDefaultFontSize);
    attributes.foregroundColor = label.textColor() ? label.textColor() : TKColor::blackColor();
    attributes.paragraphStyle = TKParagraphStyle{label.textAlignment(), label.lineBreakMode(), 0};
    return attributes;
}

// Measures with left alignment and clipping in place of the label's own paragraph style, so its
// alignment and line-break mode don't enter into the wrapping.
double singleLineWidth(std::u16string_view text, const TKTextAttributes& attributes) {
    if (text.empty())
        return 0;
    TKTextAttributes oneLine = attributes;
    oneLine.paragraphStyle = TKParagraphStyle{TKTextAlignment::Left, TKLineBreakMode::Clipping, 0};
    return TKTextLayout(TKAttributedString(toUTF8(text), oneLine), Size{0, 0}, 1).size().width;
}

// Relies on the font that defaultAttributes fills in even for a label without one. The reference
// must not outlive the font's owners.
const TKFont& fontOf(const TKTextAttributes& attributes) {
    return *attributes.font;
}

// The number of lines the label may hold: what fits its height, at most its
// number of lines (0 for a label of unlimited lines).
std::uint64_t lineLimit(const TKLabel& label, const TKTextAttributes& attributes) {
    // A height of 50 with lines of 20 gives 2.5; with 3 lines allowed the limit is 2, as a line
    // that fits partly is not counted.
    const double byHeight = label.frame().height() / fontOf(attributes).lineHeight();
    const double limit = std::min(byHeight, static_cast<double>(label.numberOfLines()));
    // Zero height over zero line height is NaN, which fails the comparison and answers 0 instead
    // of reaching the cast.
    return limit > 0 && std::isfinite(limit) ? static_cast<std::uint64_t>(limit) : 0;
}

} // namespace

std::shared_ptr<KSLineFragment> KSLineFragment::fragmentWithIndexLengthLineWidth(std::uint64_t index,
                                                                                 std::uint64_t length,
                                                                                 double lineWidth) {
    // The start is stored twice, as the index and in the range. The setters change one without the
    // other, and drawing takes the start from the index and the length from the range.
    auto fragment = std::make_shared<KSLineFragment>();
    fragment->_index = index;
    fragment->_range = {static_cast<std::size_t>(index), static_cast<std::size_t>(length)};
    fragment->_lineWidth = lineWidth;
    return fragment;
}

std::string KSLineFragment::description() const {
    // snprintf cuts a longer description to fit the buffer.
    char text[160];
    std::snprintf(text, sizeof text, "<%s %p; range: %s; lineWidth: %.1f>", className().c_str(),
                  static_cast<const void*>(this), _range.description().c_str(), _lineWidth);
    return text;
}

std::string KSStringMetrics::description() const {
    std::string fragments = "(";
    for (std::size_t i = 0; i < _fragments.size(); ++i) {
        fragments += (i ? ", " : "") + _fragments[i]->description();
    }
    fragments += ")";
    char head[96];
    std::snprintf(head, sizeof head, "<%s %p; %zu fragment(s)> ", className().c_str(),
                  static_cast<const void*>(this), _fragments.size());
    return head + fragments;
}

double ks_yPositionForLabelWithContainerBoundsLineHeightBaselineOffsetFont(const TKLabel& label,
                                                                           const Rect& containerBounds,
                                                                           double lineHeight,
                                                                           double baselineOffset,
                                                                           const TKFont& font) {
    (void)label;
    // The descender counts as negative below the baseline. With a top of 0, an offset of 30, a
    // descender of -5 and a line height of 20, y is 15: the line ends at 35 and its baseline lies
    // at 30.
    return snap(containerBounds.minY() + baselineOffset - font.descender() - lineHeight);
}

double ks_yPositionForLabelWithContainerBoundsBaselineOffsetFont(const TKLabel& label,
                                                                 const Rect& containerBounds,
                                                                 double baselineOffset, const TKFont& font) {
    (void)label;
    return snap(containerBounds.minY() + baselineOffset - font.ascender());
}

double ks_baselineOffsetFromBottom(const TKLabel& label) {
    const Size size = label.bounds().size;
    const TKTextLayout layout = label.textLayoutFittingSize(size);
    // For a height of 60, a layout of 40 with its first baseline at 15 and two lines of 20, top is
    // 10, the last baseline is 10 + 15 + 20 = 45 and the answer is 15.
    const double top = (size.height - layout.size().height) * 0.5;
    const double lineHeight = fontOf(defaultAttributes(label)).lineHeight();
    // The maximum keeps a layout without lines from moving the baseline up by a line.
    const double lastBaseline = top + layout.baseline() + std::max(0L, layout.lineCount() - 1) * lineHeight;
    return size.height - lastBaseline;
}

double ks_yPositionForLayoutAfterLabelBaselineOffset(const TKLabel& label, const TKLabel& labelAbove,
                                                     double baselineOffset) {
    // The result is in the coordinates of labelAbove's frame, so both labels need the same
    // superview for it to serve as a frame origin.
    return snap(labelAbove.frame().maxY() - ks_baselineOffsetFromBottom(labelAbove) + baselineOffset -
                fontOf(defaultAttributes(label)).ascender());
}

std::shared_ptr<KSStringMetrics> stringMetricsForFirstLineWidth(const TKLabel& label, double firstLineWidth) {
    auto metrics = std::make_shared<KSStringMetrics>();
    const TKTextAttributes attributes = defaultAttributes(label);
    const std::u16string text = toUTF16(label.text());
    const std::size_t length = text.size();
    const std::uint64_t limit = lineLimit(label, attributes);
    // Metrics without fragments make drawWithMetricsInContext draw nothing.
    if (limit == 0 || length == 0) {
        return metrics;
    }
    const double frameWidth = label.frame().width();
    auto widthOf = [&](std::size_t from, std::size_t count) {
        return singleLineWidth(std::u16string_view(text).substr(from, count), attributes);
    };

    std::size_t position = 0;
    std::uint64_t line = 0;
    do {
        // Drops the white space at a break, so a new line doesn't begin with it; if nothing
        // visible is left, no further line is made.
        const std::size_t start = firstVisibleAtOrAfter(text, position);
        if (start == std::u16string::npos) {
            break;
        }
        double width = frameWidth;
        if (line == 0) {
            // NaN means the first line has no width of its own; a width above the frame's is cut
            // to the frame's.
            width = std::isnan(firstLineWidth) ? frameWidth : std::min(firstLineWidth, frameWidth);
        }
        // A line without room still takes its place as an empty fragment, so the text starts one
        // line lower. Counting it is what ends the loop, since the position stays put.
        if (width <= 0) {
            metrics->addFragment(KSLineFragment::fragmentWithIndexLengthLineWidth(start, 0, width));
            ++line;
            position = start;
            continue;
        }

        std::size_t cursor = start;
        std::size_t end = length;
        double remaining = width;
        while (cursor < length) {
            // Nothing has been placed yet while the remaining width is untouched.
            const bool lineIsEmpty = remaining == width;
            const std::size_t wordStart = lineIsEmpty ? cursor : firstVisibleAtOrAfter(text, cursor);
            if (wordStart == std::u16string::npos) {
                end = length;
                cursor = length;
                break;
            }
            const std::size_t wordEnd = firstWhitespaceAfter(text, wordStart);
            // From the second word on, the piece starts at the cursor and so includes the white
            // space before the word, whose width must fit too.
            const std::size_t pieceLength = wordEnd - cursor;
            const double pieceWidth = widthOf(cursor, pieceLength);
            if (pieceWidth <= remaining) {
                remaining -= pieceWidth;
                cursor = wordEnd;
                continue;
            }
            // A line that already holds words ends before this one, which moves to the next line.
            // On the last allowed line an overlong word isn't split: the fragment may be empty, as
            // drawing runs the last line to the end of the text anyway.
            if (line + 1 >= limit || !lineIsEmpty) {
                end = cursor;
            } else {
                // One word wider than the whole line: break it by characters,
                // from a proportional estimate corrected one character at a time.
                const auto estimate = static_cast<std::size_t>(remaining * pieceLength / pieceWidth);
                if (estimate == 0) {
                    end = cursor;
                } else {
                    std::size_t stop = estimate;
                    double stopWidth = widthOf(cursor, stop);
                    while (stop > 1 && stopWidth > remaining) {
                        --stop;
                        stopWidth = widthOf(cursor, stop);
                    }
                    // The estimate was too wide and has been shortened until it fits, or down to
                    // one unit.
                    if (stop < estimate) {
                        end = cursor + stop;
                    } else if (stopWidth >= remaining) {
                        end = cursor + estimate - 1;
                    } else {
                        // The estimate leaves room, so it grows until a length no longer stays
                        // below the remaining width; the last one that did is kept.
                        std::size_t grown = estimate + 1;
                        while (grown < pieceLength && widthOf(cursor, grown) < remaining) {
                            ++grown;
                        }
                        end = cursor + grown - 1;
                    }
                }
            }
            ++line;
            break;
        }
        // The text ran out without an overflow, so the line wasn't counted inside the loop.
        if (cursor >= length && end == length) {
            ++line;
        }
        // The fragment carries the width allowed to the line, not the width its text takes up.
        metrics->addFragment(KSLineFragment::fragmentWithIndexLengthLineWidth(start, end - start, width));
        position = end;
    } while (line < limit && position < length);
    return metrics;
}

void drawWithMetricsInContext(const TKLabel& label, const KSStringMetrics& metrics,
                              TKGraphicsContext* context) {
    (void)context;
    const auto current = TKGraphicsGetCurrentContext();
    if (!current) {
        return;
    }
    const TKTextAttributes attributes = defaultAttributes(label);
    const std::u16string text = toUTF16(label.text());
    const std::uint64_t limit = lineLimit(label, attributes);
    const double lineHeight = fontOf(attributes).lineHeight();
    current->setFillColor(*attributes.foregroundColor);
    const auto fragments = metrics.fragments();
    for (std::size_t i = 0; i < fragments.size(); ++i) {
        const auto& fragment = *fragments[i];
        const bool last = i + 1 == fragments.size() || i + 1 == limit;
        // Clamped because substr throws when it starts past the end, as it could if the text has
        // become shorter since the metrics were made.
        const std::size_t from = std::min<std::size_t>(fragment.index(), text.size());
        // The last line takes all the remaining text, so that the layout has something to
        // truncate.
        const std::size_t count = last ? text.size() - from : fragment.range().length;
        const TKAttributedString line(toUTF8(std::u16string_view(text).substr(from, count)), attributes);
        const Size box{fragment.lineWidth(), std::numeric_limits<double>::max()};
        TKTextLayout(line, box).drawInContextAtPoint(*current, Point{0, i * lineHeight});
        if (i + 1 == limit) {
            break;
        }
    }
}
