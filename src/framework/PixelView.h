#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/View.hpp>

// A view that shows a target's pixels one to one, at the size the target has
// now. SFML 2.5.1 keeps a window's default view at the size the window was
// made at, so that after a resize whatever is drawn through it is stretched
// over the window; the game draws its window's pixels through this instead.
// At the window's first size the two are the same view.
struct PixelView {
    static sf::View of(const sf::RenderTarget& target)
    {
        const sf::Vector2u size = target.getSize();
        return sf::View(sf::FloatRect(0, 0, static_cast<float>(size.x), static_cast<float>(size.y)));
    }

    // The pixels of `area` (the target's own) in that part of the target, one to one.
    static sf::View of(const sf::RenderTarget& target, const sf::IntRect& area)
    {
        sf::View view(sf::FloatRect(0, 0, static_cast<float>(area.width), static_cast<float>(area.height)));
        view.setViewport(viewport(target, area));
        return view;
    }

    // `area` as the part of the target a view's viewport names.
    static sf::FloatRect viewport(const sf::RenderTarget& target, const sf::IntRect& area)
    {
        const sf::Vector2u size = target.getSize();
        if (size.x == 0 || size.y == 0)
            return sf::FloatRect(0, 0, 1, 1);
        const float width = static_cast<float>(size.x);
        const float height = static_cast<float>(size.y);
        return sf::FloatRect(static_cast<float>(area.left) / width, static_cast<float>(area.top) / height,
            static_cast<float>(area.width) / width, static_cast<float>(area.height) / height);
    }
};
