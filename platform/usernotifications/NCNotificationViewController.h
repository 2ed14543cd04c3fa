#pragma once

#include "usernotifications/NCNotificationContentProviders.h"
#include "usernotifications/NCNotificationRequest.h"

#include "toolkit/TKViewController.h"

#include <memory>
#include <utility>

class NCNotificationPlateView;

// One request as a list shows it: the short look of a cell, or the long
// look over the list. It draws what its static content provider gives in
// place of the request's own content, and draws again when the provider
// says its content changed (the provider names it as its delegate). Main
// thread only.
class NCNotificationViewController final : public TKViewController,
                                           public NCNotificationStaticContentProviderDelegate {
public:
    enum class Look { Short, Long };
    static constexpr double kShortLookHeight = 72;
    static constexpr double kLongLookHeight = 240;

    NCNotificationViewController(NCNotificationRequestRef request, Look look);

    bool showsShortLook() const { return _look == Look::Short; }
    bool showsLongLook() const { return _look == Look::Long; }
    const NCNotificationRequestRef& notificationRequest() const { return _request; }
    void setNotificationRequest(NCNotificationRequestRef request);
    const std::shared_ptr<NCNotificationStaticContentProvider>& staticContentProvider() const { return _provider; }
    void setStaticContentProvider(std::shared_ptr<NCNotificationStaticContentProvider> provider);
    // Both at once, drawn once: a list's cell taken up for another request.
    void setNotificationRequestStaticContentProvider(NCNotificationRequestRef request,
                                                     std::shared_ptr<NCNotificationStaticContentProvider> provider);
    // The provider's content, or the request's own without one.
    NCNotificationContent displayedContent() const;
    // The tunables of the materials it is drawn with, as its list gives them; none: the defaults.
    const std::shared_ptr<Object>& materialSettings() const { return _materialSettings; }
    void setMaterialSettings(std::shared_ptr<Object> settings) { _materialSettings = std::move(settings); }
    // The height its look takes in a list.
    double preferredContentHeight() const { return showsShortLook() ? kShortLookHeight : kLongLookHeight; }

    // Places the view; a new width lays the plate out anew.
    void setViewFrame(const Rect& frame);

    void loadView() override;
    // Only its own provider's news draws it again: a provider it has given
    // up (its cell now shows another request) may still name it.
    void notificationStaticContentProviderDidUpdateContent(NCNotificationStaticContentProvider& provider) override;

private:
    void _updateContent();

    NCNotificationRequestRef _request;
    Look _look;
    std::shared_ptr<NCNotificationStaticContentProvider> _provider;
    std::shared_ptr<NCNotificationPlateView> _plate;
    std::shared_ptr<Object> _materialSettings;
};
