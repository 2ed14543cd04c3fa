#pragma once

#include "foundation/Object.h"
#include "graphics/TKPixelBuffer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// The pixel formats of a surface: four bytes, blue, green, red, alpha, alpha
// premultiplied (the value spells "BGRA").
enum class TKPixelFormat : std::uint32_t { BGRA8Premultiplied = 0x42475241 };

// A block of pixels that snapshots, scenes and the renderer share by its
// identifier. Any holder may look a surface up by identifier while someone
// keeps it alive; the last holder to let go frees it and retires the
// identifier. The bytes are read and written directly (a context draws into
// them through TKGraphicsContext::contextWithPixelSurfaceScale); holders that
// share one across threads agree on their own lock.
class TKPixelSurface final : public Object {
public:
    // A transparent surface, or nullptr (logged) when the size is not one a
    // TKPixelBuffer can have.
    static std::shared_ptr<TKPixelSurface> surfaceWithPixelSize(int width, int height);
    // The same, its bytes left as they come, for a maker that paints every
    // pixel before anyone reads one.
    static std::shared_ptr<TKPixelSurface> unpaintedSurfaceWithPixelSize(int width, int height);
    // The same, in the bytes of `spare` (as they are) when it has this size
    // and no one else holds it or can look it up: a surface with an identifier
    // of its own, so nothing that knew the spare takes the new one for it; the
    // spare goes. Else a new surface, and the spare is left to its holders.
    static std::shared_ptr<TKPixelSurface> unpaintedSurfaceWithPixelSizeReusing(int width, int height,
                                                                               std::shared_ptr<TKPixelSurface> spare);
    // The live surface with this identifier, or nullptr.
    static std::shared_ptr<TKPixelSurface> surfaceWithIdentifier(std::uint32_t identifier);

    ~TKPixelSurface() override;

    // Unique among the surfaces alive; never 0.
    std::uint32_t identifier() const { return _identifier; }
    int width() const { return _pixels.width(); }
    int height() const { return _pixels.height(); }
    std::size_t bytesPerRow() const { return _pixels.bytesPerRow(); }
    TKPixelFormat pixelFormat() const { return TKPixelFormat::BGRA8Premultiplied; }
    std::size_t allocationSize() const { return _pixels.byteCount(); }
    std::uint8_t* baseAddress() { return _pixels.data(); }
    const std::uint8_t* baseAddress() const { return _pixels.data(); }
    TKPixelBuffer& pixelBuffer() { return _pixels; }
    const TKPixelBuffer& pixelBuffer() const { return _pixels; }

    // "<TKPixelSurface: 0x...> id 3 {750, 1334}".
    std::string description() const override;

private:
    TKPixelSurface(std::uint32_t identifier, TKPixelBuffer pixels);
    static std::shared_ptr<TKPixelSurface> surfaceWithPixels(int width, int height, bool cleared);

    const std::uint32_t _identifier;
    TKPixelBuffer _pixels;
};
