#include "graphics/TKTextLayout.h"

#include "foundation/Strings.h"
#include "graphics/TKAttributedString.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKFontSet.h"
#include "graphics/TKGraphicsContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <pango/pangocairo.h>
#include <string_view>
#include <utility>

namespace {

// Extents from this many points on are as good as unbounded (and would not
// fit pango's units).
constexpr double kUnboundedExtent = 1 << 20;

// How many bytes of a long text are laid out first when only some of its
// lines can be shown.
constexpr std::size_t kFirstLaidOutLength = 2048;

bool isBounding(double extent) {
    return std::isfinite(extent) && extent > 0 && extent < kUnboundedExtent;
}

int toUnits(double points) {
    return static_cast<int>(std::lround(points * PANGO_SCALE));
}

double toPoints(int units) {
    return static_cast<double>(units) / PANGO_SCALE;
}

Rect toRect(const PangoRectangle& rectangle) {
    return Rect::make(toPoints(rectangle.x), toPoints(rectangle.y), toPoints(rectangle.width),
                      toPoints(rectangle.height));
}

guint16 toColorComponent(double component) {
    return static_cast<guint16>(std::lround(component * 65535));
}

void insertAttribute(PangoAttrList* list, PangoAttribute* attribute, const TKTextRange& range) {
    attribute->start_index = static_cast<guint>(range.location);
    attribute->end_index = static_cast<guint>(range.end());
    pango_attr_list_insert(list, attribute);
}

PangoAttrList* makeAttributeList(const TKAttributedString& text) {
    static const std::shared_ptr<const TKFont> defaultFont =
        TKFont::systemFontOfSize(TKTextAttributes::kDefaultFontSize);
    PangoAttrList* list = pango_attr_list_new();
    // Words break where they must without a hyphen being added.
    insertAttribute(list, pango_attr_insert_hyphens_new(FALSE), {0, text.length()});
    for (const TKAttributedString::Run& run : text.runs()) {
        const TKTextAttributes& attributes = run.attributes;
        const TKFont& font = attributes.font ? *attributes.font : *defaultFont;
        insertAttribute(list, pango_attr_font_desc_new(font._pangoFontDescription()), run.range);
        if (std::string features = font._openTypeFeatures(); !features.empty()) {
            insertAttribute(list, pango_attr_font_features_new(features.c_str()), run.range);
        }
        if (const auto& color = attributes.foregroundColor) {
            insertAttribute(list,
                            pango_attr_foreground_new(toColorComponent(color->red()),
                                                      toColorComponent(color->green()),
                                                      toColorComponent(color->blue())),
                            run.range);
            insertAttribute(list, pango_attr_foreground_alpha_new(toColorComponent(color->alpha())),
                            run.range);
        }
        if (attributes.kern && *attributes.kern != 0) {
            insertAttribute(list, pango_attr_letter_spacing_new(toUnits(*attributes.kern)), run.range);
        }
    }
    return list;
}

void applyAlignment(PangoLayout* layout, TKTextAlignment alignment) {
    pango_layout_set_auto_dir(layout, alignment == TKTextAlignment::Natural);
    pango_layout_set_justify(layout, alignment == TKTextAlignment::Justified);
    switch (alignment) {
    case TKTextAlignment::Center:
        pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
        break;
    case TKTextAlignment::Right:
        pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT);
        break;
    case TKTextAlignment::Left:
    case TKTextAlignment::Justified:
    case TKTextAlignment::Natural:
        pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
        break;
    }
}

// Where in the free width a line of a layout without a width of its own goes
// (0 at the left, 1 at the right).
double alignmentFactor(TKTextAlignment alignment, PangoLayoutLine* line) {
    switch (alignment) {
    case TKTextAlignment::Center:
        return 0.5;
    case TKTextAlignment::Right:
        return 1;
    case TKTextAlignment::Natural:
        return pango_layout_line_get_resolved_direction(line) == PANGO_DIRECTION_RTL ? 1 : 0;
    case TKTextAlignment::Left:
    case TKTextAlignment::Justified:
        return 0;
    }
    return 0;
}

