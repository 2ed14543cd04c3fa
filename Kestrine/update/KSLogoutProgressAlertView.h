#pragma once

#include "alerts/KSAlertView.h"

#include "kestrineuiservices/CNMonogrammer.h"

#include <memory>
#include <string>
#include <vector>

class KSApplication;
class TKImageView;
class TKLabel;
class TKLegibilitySettings;

// The logout alert's view: the user's monogram, a farewell line with the
// user's name and, while applications still save their documents, a row
// naming the first of them and how many more there are. Main thread only.
class KSLogoutProgressAlertView final : public KSAlertView {
public:
    static constexpr double kAvatarDiameter = 256;

    // Use withFrame: it also puts the subviews in.
    explicit KSLogoutProgressAlertView(const Rect& frame);
    static std::shared_ptr<KSLogoutProgressAlertView> withFrame(const Rect& frame);

    // Hides or shows the saving-documents row.
    void setProgressVisible(bool visible);
    const CNContact& userContact() const { return _userContact; }
    void setUserContact(const CNContact& contact);
    const std::vector<std::shared_ptr<KSApplication>>& pendingApplications() const {
        return _pendingApplications;
    }
    void setPendingApplications(std::vector<std::shared_ptr<KSApplication>> applications);
    void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings);

    void layoutForInterfaceOrientation(TKInterfaceOrientation orientation) override;
    void layoutSubviews() override;

    const std::shared_ptr<TKLabel>& goodbyeLabel() const { return _goodbyeLabel; }
    const std::shared_ptr<TKImageView>& userAvatarView() const { return _userAvatarView; }
    const std::shared_ptr<TKView>& savingDocumentsContainerView() const {
        return _savingDocumentsContainerView;
    }
    const std::shared_ptr<TKLabel>& savingDocumentsLabel() const { return _savingDocumentsLabel; }
    const std::shared_ptr<TKLabel>& savingDocumentsMoreLabel() const { return _savingDocumentsMoreLabel; }
    const std::shared_ptr<TKView>& blameContainerView() const { return _blameContainerView; }
    const std::shared_ptr<TKLabel>& blameAppNameLabel() const { return _blameAppNameLabel; }

private:
    void _updateLegibility();
    void _updateViewData();
    void _updateGoodbye();
    void _updateUserAvatar();
    void _updateBlame();

    CNContact _userContact;
    std::vector<std::shared_ptr<KSApplication>> _pendingApplications;
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
    std::shared_ptr<TKImageView> _userAvatarView;
    std::shared_ptr<TKLabel> _goodbyeLabel;
    std::shared_ptr<TKView> _savingDocumentsContainerView;
    std::shared_ptr<TKLabel> _savingDocumentsLabel;
    std::shared_ptr<TKLabel> _savingDocumentsMoreLabel;
    std::shared_ptr<TKView> _blameContainerView;
    std::shared_ptr<TKLabel> _blameAppNameLabel;

    // The distances that depend on the screen and orientation: the farewell
    // baseline below the top, the more line's baseline from the bottom, and
    // the avatar's centre from the view's centre.
    static double _goodbyeLabelBaselineOffset();
    static double _moreDocumentsLabelBaselineOffset();
    static double _userAvatarVerticalOffsetFromCenter();
};
