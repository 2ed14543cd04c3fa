#pragma once

#include "graphics/Geometry.h"
#include "graphics/TKParagraphStyle.h"

#include <optional>
#include <string>
#include <vector>

class TKAttributedString;
class TKGraphicsContext;
typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;

// An attributed string laid out in lines: the one routine through which text
// is both measured and drawn, so that what a measurement promises is what is
// drawn.
//
// The text is laid out within a box of at most `maximumSize`: a width or
// height that is not a positive finite number (or is 2^20 points or more)
// does not bound. Lines break as the paragraph style of the text's first
// character says (TKParagraphStyle); at most `maximumNumberOfLines` lines are
// shown (0: any number), and no more than fit the maximum height, though
// always at least one. A truncating mode ends the last line shown with an
// ellipsis when the text goes on in the same paragraph; text is never cut
// inside a user-perceived character.
//
// Coordinates are in points from the top left of the box. The box is the
// maximum width wide when that is bounded (alignment places the lines inside
// it), else as wide as the widest line shown. The empty text has no lines and
// no size. Main thread only, like the font set.
class TKTextLayout {
public:
    TKTextLayout(const TKAttributedString& text, const Size& maximumSize, long maximumNumberOfLines = 0);
    ~TKTextLayout();
    TKTextLayout(TKTextLayout&& other) noexcept;
    TKTextLayout& operator=(TKTextLayout&& other) noexcept;
    TKTextLayout(const TKTextLayout&) = delete;
    TKTextLayout& operator=(const TKTextLayout&) = delete;

    // The size of the lines shown: the logical rect's size.
    Size size() const { return _logicalRect.size; }
    // The lines shown, each as tall as its fonts' line height and as wide as
    // its characters' advances; within the box's width for a clipping mode.
    Rect logicalRect() const { return _logicalRect; }
    // What the glyphs of the lines shown cover.
    Rect inkRect() const { return _inkRect; }
    // The first line's baseline, from the top of the box.
    double baseline() const;
    long lineCount() const { return static_cast<long>(_lines.size()); }
    // True when some of the text is not shown: lines left out, text elided by
    // an ellipsis, or a line cut at the box's edge.
    bool isTruncated() const { return _truncated; }
    // The characters shown, line by line, joined by line feeds, with "…" where
    // an ellipsis stands for elided text.
    std::string visibleText() const;

    // Draws the lines shown with the box's top left at `origin`, in each run's
    // colour (black where it has none). A clipping mode cuts the lines at the
    // box's edges.
    void drawInContextAtPoint(TKGraphicsContext& context, const Point& origin) const;

private:
    struct Line {
        PangoLayout* layout; // _layout, or _lastLineLayout for an ellipsized last line
        int index;           // in the layout
        double x;            // of the line's origin
        double baseline;     // from the top of the box
    };

    void _layOut(const TKAttributedString& text, const Size& maximumSize, long maximumNumberOfLines);
    // Takes the first `wrappedLines` lines, then the ellipsized last line
    // (when there is one) at `lastLineTop`, as the lines shown. `placement`
    // is the alignment to place them by when pango has no width to align
    // them in; `boxWidth` is 0 for a box without a width.
    void _collectLines(int wrappedLines, double lastLineTop, std::optional<TKTextAlignment> placement,
                       double boxWidth, bool clips);
    void _drawInCairoAtPoint(cairo_t* cairo, const Point& origin) const;

    PangoLayout* _layout = nullptr;
    // The last line shown when an ellipsis ends it: the rest of its paragraph.
    PangoLayout* _lastLineLayout = nullptr;
    std::vector<Line> _lines;
    Rect _logicalRect;
    Rect _inkRect;
    Rect _clipRect = Rect::null();
    bool _truncated = false;
};