PangoEllipsizeMode ellipsizeMode(TKLineBreakMode mode) {
    switch (mode) {
    case TKLineBreakMode::TruncatingHead:
        return PANGO_ELLIPSIZE_START;
    case TKLineBreakMode::TruncatingMiddle:
        return PANGO_ELLIPSIZE_MIDDLE;
    case TKLineBreakMode::TruncatingTail:
        return PANGO_ELLIPSIZE_END;
    case TKLineBreakMode::WordWrapping:
    case TKLineBreakMode::CharWrapping:
    case TKLineBreakMode::Clipping:
        return PANGO_ELLIPSIZE_NONE;
    }
    return PANGO_ELLIPSIZE_NONE;
}

// The logical rects of the layout's lines, top to bottom.
std::vector<PangoRectangle> lineRects(PangoLayout* layout) {
    std::vector<PangoRectangle> rects;
    PangoLayoutIter* iterator = pango_layout_get_iter(layout);
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iterator, nullptr, &logical);
        rects.push_back(logical);
    } while (pango_layout_iter_next_line(iterator));
    pango_layout_iter_free(iterator);
    return rects;
}

// How many lines from the top lie wholly within `height` points; at least one.
int linesWithinHeight(const std::vector<PangoRectangle>& rects, double height) {
    int count = 0;
    while (count < static_cast<int>(rects.size()) &&
           toPoints(rects[count].y + rects[count].height) <= height) {
        ++count;
    }
    return std::max(count, 1);
}

// Where the paragraph of line `index` ends: the end of its last line.
int paragraphEnd(PangoLayout* layout, int index) {
    int count = pango_layout_get_line_count(layout);
    int last = index;
    while (last + 1 < count && !pango_layout_get_line_readonly(layout, last + 1)->is_paragraph_start) {
        ++last;
    }
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout, last);
    return line->start_index + line->length;
}

// True unless the ellipsis of the layout's first line starts or ends inside
// a user-perceived character (`boundaries` are the text's character
// boundaries, in order).
bool elidesWholeCharacters(PangoLayout* layout, const std::vector<std::size_t>& boundaries) {
    for (GSList* runs = pango_layout_get_line_readonly(layout, 0)->runs; runs != nullptr; runs = runs->next) {
        const PangoItem* item = static_cast<PangoGlyphItem*>(runs->data)->item;
        if ((item->analysis.flags & PANGO_ANALYSIS_FLAG_IS_ELLIPSIS) != 0) {
            auto isBoundary = [&](int offset) {
                return std::binary_search(boundaries.begin(), boundaries.end(),
                                          static_cast<std::size_t>(offset));
            };
            return isBoundary(item->offset) && isBoundary(item->offset + item->length);
        }
    }
    return true;
}

// Where the paragraph that goes on at byte `from` of `text` ends: at its line
// end (a line feed, a carriage return or a paragraph separator), else at the
// end of the text.
std::size_t paragraphEndFrom(std::string_view text, std::size_t from) {
    constexpr std::string_view kParagraphSeparator = "\u2029";
    std::size_t end = std::min(text.find_first_of("\n\r", from), text.find(kParagraphSeparator, from));
    return std::min(end, text.size());
}

