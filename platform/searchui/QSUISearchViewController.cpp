#include "searchui/QSUISearchViewController.h"

#include "toolkit/TKLegibilitySettings.h"

void QSUISearchViewController::searchViewWillPresentFromSource(std::int64_t source) {
    _presentationSource = source;
    _presentationState = PresentationState::Presenting;
}

void QSUISearchViewController::searchViewDidPresentFromSource(std::int64_t source) {
    _presentationSource = source;
    _presentationState = PresentationState::Presented;
}

void QSUISearchViewController::searchViewWillDismissWithReason(std::int64_t reason) {
    _dismissalReason = reason;
    _presentationState = PresentationState::Dismissing;
}

void QSUISearchViewController::searchViewDidDismissWithReason(std::int64_t reason) {
    _dismissalReason = reason;
    _presentationState = PresentationState::Dismissed;
}
