/*
 * Makes pixel surfaces and keeps a process-wide registry through which they can be found by
 * number. Each factory takes an identifier and registers the surface in one hold of the registry's
 * mutex, and the destructor takes the same mutex to remove the entry. A surface can also take over
 * the pixel memory of a spare that nobody else holds.
 */
#include "graphics/TKPixelSurface.h"

#include "foundation/Logger.h"

#include <fmt/format.h>
#include <mutex>
#include <unordered_map>

namespace {

Logger& surfaceLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.graphics", "PixelSurface");
    return logger;
}

// The live surfaces by identifier. Entries are weak, so the registry never
// keeps a surface alive; a surface removes its own entry when it goes.
struct SurfaceRegistry {
    std::mutex mutex;
    std::unordered_map<std::uint32_t, std::weak_ptr<TKPixelSurface>> surfaces;
    std::uint32_t lastIdentifier = 0;

    static SurfaceRegistry& shared() {
        static SurfaceRegistry registry;
        return registry;
    }

    // The next identifier not in use, skipping 0 when the count wraps.
    std::uint32_t nextIdentifier() {
        // The caller must hold `mutex`. From 4294967295 the count wraps to 0, which is skipped,
        // and goes on to 1 if that is free.
        do {
            ++lastIdentifier;
        } while (lastIdentifier == 0 || surfaces.contains(lastIdentifier));
        return lastIdentifier;
    }
};

} // namespace

TKPixelSurface::TKPixelSurface(std::uint32_t identifier, TKPixelBuffer pixels)
    : _identifier(identifier), _pixels(std::move(pixels)) {}

std::shared_ptr<TKPixelSurface> TKPixelSurface::surfaceWithPixels(int width, int height, bool cleared) {
    if (!TKPixelBuffer::isValidPixelSize(width, height)) {
        surfaceLog().error("Refusing a pixel surface of %d x %d pixels", width, height);
        return nullptr;
    }
    // The pixels are allocated, and cleared if asked, before the lock is taken, so a large surface
    // doesn't hold up other threads' lookups.
    TKPixelBuffer pixels = cleared ? TKPixelBuffer(width, height)
                                   : TKPixelBuffer(width, height, TKPixelBuffer::Unpainted{});
    SurfaceRegistry& registry = SurfaceRegistry::shared();
    // Held from choosing the identifier until it is registered, so two threads can't pick the same
    // one.
    std::lock_guard lock(registry.mutex);
    std::shared_ptr<TKPixelSurface> surface(new TKPixelSurface(registry.nextIdentifier(), std::move(pixels)));
    registry.surfaces.emplace(surface->_identifier, surface);
    return surface;
}

std::shared_ptr<TKPixelSurface> TKPixelSurface::surfaceWithPixelSize(int width, int height) {
    return surfaceWithPixels(width, height, true);
}

std::shared_ptr<TKPixelSurface> TKPixelSurface::unpaintedSurfaceWithPixelSize(int width, int height) {
    return surfaceWithPixels(width, height, false);
}

// The caller has to move its reference in for the memory to be reused. If it keeps one, the count
// is at least 2 and a new surface is made instead.
std::shared_ptr<TKPixelSurface>
TKPixelSurface::unpaintedSurfaceWithPixelSizeReusing(int width, int height, std::shared_ptr<TKPixelSurface> spare) {
    if (!spare || spare->width() != width || spare->height() != height) {
        return unpaintedSurfaceWithPixelSize(width, height);
    }
    std::shared_ptr<TKPixelSurface> surface;
    {
        SurfaceRegistry& registry = SurfaceRegistry::shared();
        // Under the registry's lock no one looks the spare up meanwhile.
        std::lock_guard lock(registry.mutex);
        // The registry's weak entry doesn't count, so 1 means that `spare` is the only owner.
        if (spare.use_count() == 1) {
            // The pixels move to a surface with a new identifier, so the spare's old one never
            // leads to the new contents. The bytes still show the old picture until they are
            // painted.
            surface.reset(new TKPixelSurface(registry.nextIdentifier(), std::move(spare->_pixels)));
            registry.surfaces.emplace(surface->_identifier, surface);
        }
    }
    // The spare, now without bytes, retires its identifier outside the lock.
    spare = nullptr;
    // Without a surface here the spare had other owners, and it keeps its pixels.
    return surface ? surface : unpaintedSurfaceWithPixelSize(width, height);
}

std::shared_ptr<TKPixelSurface> TKPixelSurface::surfaceWithIdentifier(std::uint32_t identifier) {
    SurfaceRegistry& registry = SurfaceRegistry::shared();
    std::lock_guard lock(registry.mutex);
    auto found = registry.surfaces.find(identifier);
    // lock() gives nullptr for a surface whose last owner has gone but whose destructor has not
    // yet removed the entry.
    return found == registry.surfaces.end() ? nullptr : found->second.lock();
}

// Takes the registry's mutex, which is not recursive, so the last reference to a surface must not
// be dropped while that mutex is held. The identifier becomes free for reuse only after this.
TKPixelSurface::~TKPixelSurface() {
    SurfaceRegistry& registry = SurfaceRegistry::shared();
    std::lock_guard lock(registry.mutex);
    registry.surfaces.erase(_identifier);
}

std::string TKPixelSurface::description() const {
    return fmt::format("<TKPixelSurface: {}> id {} {{{}, {}}}", static_cast<const void*>(this), _identifier,
                       width(), height());
}
