#pragma once

#include <memory>

class TKLayer;

// A detached copy of `layer`'s tree: each layer as its presentationLayer()
// shows it now, under copies of its sublayers, with the same delegates (a
// backdrop is drawn through its view). No later change of the tree, of its
// geometry, contents or animations moves the copy, so a picture drawn from it
// later is the picture the tree gives now, for the cost of the copy instead of
// the drawing. A mask and a hosted window are the same ones the tree uses:
// they are drawn as they are when the picture is drawn. Main thread only.
std::shared_ptr<TKLayer> TKFrozenLayerTree(const TKLayer& layer);
