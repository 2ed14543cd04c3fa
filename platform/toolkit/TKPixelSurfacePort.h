#pragma once

#include <cstdint>
#include <memory>

class TKPixelSurface;

// A pixel surface handed to another process travels as a send right that
// names it. The right keeps the surface alive until it is released; looking
// it up gives the surface, or nullptr for a right that names none (a dead or
// released one, or one made for something else). Safe from any thread.
std::uint32_t TKPixelSurfaceCreateSendRight(const std::shared_ptr<TKPixelSurface>& surface);
std::shared_ptr<TKPixelSurface> TKPixelSurfaceLookupFromSendRight(std::uint32_t right);
