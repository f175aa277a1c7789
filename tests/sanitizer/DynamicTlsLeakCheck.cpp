// Run sanitized with the library preloaded into the display tests: puts a
// dynamic thread-local block 16 bytes into a page, where LeakSanitizer's
// runtime would misread it (see UntrackedDynamicTls.cpp), keeps a heap block
// reachable only through it, and exits, so that the leak check at exit meets
// both. It must neither crash nor report the block as leaked.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace {

constexpr std::uintptr_t pageSize = 4096;
constexpr std::uintptr_t misreadOffset = 16;

// Blocks taken to move the allocator on; still reachable, so no leak.
void* taken[100000];

// glibc takes the thread-local block from malloc on first use, and
// AddressSanitizer hands out blocks of the same size one after another, 32
// bytes apart: take them until the next one is the misread kind.
bool placeNextSmallBlockAtTheMisreadOffset()
{
    for (void*& block : taken) {
        block = std::malloc(16);
        if ((reinterpret_cast<std::uintptr_t>(block) + 32) % pageSize == misreadOffset)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s THREAD_LOCAL_MODULE\n", argv[0]);
        return 2;
    }
    void* module = dlopen(argv[1], RTLD_NOW);
    if (!module) {
        std::fprintf(stderr, "cannot open %s: %s\n", argv[1], dlerror());
        return 2;
    }
    using Keep = void* (*)(std::size_t);
    const auto keepInThreadLocal = reinterpret_cast<Keep>(dlsym(module, "keepInThreadLocal"));
    if (!keepInThreadLocal) {
        std::fprintf(stderr, "no keepInThreadLocal in %s\n", argv[1]);
        return 2;
    }
    if (!placeNextSmallBlockAtTheMisreadOffset()) {
        std::fprintf(stderr, "could not steer the allocator\n");
        return 1;
    }
    const auto offset = reinterpret_cast<std::uintptr_t>(keepInThreadLocal(100)) % pageSize;
    // Unbuffered, so that it shows even when the leak check ends the process.
    std::fprintf(stderr, "the thread-local block starts %zu bytes into a page\n", static_cast<std::size_t>(offset));
    return offset == misreadOffset ? 0 : 1;
}
