#pragma once

#include "foundation/Object.h"

// What a data provider says of the image it gives: its scale and whether it
// is opaque. Providers may carry more in a subclass.
class VGSnapshotDataProviderContext : public Object {
public:
    double scale() const { return _scale; }
    void setScale(double scale) { _scale = scale; }
    bool isOpaque() const { return _opaque; }
    void setOpaque(bool opaque) { _opaque = opaque; }

private:
    double _scale = 1;
    bool _opaque = false;
};
