/*
 * Offers one small controller class under its name through an entry point with C linkage, whose
 * unmangled symbol can be looked up by name.
 */
#include "sillwork/SWPluginBundleController.h"
#include "sillwork/SWPluginClassRegistry.h"

#include <string>

namespace {

class SWTestSharedObjectController : public Object, public SWPluginBundleController {
public:
    std::string description() const override { return "made by the shared object"; }
};

} // namespace

extern "C" void SWPluginRegisterClasses(SWPluginClassRegistry* registry) {
    registry->registerClassNamed<SWTestSharedObjectController>("SWTestSharedObjectController");
}
