#pragma once

#include "toolkit/TKButton.h"

#include <cstdint>
#include <memory>
#include <string>

class TKColor;
class TKLabel;

// The width of a notification row's action buttons.
inline constexpr double KSBulletinCellButtonWidth = 75;

// A button behind a swiped notification row: its title wraps on at most two
// lines, and only when it has more than one word, and shrinks to fit the
// button's fixed width down to 0.6875 of its size.
class KSTableViewCellActionButton : public TKButton {
public:
    static constexpr double kTitleInset = 5;
    static constexpr double kFontSize = 16;
    static constexpr double kMinimumScaleFactor = 0.6875;

    KSTableViewCellActionButton();
    ~KSTableViewCellActionButton() override;
    // Style 1 destructive, 2 otherwise (the look is the background's).
    static std::shared_ptr<KSTableViewCellActionButton> actionButtonWithStyle(std::uint64_t style);

    void setTitleForState(const std::string& title, TKControlState state);
    // The colour on a view behind the title, blended over the backdrop.
    void setBackgroundColorWithBlendMode(std::shared_ptr<const TKColor> color, std::int64_t blendMode);
    const std::shared_ptr<TKView>& backgroundView() const { return _backgroundView; }

    Size sizeThatFits(const Size& size) const override;
    void layoutSubviews() override;
    void willMoveToSuperview(const std::shared_ptr<TKView>& newSuperview) override;

private:
    double _titleLabelHeightThatFits(const Size& size) const;

    std::shared_ptr<TKView> _backgroundView;
    // The title label, kept for the measuring done in const members.
    std::shared_ptr<TKLabel> _title;

    // The number of words (line-break units) in `text`.
    static std::size_t _wordCountForText(const std::string& text);
};
