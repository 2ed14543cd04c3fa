#include "workspace/KSWorkspaceAlert.h"

#include "alerts/KSAlert.h"

#include "foundation/InternalInconsistencyException.h"

namespace {

const KSAlert* checkedAlert(const std::shared_ptr<KSAlert>& alert) {
    KS_PARAMETER_ASSERT(alert != nullptr);
    return alert.get();
}

} // namespace

std::shared_ptr<KSWorkspaceAlert> KSWorkspaceAlert::entityForAlert(std::shared_ptr<KSAlert> alert) {
    return alert ? std::make_shared<KSWorkspaceAlert>(std::move(alert)) : nullptr;
}

KSWorkspaceAlert::KSWorkspaceAlert(std::shared_ptr<KSAlert> alert)
    : KSWorkspaceEntity(checkedAlert(alert)), _alert(std::move(alert)) {
    setIdentifier(SWDescriptionBuilder::succinctDescriptionForObject(_alert));
}

std::string KSWorkspaceAlert::alertClass() const {
    return _alert ? _alert->className() : std::string();
}

void KSWorkspaceAlert::_copyInto(KSWorkspaceEntity& copy) const {
    KSWorkspaceEntity::_copyInto(copy);
    static_cast<KSWorkspaceAlert&>(copy)._alert = _alert;
}
