#include "welkin/WKScene.h"

#include "welkin/WKSDisplay.h"

#include "sillwork/SWDescriptionBuilder.h"

#include "foundation/InternalInconsistencyException.h"

#include <utility>

WKScene::WKScene(std::string identifier, std::shared_ptr<WKSDisplay> display,
                 TKInterfaceOrientation interfaceOrientation)
    : _identifier(std::move(identifier)), _display(std::move(display)), _interfaceOrientation(interfaceOrientation) {
    KS_PARAMETER_ASSERT(!_identifier.empty());
    KS_PARAMETER_ASSERT(_display != nullptr);
}

void WKScene::invalidate() {
    _valid = false;
}

std::string WKScene::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_identifier, "identifier");
    builder.appendStringWithName(WKSDisplay::nameForDisplayType(_display->type()), "display");
    builder.appendIntegerWithName(static_cast<std::int64_t>(_interfaceOrientation), "interfaceOrientation");
    builder.appendBoolWithName(_valid, "valid");
    return builder.build();
}
