#pragma once

#include "hardware/KSPolygon.h"

// What tests reach inside KSPolygon.
class KSPolygonTestApi {
public:
    static decltype(auto) thumbIndex(const KSPolygon& self) { return self._thumbIndex(); }
};
