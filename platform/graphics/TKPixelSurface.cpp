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
        do {
            ++lastIdentifier;
        } while (lastIdentifier == 0 || surfaces.contains(lastIdentifier));
        return lastIdentifier;
    }
};

} // namespace

TKPixelSurface::TKPixelSurface(std::uint32_t identifier, int width, int height)
    : _identifier(identifier), _pixels(width, height) {}

std::shared_ptr<TKPixelSurface> TKPixelSurface::surfaceWithPixelSize(int width, int height) {
    if (!TKPixelBuffer::isValidPixelSize(width, height)) {
        surfaceLog().error("Refusing a pixel surface of %d x %d pixels", width, height);
        return nullptr;
    }
    SurfaceRegistry& registry = SurfaceRegistry::shared();
    std::lock_guard lock(registry.mutex);
    std::shared_ptr<TKPixelSurface> surface(new TKPixelSurface(registry.nextIdentifier(), width, height));
    registry.surfaces.emplace(surface->_identifier, surface);
    return surface;
}

std::shared_ptr<TKPixelSurface> TKPixelSurface::surfaceWithIdentifier(std::uint32_t identifier) {
    SurfaceRegistry& registry = SurfaceRegistry::shared();
    std::lock_guard lock(registry.mutex);
    auto found = registry.surfaces.find(identifier);
    return found == registry.surfaces.end() ? nullptr : found->second.lock();
}

TKPixelSurface::~TKPixelSurface() {
    SurfaceRegistry& registry = SurfaceRegistry::shared();
    std::lock_guard lock(registry.mutex);
    registry.surfaces.erase(_identifier);
}

std::string TKPixelSurface::description() const {
    return fmt::format("<TKPixelSurface: {}> id {} {{{}, {}}}", static_cast<const void*>(this), _identifier,
                       width(), height());
}
