#include "bench/support/timing.h"

#include <atomic>
#include <cstring>
#include <vector>

namespace quillmark::bench {

namespace {
std::atomic<std::size_t> sink{0};
} // namespace

// Out of line, so the value has to be computed.
void keep(std::size_t value) {
    sink.fetch_add(value, std::memory_order_relaxed);
}

void evictCaches() {
    static std::vector<char> buffer(std::size_t{64} << 20);
    std::memset(buffer.data(), static_cast<int>(sink.load() & 0x7F), buffer.size());
    keep(static_cast<std::size_t>(buffer[buffer.size() / 3]));
}

} // namespace quillmark::bench
