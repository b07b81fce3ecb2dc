// Large canvases are drawn, snapshotted and dropped many times a second (a picture page redraws
// its whole picture on each change). Fresh multi-megabyte allocations come straight from the
// kernel, so every first touch of a page faults and every free unmaps them again; keeping the
// freed pixel buffers of the large sizes for the next surface of the same size avoids both.
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/graphics/graphics_internal.h"

namespace pf::gfx {

namespace {

// Smaller buffers come from the allocator's own free lists without faults.
constexpr size_t kPooledMin = size_t{256} << 10;
// The header in front of the pixels keeps the buffer's size and the pixels 16-byte aligned.
constexpr size_t kHeader = 16;

struct Pool {
    std::mutex mutex;
    std::vector<unsigned char*> idle;  // oldest first
    size_t idleBytes = 0;
    size_t limit = size_t{48} << 20;
};

// Never destroyed: surfaces held by other statics may be freed during exit, after any
// function-local static made later than them would be gone.
Pool& pool() {
    static Pool* p = new Pool;
    return *p;
}

size_t& sizeOf(unsigned char* raw) {
    return *reinterpret_cast<size_t*>(raw);
}

void dropOldest(Pool& p, size_t room) {
    while (!p.idle.empty() && p.idleBytes + room > p.limit) {
        unsigned char* raw = p.idle.front();
        p.idle.erase(p.idle.begin());
        p.idleBytes -= sizeOf(raw);
        std::free(raw);
    }
}

void giveBack(void* data) {
    auto* raw = static_cast<unsigned char*>(data);
    Pool& p = pool();
    const size_t bytes = sizeOf(raw);
    std::lock_guard lock(p.mutex);
    if (bytes > p.limit) {
        std::free(raw);
        return;
    }
    dropOldest(p, bytes);
    p.idle.push_back(raw);
    p.idleBytes += bytes;
}

unsigned char* takeIdle(size_t bytes) {
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    for (size_t i = p.idle.size(); i-- > 0;) {
        unsigned char* raw = p.idle[i];
        if (sizeOf(raw) != bytes) continue;
        p.idle.erase(p.idle.begin() + static_cast<std::ptrdiff_t>(i));
        p.idleBytes -= bytes;
        return raw;
    }
    return nullptr;
}

const cairo_user_data_key_t kPooledKey{};

}  // namespace

cairo_surface_t* newImageSurface(cairo_format_t format, int width, int height, bool clear) {
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide)
        return nullptr;
    const int stride = cairo_format_stride_for_width(format, width);
    if (stride <= 0) return nullptr;
    const size_t bytes = static_cast<size_t>(stride) * static_cast<size_t>(height);
    if (bytes < kPooledMin) {
        cairo_surface_t* s = cairo_image_surface_create(format, width, height);
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            return nullptr;
        }
        return s;
    }
    unsigned char* raw = takeIdle(bytes);
    if (raw) {
        if (clear) std::memset(raw + kHeader, 0, bytes);
    } else {
        // calloc hands back untouched pages already zeroed: no clearing pass of its own.
        raw = static_cast<unsigned char*>(clear ? std::calloc(1, kHeader + bytes)
                                                : std::malloc(kHeader + bytes));
        if (!raw) return nullptr;
        sizeOf(raw) = bytes;
    }
    cairo_surface_t* s =
        cairo_image_surface_create_for_data(raw + kHeader, format, width, height, stride);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(s, &kPooledKey, raw, giveBack) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        giveBack(raw);
        return nullptr;
    }
    return s;
}

size_t pooledPixelBytes() {
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    return p.idleBytes;
}

}  // namespace pf::gfx
