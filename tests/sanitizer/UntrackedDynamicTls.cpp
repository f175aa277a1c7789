// Preloaded with KeepLibrariesLoaded.cpp: sanitizer defaults for every
// sanitized process that runs Mesa's driver.
//
// LeakSanitizer's runtime in GCC 12 notes each dynamic thread-local block
// that __tls_get_addr hands out, and when a block starts 16 bytes into a page
// it takes the 16 bytes before it for a header of an old glibc and reads a
// start and size from them. Under AddressSanitizer those bytes are the heap
// chunk's own header, so the leak check at exit scans a made-up range and its
// tracer dies ("Tracer caught signal 11", "LeakSanitizer has encountered a
// fatal error"): one process in a few hundred, wherever Mesa's driver has
// taken a block of that size. Untracked, the blocks are still found, being
// heap memory that the thread's table of blocks points to.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
