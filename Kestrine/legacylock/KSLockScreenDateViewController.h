#pragma once

#include "foundation/Date.h"
#include "toolkit/TKView.h"
#include "toolkit/TKViewController.h"

#include <memory>

class TKLabel;
class TKLegibilitySettings;

// The lock screen's date and time: a view with the time in large type and
// the date below it (or a custom subtitle view in its place), drawn in the
// colour of the legibility settings. Main thread only.
class KSLockScreenDateView : public TKView {
public:
    static std::shared_ptr<KSLockScreenDateView> withFrame(const Rect& frame);
    // Use withFrame: it also puts the labels in.
    explicit KSLockScreenDateView(const Rect& frame);

    Date date() const { return _date; }
    void setDate(Date date);
    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const { return _legibilitySettings; }
    void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings);
    // The opacity of the texts (the view itself stays opaque to layout).
    double contentAlpha() const { return _contentAlpha; }
    bool isSubtitleVisible() const { return _subtitleVisible; }
    void setContentAlphaWithSubtitleVisible(double alpha, bool subtitleVisible);
    const std::shared_ptr<TKView>& customSubtitleView() const { return _customSubtitleView; }
    void setCustomSubtitleView(std::shared_ptr<TKView> view);

    const std::shared_ptr<TKLabel>& timeLabel() const { return _timeLabel; }
    const std::shared_ptr<TKLabel>& dateLabel() const { return _dateLabel; }

    void layoutSubviews() override;

private:
    void _updateTexts();
    void _updateAlphas();

    Date _date;
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
    double _contentAlpha = 1;
    bool _subtitleVisible = true;
    std::shared_ptr<TKView> _customSubtitleView;
    std::shared_ptr<TKLabel> _timeLabel;
    std::shared_ptr<TKLabel> _dateLabel;
};

// The controller of the lock screen's date view. Made with plain
// construction; the operations pass through to the date view once the
// view is loaded and do nothing before.
class KSLockScreenDateViewController : public TKViewController {
public:
    KSLockScreenDateViewController() = default;

    // The view, loading it when needed.
    std::shared_ptr<KSLockScreenDateView> dateView();
    // The view when it is loaded, else nullptr.
    std::shared_ptr<KSLockScreenDateView> dateViewIfExists() const;

    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const { return _legibilitySettings; }
    void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings);
    void setContentAlphaWithSubtitleVisible(double alpha, bool subtitleVisible);
    void setCustomSubtitleView(std::shared_ptr<TKView> view);

    void loadView() override;

private:
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
};
