/*
 * Runs Dear ImGui inside an SFML window and works out when it needs another frame. Events wait in
 * `input` until draw hands them to ImGui, runs the caller's build function and renders the result.
 * useFont has to succeed before draw does anything, as it fills ImGui's font atlas by hand from
 * the game's glyph picture. Each drawn frame leaves `settlingFrames` and `caretDue` behind, and
 * wantsFrame reads them to spare frames that would look the same. Methods that call into ImGui
 * make this layer's context current first.
 */
#include "game/DialogLayer.h"

#include "game/BitmapText.h"

#include <backends/imgui_impl_opengl2.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
// ImGui draws a popup, and sizes a window to its content, a frame after it
// first asks for it: after input, the picture settles within this many frames.
constexpr int framesToSettle = 3;
// The caret's blink as ImGui times it: shown for 0.8 of every 1.2 seconds,
// and steadily for 0.3 seconds after each key.
constexpr float blinkPeriod = 1.2f;
constexpr float blinkShown = 0.8f;

// A glyph's box in the font picture as texture coordinates.
ImVec4 uvOf(const sf::IntRect& rect, sf::Vector2u size)
{
    const float w = static_cast<float>(size.x);
    const float h = static_cast<float>(size.y);
    return ImVec4(static_cast<float>(rect.left) / w, static_cast<float>(rect.top) / h,
        static_cast<float>(rect.left + rect.width) / w, static_cast<float>(rect.top + rect.height) / h);
}

void styleWidgets()
{
    ImGuiStyle& style = ImGui::GetStyle();
    ImGui::StyleColorsDark(&style);
    // Square corners and no smoothing: the font's pixels stay whole, and so do the frames'.
    style.WindowRounding = 0;
    style.FrameRounding = 0;
    style.PopupRounding = 0;
    style.ScrollbarRounding = 0;
    style.GrabRounding = 0;
    style.AntiAliasedLines = false;
    style.AntiAliasedLinesUseTex = false;
    style.AntiAliasedFill = false;
    style.WindowPadding = ImVec2(10, 10);
    style.FramePadding = ImVec2(6, 4);
    style.ItemSpacing = ImVec2(10, 8);
}
}

DialogLayer::DialogLayer() : context(ImGui::CreateContext())
{
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    // Nothing of ImGui's own is written beside the game.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    // The atlas is filled by hand in useFont and holds no baked line pictures, so ImGui must not
    // look for them there.
    io.Fonts->Flags |= ImFontAtlasFlags_NoBakedLines;
    ImGuiInput::mapKeys(io);
    styleWidgets();
}

DialogLayer::~DialogLayer()
{
    // The renderer keeps its data in the current context, so it is shut down before that context
    // is destroyed, and only if draw ever started it.
    ImGui::SetCurrentContext(context);
    if (rendererReady)
        ImGui_ImplOpenGL2_Shutdown();
    ImGui::DestroyContext(context);
}

void DialogLayer::useFont(const sf::Image& font)
{
    ImGui::SetCurrentContext(context);
    // The glyphs, and below them a white corner that ImGui draws its filled shapes from.
    const sf::Vector2u fontSize = font.getSize();
    sf::Image picture;
    picture.create(fontSize.x, fontSize.y + 2, sf::Color::Transparent);
    picture.copy(font, 0, 0);
    for (unsigned x = 0; x < 2; ++x)
        for (unsigned y = 0; y < 2; ++y)
            picture.setPixel(x, fontSize.y + y, sf::Color::White);
    // A failed load returns before the atlas is touched; if no font was set before, draw keeps
    // turning back at its IsBuilt check.
    if (!glyphs.loadFromImage(picture))
        return;
    glyphs.setSmooth(false);
    // The padded picture's size, not the font's: all texture coordinates below are fractions of
    // this one.
    const sf::Vector2u size = glyphs.getSize();

    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    atlas.Clear();
    atlas.TexWidth = static_cast<int>(size.x);
    atlas.TexHeight = static_cast<int>(size.y);
    atlas.TexUvScale = ImVec2(1.0f / static_cast<float>(size.x), 1.0f / static_cast<float>(size.y));
    // The point where the four white pixels meet, so rounding either way still hits white. A font
    // of 96 by 48 gives a picture of 96 by 50 and the point (1/96, 49/50).
    atlas.TexUvWhitePixel = ImVec2(1.0f / static_cast<float>(size.x), (static_cast<float>(fontSize.y) + 1.0f) / static_cast<float>(size.y));
    atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(glyphs.getNativeHandle())));

    // The atlas owns its fonts and deletes them with ImGui's allocator, hence IM_NEW and no delete
    // here.
    ImFont* pixelFont = IM_NEW(ImFont);
    pixelFont->ContainerAtlas = &atlas;
    const float width = static_cast<float>(BitmapText::glyphWidth * fontScale);
    const float height = static_cast<float>(BitmapText::glyphHeight * fontScale);
    pixelFont->FontSize = height;
    pixelFont->Ascent = height;
    pixelFont->Descent = 0;
    for (char c = BitmapText::firstGlyph; c <= BitmapText::lastGlyph; ++c) {
        const ImVec4 uv = uvOf(BitmapText::glyphRect(c), size);
        pixelFont->AddGlyph(nullptr, static_cast<ImWchar>(c), 0, 0, width, height, uv.x, uv.y, uv.z, uv.w, width);
    }
    // Set before BuildLookupTable, which looks up the glyph to show for characters the font lacks.
    pixelFont->FallbackChar = '?';
    pixelFont->EllipsisChar = static_cast<ImWchar>(-1);
    pixelFont->BuildLookupTable();
    atlas.Fonts.push_back(pixelFont);
    atlas.TexReady = true;
}