// Line `index` of `layout` and the rest of its paragraph in `text` (of which
// the layout may hold only the start, cut at one of the text's character
// `boundaries`) as a layout of its own, on one line ellipsized to `width`
// units.
PangoLayout* makeEllipsizedLine(PangoLayout* layout, std::string_view text,
                                const std::vector<std::size_t>& boundaries, int index, PangoEllipsizeMode mode,
                                int width) {
    auto start = static_cast<std::size_t>(pango_layout_get_line_readonly(layout, index)->start_index);
    std::size_t laidOut = std::strlen(pango_layout_get_text(layout));
    auto end = static_cast<std::size_t>(paragraphEnd(layout, index));
    // The parts of the paragraph left out, as (offset in the line's text,
    // length): all before the line, and of a paragraph that runs on past the
    // layout what the ellipsis stands for anyway. What the layout holds from
    // the line on is wider than the line, so that much of the paragraph's
    // start, of its end, or of both, as the mode shows them, is all it shows.
    std::vector<std::pair<std::size_t, std::size_t>> leftOut{{0, start}};
    std::string shown(text.substr(start, end - start));
    if (end == laidOut && laidOut < text.size()) {
        end = paragraphEndFrom(text, laidOut);
        std::size_t keep = laidOut - start;
        auto cut = std::lower_bound(boundaries.begin(), boundaries.end(), end - std::min(end, keep));
        std::size_t tail = std::max(cut == boundaries.end() ? end : std::min(*cut, end), laidOut);
        std::size_t head = mode == PANGO_ELLIPSIZE_START ? start : laidOut;
        if (mode == PANGO_ELLIPSIZE_END) {
            tail = end;
        }
        shown = std::string(text.substr(start, head - start)) + std::string(text.substr(tail, end - tail));
        leftOut.emplace_back(head - start, tail - head);
    }

    PangoLayout* line = pango_layout_copy(layout);
    pango_layout_set_text(line, shown.data(), static_cast<int>(shown.size()));
    PangoAttrList* attributes = pango_attr_list_copy(pango_layout_get_attributes(layout));
    for (const auto& [offset, length] : leftOut) {
        pango_attr_list_update(attributes, static_cast<int>(offset), static_cast<int>(length), 0);
    }
    pango_layout_set_attributes(line, attributes);
    pango_attr_list_unref(attributes);
    pango_layout_set_ellipsize(line, mode);

    // Pango may end the elided text inside a character (between the parts of
    // an emoji sequence joined by zero-width joiners): narrow the line until
    // the ellipsis stands for whole characters. At no width it stands for all.
    std::vector<std::size_t> shownBoundaries = StringGraphemeClusterBoundaries(shown);
    for (int goal = width; goal > 0 && !elidesWholeCharacters(line, shownBoundaries);) {
        goal = std::max(goal - PANGO_SCALE, 0);
        pango_layout_set_width(line, goal);
    }
    return line;
}

} // namespace

TKTextLayout::TKTextLayout(const TKAttributedString& text, const Size& maximumSize, long maximumNumberOfLines)
    : _layout(pango_layout_new(TKFontSet::context())) {
    if (text.length() > 0) {
        _layOut(text, maximumSize, maximumNumberOfLines);
    }
}

TKTextLayout::~TKTextLayout() {
    for (PangoLayout* layout : {_layout, _lastLineLayout}) {
        if (layout != nullptr) {
            g_object_unref(layout);
        }
    }
}

TKTextLayout::TKTextLayout(TKTextLayout&& other) noexcept
    : _layout(std::exchange(other._layout, nullptr)),
      _lastLineLayout(std::exchange(other._lastLineLayout, nullptr)), _lines(std::move(other._lines)),
      _logicalRect(other._logicalRect), _inkRect(other._inkRect), _clipRect(other._clipRect),
      _truncated(other._truncated) {}

TKTextLayout& TKTextLayout::operator=(TKTextLayout&& other) noexcept {
    std::swap(_layout, other._layout);
    std::swap(_lastLineLayout, other._lastLineLayout);
    _lines = std::move(other._lines);
    _logicalRect = other._logicalRect;
    _inkRect = other._inkRect;
    _clipRect = other._clipRect;
    _truncated = other._truncated;
    return *this;
}

