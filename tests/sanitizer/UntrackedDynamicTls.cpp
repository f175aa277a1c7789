// Preloaded with KeepLibrariesLoaded.cpp: a default for every sanitized
// process that runs Mesa's driver.
//
// GCC 12's sanitizer runtime notes each dynamic thread-local block that
// __tls_get_addr hands out, and when a block starts 16 bytes into a page it
// takes the 16 bytes before it for a header of an old glibc, with the block's
// start and size. Under AddressSanitizer those bytes are the heap chunk's own
// header, so the leak check at exit scans a made-up range and its tracer dies
// ("Tracer caught signal 11", "LeakSanitizer has encountered a fatal error").
// The block of LLVM, which the driver loads, is small enough to land there
// now and then: about one test process in 160. Untracked, the blocks are still scanned, as
// the heap memory they are.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
