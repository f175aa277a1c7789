#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <functional>

// Draws off-screen onto black and reads the pixels back. Needs a GL context,
// so only *DisplayTest.cpp files use it.
inline sf::Image renderToImage(const std::function<void(sf::RenderTarget*)>& draw, unsigned width = 120,
    unsigned height = 100)
{
    sf::RenderTexture canvas;
    if (!canvas.create(width, height))
        return sf::Image();
    canvas.clear(sf::Color::Black);
    draw(&canvas);
    canvas.display();
    return canvas.getTexture().copyToImage();
}

// A picture whose left half is red and right half blue, to tell mirroring and turning apart.
inline sf::Image halvesImage(unsigned size)
{
    sf::Image image;
    image.create(size, size, sf::Color::Blue);
    for (unsigned y = 0; y < size; ++y)
        for (unsigned x = 0; x < size / 2; ++x)
            image.setPixel(x, y, sf::Color::Red);
    return image;
}