void TKTextLayout::_layOut(const TKAttributedString& text, const Size& maximumSize,
                           long maximumNumberOfLines) {
    PangoAttrList* attributes = makeAttributeList(text);
    pango_layout_set_attributes(_layout, attributes);
    pango_attr_list_unref(attributes);

    TKParagraphStyle style = text.runs().front().attributes.paragraphStyle.value_or(TKParagraphStyle{});
    applyAlignment(_layout, style.alignment);
    pango_layout_set_spacing(_layout, toUnits(style.lineSpacing));

    bool widthBounded = isBounding(maximumSize.width);
    bool clips = style.lineBreakMode == TKLineBreakMode::Clipping;
    bool wraps = widthBounded && !(clips && maximumNumberOfLines == 1);
    if (wraps) {
        pango_layout_set_width(_layout, toUnits(maximumSize.width));
        pango_layout_set_wrap(_layout, style.lineBreakMode == TKLineBreakMode::CharWrapping
                                           ? PANGO_WRAP_CHAR
                                           : PANGO_WRAP_WORD_CHAR);
    }

    // Pango wraps a word longer than a line in time that grows with the
    // square of its length, so when only some lines can be shown only a
    // start of the text is laid out: one that runs on past the lines shown,
    // whose lines up to there are those of the whole text (each line breaks
    // where it would in the whole text; only the start's own last line can
    // differ). The start grows fourfold until it runs on past them.
    std::string_view whole = text.string();
    bool linesBounded = maximumNumberOfLines > 0 || isBounding(maximumSize.height);
    std::vector<std::size_t> boundaries;
    if (wraps && linesBounded && whole.size() > kFirstLaidOutLength) {
        boundaries = StringGraphemeClusterBoundaries(whole);
    }
    std::vector<PangoRectangle> rects;
    int total = 0;
    int shown = 0;
    for (std::size_t goal = kFirstLaidOutLength;; goal *= 4) {
        auto cut = std::lower_bound(boundaries.begin(), boundaries.end(), goal);
        std::size_t length = cut == boundaries.end() ? whole.size() : *cut;
        pango_layout_set_text(_layout, whole.data(), static_cast<int>(length));
        rects = lineRects(_layout);
        total = static_cast<int>(rects.size());
        shown = maximumNumberOfLines > 0 ? static_cast<int>(std::min<long>(total, maximumNumberOfLines)) : total;
        if (isBounding(maximumSize.height)) {
            shown = std::min(shown, linesWithinHeight(rects, maximumSize.height));
        }
        if (length == whole.size() || shown < total) {
            break;
        }
    }
    _truncated = shown < total;

    PangoEllipsizeMode ellipsize = ellipsizeMode(style.lineBreakMode);
    int wrappedLines = shown;
    if (_truncated && wraps && ellipsize != PANGO_ELLIPSIZE_NONE) {
        // The last line shown takes the rest of its paragraph, cut to the
        // width by an ellipsis.
        wrappedLines = shown - 1;
        _lastLineLayout =
            makeEllipsizedLine(_layout, whole, boundaries, wrappedLines, ellipsize, toUnits(maximumSize.width));
    }
    _collectLines(wrappedLines, toPoints(rects[shown - 1].y),
                  wraps ? std::nullopt : std::optional(style.alignment), widthBounded ? maximumSize.width : 0,
                  clips && widthBounded);
}

