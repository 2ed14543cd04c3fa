#pragma once

#include "cover/KSFoyerViewBase.h"

#include <cstdint>
#include <memory>
#include <string>

class KSUICallToActionLabel;
class TKControl;
class TKLabel;

// The setup cover's view: a large greeting in the middle, the
// call-to-action text under it and an information button in the lower
// right corner. While the regulatory information shows, the greeting is
// hidden. Main thread.
class KSFoyerSetupView final : public KSFoyerViewBase {
public:
    // 0: greeting and button invisible (while the setup logo shows); 1: both
    // visible; 2: button visible, greeting invisible (changing language).
    enum ViewState : std::int32_t { Hidden = 0, Visible = 1, ChangingLanguage = 2 };

    static constexpr double kTitleMargin = 30.0;
    static constexpr double kButtonInset = 15.0;
    static constexpr double kCallToActionSpacing = 15.0;

    static std::shared_ptr<KSFoyerSetupView> withFrame(const Rect& frame);
    // Use withFrame: it also puts the greeting, the button and the text in.
    explicit KSFoyerSetupView(const Rect& frame);

    const std::shared_ptr<TKLabel>& titleLabel() const { return _titleLabel; }
    // The language the greeting is in.
    const std::string& titleLanguage() const { return _titleLanguage; }
    void setTitleStringForLanguage(const std::string& title, const std::string& language);
    std::int32_t viewState() const { return _viewState; }
    void setViewState(std::int32_t state);
    const std::shared_ptr<TKControl>& infoButton() const { return _infoButton; }
    const std::shared_ptr<KSUICallToActionLabel>& callToActionLabel() const { return _callToActionLabel; }
    const std::shared_ptr<TKView>& regulatoryInfoView() const { return _regulatoryInfoView; }
    void setRegulatoryInfoView(std::shared_ptr<TKView> view);

    void layoutSubviews() override;

private:
    static bool _isTablet();

    std::shared_ptr<TKLabel> _titleLabel;
    std::string _titleLanguage;
    std::int32_t _viewState = -1;
    std::shared_ptr<TKControl> _infoButton;
    std::shared_ptr<KSUICallToActionLabel> _callToActionLabel;
    std::shared_ptr<TKView> _regulatoryInfoView;
};
