#pragma once

// A handler that always declines.
inline bool KSReturnNo() {
    return false;
}
