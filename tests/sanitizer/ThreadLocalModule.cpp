// Loaded by DynamicTlsLeakCheck.cpp: a library opened at run time, so that
// its thread-local variable lives in a block glibc allocates on first use.
#include <cstdlib>

namespace {
thread_local void* held = nullptr;
}

// Keeps a new heap block reachable only through the thread-local variable,
// and gives the variable's address: the start of the thread-local block.
extern "C" void* keepInThreadLocal(std::size_t bytes)
{
    held = std::malloc(bytes);
    return &held;
}
