/*
 * Pairs an alert item with its presenter, with equality and hash resting on the item alone.
 * Changing the item therefore changes both, which must not happen while the presentation is in a
 * hashed set.
 */
#include "alerts/KSAlertItemPresentation.h"

#include "alerts/KSAlertItem.h"
#include "alerts/KSAlertItemPresenter.h"

KSAlertItemPresentation::KSAlertItemPresentation(std::shared_ptr<KSAlertItem> alertItem,
                                                 std::shared_ptr<KSAlertItemPresenter> presenter)
    : _alertItem(std::move(alertItem)), _presenter(std::move(presenter)) {}

bool KSAlertItemPresentation::isEqual(const Object& other) const {
    if (typeid(other) != typeid(*this)) {
        return false;
    }
    const auto& presentation = static_cast<const KSAlertItemPresentation&>(other);
    return ObjectsEqual(_alertItem, presentation._alertItem);
}

std::size_t KSAlertItemPresentation::hash() const {
    // Without an item this gives 0 + 7 = 7.
    return (_alertItem ? _alertItem->hash() : 0) + 7;
}

SWDescriptionBuilder KSAlertItemPresentation::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    builder.appendObjectWithName(_alertItem, "alertItem");
    // The presenter interface does not derive from Object, hence the cast, which gives null for a
    // presenter that is no Object.
    builder.appendObjectWithName(dynamic_cast<const Object*>(_presenter.get()), "presenter");
    return builder;
}
