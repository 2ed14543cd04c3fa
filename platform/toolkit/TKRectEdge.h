#pragma once

// The edges of a rectangle, as a mask.
using TKRectEdge = unsigned long;
constexpr TKRectEdge TKRectEdgeNone = 0;
constexpr TKRectEdge TKRectEdgeTop = 1 << 0;
constexpr TKRectEdge TKRectEdgeLeft = 1 << 1;
constexpr TKRectEdge TKRectEdgeBottom = 1 << 2;
constexpr TKRectEdge TKRectEdgeRight = 1 << 3;
constexpr TKRectEdge TKRectEdgeAll = TKRectEdgeTop | TKRectEdgeLeft | TKRectEdgeBottom | TKRectEdgeRight;
