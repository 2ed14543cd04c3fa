#pragma once

#include "workspace/KSFullScreenAlert.h"
#include "workspace/KSWorkspaceEntity.h"

#include <memory>
#include <string>

// A full-screen alert as it travels in a transition request. The entity's
// settings records are copies of the alert's taken when the entity is made;
// later changes on either side do not reach the other. Its identifier is the
// alert's succinct description, so entities of one alert are analogous.
class KSWorkspaceAlert : public KSWorkspaceEntity {
public:
    // The entity standing for `alert`; nullptr for nullptr.
    static std::shared_ptr<KSWorkspaceAlert> entityForAlert(std::shared_ptr<KSFullScreenAlert> alert);

    // An entity without an alert: only for copies, which take the alert afterwards.
    KSWorkspaceAlert() = default;
    // A missing alert is a programming error.
    explicit KSWorkspaceAlert(std::shared_ptr<KSFullScreenAlert> alert);

    bool isAlertEntity() const override { return true; }

    const std::shared_ptr<KSFullScreenAlert>& alert() const { return _alert; }
    void setAlert(std::shared_ptr<KSFullScreenAlert> alert) { _alert = std::move(alert); }
    // The class name of the alert; empty without one.
    std::string alertClass() const;
    // The alert is of class `Alert` or a subclass of it.
    template <class Alert> bool representsAlertOfClass() const {
        return dynamic_cast<const Alert*>(_alert.get()) != nullptr;
    }

protected:
    std::shared_ptr<KSWorkspaceEntity> _newEntityOfSameClass() const override {
        return std::make_shared<KSWorkspaceAlert>();
    }
    void _copyInto(KSWorkspaceEntity& copy) const override;
    // An alert entity cannot be made again from its class.
    KSWorkspaceEntityGenerator _generator() const override { return nullptr; }

private:
    std::shared_ptr<KSFullScreenAlert> _alert;
};