void TKTextLayout::_collectLines(int wrappedLines, double lastLineTop,
                                 std::optional<TKTextAlignment> placement, double boxWidth, bool clips) {
    struct Extents {
        PangoLayout* layout;
        PangoLayoutLine* line;
        Rect logical;
        Rect ink;
        double originOffset; // from the logical rect's left edge to the line's origin
        double baseline;
    };
    std::vector<Extents> extents;
    auto takeLines = [&](PangoLayout* layout, int count, double top) {
        PangoLayoutIter* iterator = pango_layout_get_iter(layout);
        for (int index = 0; index < count; ++index) {
            PangoRectangle ink;
            PangoRectangle logical;
            PangoRectangle own;
            PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iterator);
            pango_layout_iter_get_line_extents(iterator, &ink, &logical);
            pango_layout_line_get_extents(line, nullptr, &own);
            extents.push_back({layout, line, toRect(logical).offsetBy(0, top), toRect(ink).offsetBy(0, top),
                               -toPoints(own.x), top + toPoints(pango_layout_iter_get_baseline(iterator))});
            pango_layout_iter_next_line(iterator);
        }
        pango_layout_iter_free(iterator);
    };
    takeLines(_layout, wrappedLines, 0);
    if (_lastLineLayout != nullptr) {
        takeLines(_lastLineLayout, 1, lastLineTop);
    }

    if (placement) {
        // Without a width pango aligns lines to the widest of all of them,
        // shown or not: place the lines shown in the box instead (as wide as
        // the widest line shown when the box has no width).
        double width = boxWidth;
        for (const Extents& line : extents) {
            width = boxWidth > 0 ? boxWidth : std::max(width, line.logical.size.width);
        }
        for (Extents& line : extents) {
            double x =
                std::max(0.0, alignmentFactor(*placement, line.line) * (width - line.logical.size.width));
            line.ink.origin.x += x - line.logical.origin.x;
            line.logical.origin.x = x;
        }
    }

    _logicalRect = Rect::null();
    _inkRect = Rect::null();
    for (std::size_t index = 0; index < extents.size(); ++index) {
        const Extents& line = extents[index];
        _lines.push_back({line.layout, line.layout == _layout ? static_cast<int>(index) : 0,
                          line.logical.origin.x + line.originOffset, line.baseline});
        _logicalRect = _logicalRect.unionWith(line.logical);
        if (!line.ink.isEmpty()) {
            _inkRect = _inkRect.unionWith(line.ink);
        }
    }
    if (_inkRect.isNull()) {
        _inkRect = Rect::make(_logicalRect.minX(), _lines.front().baseline, 0, 0);
    }
    if (clips) {
        _truncated = _truncated || _logicalRect.maxX() > boxWidth;
        double top = std::min(_logicalRect.minY(), _inkRect.minY());
        double bottom = std::max(_logicalRect.maxY(), _inkRect.maxY());
        _clipRect = Rect::make(0, top, boxWidth, bottom - top);
        _logicalRect.size.width = std::min(_logicalRect.maxX(), boxWidth) - _logicalRect.minX();
    }
}

double TKTextLayout::baseline() const {
    return _lines.empty() ? 0 : _lines.front().baseline;
}

std::string TKTextLayout::visibleText() const {
    std::string result;
    for (const Line& shown : _lines) {
        if (&shown != &_lines.front()) {
            result += '\n';
        }
        const char* text = pango_layout_get_text(shown.layout);
        std::vector<std::pair<int, std::string>> pieces;
        PangoLayoutLine* line = pango_layout_get_line_readonly(shown.layout, shown.index);
        for (GSList* runs = line->runs; runs != nullptr; runs = runs->next) {
            const PangoItem* item = static_cast<PangoGlyphItem*>(runs->data)->item;
            bool elided = (item->analysis.flags & PANGO_ANALYSIS_FLAG_IS_ELLIPSIS) != 0;
            pieces.emplace_back(item->offset, elided ? "…" : std::string(text + item->offset, item->length));
        }
        std::sort(pieces.begin(), pieces.end());
        for (const auto& piece : pieces) {
            result += piece.second;
        }
    }
    return result;
}

void TKTextLayout::drawInContextAtPoint(TKGraphicsContext& context, const Point& origin) const {
    if (_lines.empty()) {
        return;
    }
    context.drawWithCairo([&](cairo_t* cairo) { _drawInCairoAtPoint(cairo, origin); });
}

void TKTextLayout::_drawInCairoAtPoint(cairo_t* cairo, const Point& origin) const {
    cairo_save(cairo);
    if (!_clipRect.isNull()) {
        Rect clip = _clipRect.offsetBy(origin.x, origin.y);
        cairo_rectangle(cairo, clip.minX(), clip.minY(), clip.width(), clip.height());
        cairo_clip(cairo);
    }
    cairo_set_source_rgba(cairo, 0, 0, 0, 1);
    for (const Line& line : _lines) {
        cairo_move_to(cairo, origin.x + line.x, origin.y + line.baseline);
        pango_cairo_show_layout_line(cairo, pango_layout_get_line_readonly(line.layout, line.index));
    }
    cairo_restore(cairo);
}
