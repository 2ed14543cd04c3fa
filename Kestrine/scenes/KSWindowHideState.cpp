#include "scenes/KSWindowHideState.h"

#include "foundation/LogFormat.h"

std::string KSWindowHideState::description() const {
    return LogFormat::format("<KSWindowHideState: hidden = %@; desiredAlpha = %.f>",
                             {_hidden ? "YES" : "NO", _desiredAlpha});
}
