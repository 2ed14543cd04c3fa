#pragma once

#include "toolkit/TKControl.h"

#include <memory>

class KWSRow;
class TKImageView;
class TKLabel;
class TKSettings;

// How a cell places its texts: the title alone, or the title on the left and
// the value on the right.
enum class KWSTableViewCellStyle { Default = 0, Value1 = 1 };

// The cell that shows one row bound to a settings object: the row's image (when
// it has one), its title and, in the Value1 style, the displayed value.
// A tap on the cell (touch up inside) is how the page hears that its row was
// selected.
class KWSRowTableViewCell : public TKControl {
public:
    static constexpr double kRowHeight = 44;
    static constexpr double kHorizontalInset = 16;

    explicit KWSRowTableViewCell(KWSTableViewCellStyle style);

    KWSTableViewCellStyle style() const { return _style; }
    // Each made and added on first use. The detail text label shows only in
    // the Value1 style, the image view only with an image.
    const std::shared_ptr<TKLabel>& textLabel();
    const std::shared_ptr<TKLabel>& detailTextLabel();
    const std::shared_ptr<TKImageView>& imageView();

    const std::shared_ptr<KWSRow>& row() const { return _row; }
    const std::shared_ptr<TKSettings>& settings() const { return _settings; }
    // Binds the cell: shows the row's title and image, then its value.
    void setRowSettings(std::shared_ptr<KWSRow> row, std::shared_ptr<TKSettings> settings);

    // Shows the row's current value (its displayed text) as the detail text.
    virtual void updateDisplayedValue();

    void layoutSubviews() override;

private:
    KWSTableViewCellStyle _style;
    std::shared_ptr<TKLabel> _textLabel;
    std::shared_ptr<TKLabel> _detailTextLabel;
    std::shared_ptr<TKImageView> _imageView;
    std::shared_ptr<KWSRow> _row;
    std::shared_ptr<TKSettings> _settings;
};
