// Linked into the programs that must run without an X display: the unit tests and the fuzzers.
//
// Every SFML object that may one day need OpenGL (sf::RenderWindow,
// sf::Texture, ...) derives from sf::GlResource, whose constructor opens the
// X display to make SFML's shared context and aborts the process when there is
// none. These definitions take the place of SFML's own in this program (the
// dynamic linker prefers the executable's), so a game, a window that is never
// opened and an empty texture can be built without a display. Anything that
// really touches OpenGL takes a context lock first; that stops the test with a
// message saying where such a test belongs instead of crashing on a null context.

#include <SFML/Window/GlResource.hpp>

#include <cstdio>
#include <cstdlib>

namespace sf {

GlResource::GlResource()
{
}

GlResource::~GlResource()
{
}

GlResource::TransientContextLock::TransientContextLock()
{
    std::fputs("This test uses OpenGL, which needs an X display: put it in a *DisplayTest.cpp file.\n", stderr);
    std::abort();
}

GlResource::TransientContextLock::~TransientContextLock()
{
}

}
