// Preloaded into the sanitized runs of the display and end-to-end tests and
// the soak, with UntrackedDynamicTls.cpp.
//
// At exit Mesa unloads its OpenGL driver before LeakSanitizer looks, and
// memory that only the driver's data pointed to then reads as leaked, from
// a module that has no name any more. Keeping every library loaded lets
// LeakSanitizer see those pointers: nothing needs suppressing, and a leak of
// our own is still reported.
extern "C" int dlclose(void*)
{
    return 0;
}