void DialogLayer::handleEvent(const sf::Event& event)
{
    input.feed(event);
}

bool DialogLayer::wantsFrame() const
{
    // `caretDue` starts at 0, so the first call asks for a frame at once.
    return input.pending() || settlingFrames > 0 || sinceFrame.getElapsedTime().asSeconds() >= caretDue;
}

void DialogLayer::hide()
{
    input.clear();
    letGo();
}

std::deque<sf::Event> DialogLayer::giveBack()
{
    letGo();
    return input.takeWaiting();
}

void DialogLayer::letGo()
{
    ImGui::SetCurrentContext(context);
    ImGuiInput::release(ImGui::GetIO());
    settlingFrames = 0;
}

void DialogLayer::draw(sf::RenderWindow& window, const std::function<void()>& build, bool takeInput)
{
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    if (!io.Fonts->IsBuilt())
        return;
    // Read before applyTo, which may empty the queue; the settling count below depends on it.
    const bool hadInput = input.pending();
    const sf::Vector2u size = window.getSize();
    io.DisplaySize = ImVec2(static_cast<float>(size.x), static_cast<float>(size.y));
    // The restart also sets the zero that `caretDue` is measured from. ImGui asserts that time
    // moves on between frames, hence the floor of one millisecond.
    io.DeltaTime = std::max(sinceFrame.restart().asSeconds(), 0.001f);
    if (takeInput)
        input.applyTo(io);

    ImGui::NewFrame();
    build();
    ImGui::Render();

    if (!window.setActive(true))
        return;
    // Starting the renderer needs an active GL context, so it waits for the first frame drawn.
    if (!rendererReady)
        rendererReady = ImGui_ImplOpenGL2_Init();
    window.pushGLStates();
    ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
    window.popGLStates();
    // ImGui's renderer changes GL state without SFML knowing; the reset makes SFML set its own
    // again rather than rely on what it remembers.
    window.resetGLStates();

    // After a frame with input the count is 3, and quiet frames take it to 2, 1 and 0, so
    // wantsFrame asks for three more.
    settlingFrames = hadInput ? framesToSettle : std::max(0, settlingFrames - 1);
    caretDue = caretChange();
}

float DialogLayer::caretChange() const
{
    const ImGuiContext& g = *context;
    if (g.ActiveId == 0 || g.InputTextState.ID != g.ActiveId || !g.IO.ConfigInputTextCursorBlink)
        return noChange;
    const float anim = g.InputTextState.CursorAnim;
    // A negative value is the steady time left after a key: at -0.3 the caret goes off in 0.3 +
    // 0.8 = 1.1 seconds.
    if (anim < 0)
        return -anim + blinkShown;
    const float phase = std::fmod(anim, blinkPeriod);
    // At 1.5 the phase is 0.3 and the caret goes off in 0.5 seconds; at 1.0 it is already off and
    // comes back in 0.2.
    return phase <= blinkShown ? blinkShown - phase : blinkPeriod - phase;
}
