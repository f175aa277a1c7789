#pragma once

#include "editor/NewLevelForm.h"
#include "editor/OpenForm.h"
#include "editor/PropertiesForm.h"
#include "editor/SaveAsForm.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The level dialogs as widgets: the menu, New level, Open, Save As (and its
// question before it replaces a file), the level's properties, the
// question of what becomes of unsaved edits, and the panel of the
// recovery's offer. Each draws its form (the plain content and checks of
// src/editor) with ImGui and hands what the maker confirms to the game;
// it sees no window events.
class LevelDialogs {
public:
    // What the game does once the maker confirms.
    struct Answers {
        std::function<void(const NewLevelForm&)> makeLevel;
        std::function<void(const std::string& path)> open;
        std::function<void(const std::string& path)> saveAs;
        std::function<void(const PropertiesForm&)> setProperties;
        // The unsaved edits' question: save (true once saved). Leaving them
        // goes on to what asked: leaving the level keeps them for the recovery.
        std::function<bool()> save;
    };
    // A line of the menu: a command of the game's with its keys.
    struct MenuItem {
        std::string label;
        std::string keys;
        std::function<void()> run;
    };
    // A button of a panel.
    struct Choice {
        std::string label;
        std::function<void()> choose;
    };

    explicit LevelDialogs(Answers answers) : answers(std::move(answers)) {}

    // A dialog or the menu is open: the game stands still and its input is theirs.
    bool holdTheGame() const { return shown != Shown::Nothing; }
    // Anything to draw: a dialog, the menu or the offer's panel.
    bool drawAnything() const { return holdTheGame() || offer.has_value(); }
    // A dialog's first field is yet to take the keys: the frame that puts
    // them there takes no input, or what is typed at once would miss it.
    bool placingTheKeys() const { return holdTheGame() && focusFirstField; }
    // The offer's panel covers this window pixel (as last drawn): a click
    // there is the panel's, not the editor's.
    bool panelCovers(sf::Vector2i pixel) const;

    void showMenu(std::vector<MenuItem> items);
    void showNewLevel(NewLevelForm form);
    void showOpen(OpenForm form);
    void showSaveAs(SaveAsForm form);
    void showProperties(PropertiesForm form);
    // Asks what becomes of the unsaved edits of `levelName` before `then`.
    void askAboutUnsavedEdits(const std::string& levelName, std::function<void()> then);
    // A panel beside the game, which goes on running: a line and its buttons,
    // until one is chosen or the offer is withdrawn.
    void showOffer(std::string line, std::vector<Choice> choices);
    void withdrawOffer() { offer.reset(); }
    // Closes whatever dialog or menu is open.
    void close();

    // The widgets of one frame, inside DialogLayer::draw.
    void build();

private:
    enum class Shown { Nothing, Menu, NewLevel, Open, SaveAs, Replace, Properties, Unsaved };

    // A form's dialog shown, its first field taking the keys.
    template <typename Form>
    void showForm(std::optional<Form>& slot, Form form, Shown which);
    void buildMenu();
    void buildNewLevel();
    void buildOpen();
    void buildSaveAs();
    void buildReplace();
    void buildProperties();
    void buildUnsaved();
    void buildOffer();

    Answers answers;
    Shown shown = Shown::Nothing;
    std::vector<MenuItem> menu;
    std::optional<NewLevelForm> newLevel;
    std::optional<OpenForm> open;
    std::optional<SaveAsForm> saveAs;
    std::optional<PropertiesForm> properties;
    std::string unsavedName;
    std::function<void()> afterUnsaved;
    bool focusFirstField = false;
    struct Offer {
        std::string line;
        std::vector<Choice> choices;
    };
    std::optional<Offer> offer;
    sf::IntRect offerArea;
};
