/*
 * Draws the editor's dialogs, one at most in a frame, and the recovery's panel beside the running
 * game. A show function stores its form or items in a member and sets `shown`; build() then draws
 * the widgets for that state in each frame until something sets `shown` again. The small helpers
 * at the top share the window's frame, the refusal line, the buttons and the fields. A confirmed
 * dialog is closed first and its answer called after, so that the answer may open the next dialog.
 * Closing leaves the form in its slot, which the answer still reads.
 */
#include "game/LevelDialogs.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <utility>

namespace {
const ImVec4 refusalColor(1.0f, 0.78f, 0.35f, 1.0f);
constexpr float fieldWidth = 300;
// The window fits itself to its content, and ImGui keeps no place for it in its settings file.
constexpr ImGuiWindowFlags dialogFlags = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_AlwaysAutoResize
    | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove;

enum class Button { None, Confirm, Cancel };

// A dialog in the middle of the window, above the game standing still.
void beginDialog(const char* title)
{
    // The pivot of one half puts the window's middle, not its corner, at the display's middle, and
    // does so again each frame as the content or the display changes size. The largest size leaves
    // 8 pixels on either side: a display of 800 by 600 allows 784 by 584.
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(display.x / 2, display.y / 2), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(display.x - 16, display.y - 16));
    // Opaque: the level behind shows nothing through the words.
    ImGui::SetNextWindowBgAlpha(1.0f);
    // The caller must end what begins here: confirmed() does it for the forms, the two questions
    // do it themselves.
    ImGui::Begin(title, nullptr, dialogFlags);
}

bool keyPressed(ImGuiKey key)
{
    // The false turns key repeat off, so a key held down counts only in the frame it went down.
    // Dialogs follow one another on the same keys: with repeat, an Enter held after Save As could
    // go on to answer the question about replacing the file.
    return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), false);
}

// Why the dialog cannot go on, in a line of its own; nothing when it can.
void showRefusal(const std::optional<std::string>& refusal)
{
    if (!refusal)
        return;
    // The window grows with its content, so a long refusal needs a place to wrap.
    ImGui::PushTextWrapPos(ImGui::GetIO().DisplaySize.x - 48);
    // Passed through "%s", since a percent sign in a path or name would otherwise be read as a
    // format.
    ImGui::TextColored(refusalColor, "%s", refusal->c_str());
    ImGui::PopTextWrapPos();
}

// The dialog's buttons: `confirm` (taken by Enter too, unless refused) and
// Cancel (and Escape).
Button buttons(const char* confirm, bool refused)
{
    Button pressed = Button::None;
    // Disabling stops the button's click but not the test of the key, so Enter checks `refused`
    // itself.
    ImGui::BeginDisabled(refused);
    if (ImGui::Button(confirm) || (!refused && keyPressed(ImGuiKey_Enter)))
        pressed = Button::Confirm;
    ImGui::EndDisabled();
    ImGui::SameLine();
    // Looked at last, so Cancel wins if both come in one frame.
    if (ImGui::Button("Cancel") || keyPressed(ImGuiKey_Escape))
        pressed = Button::Cancel;
    return pressed;
}

// The foot of a form's dialog, and its end: why it cannot go on, its
// buttons; Cancel closes it. Whether the maker confirmed it.
bool confirmed(LevelDialogs& dialogs, const char* confirm, const std::optional<std::string>& refusal)
{
    // The callers work out the refusal after drawing their fields, so it judges what was typed in
    // this very frame.
    showRefusal(refusal);
    const Button pressed = buttons(confirm, refusal.has_value());
    ImGui::End();
    if (pressed == Button::Cancel)
        dialogs.close();
    return pressed == Button::Confirm;
}

// A choice among names, as a drop-down list; true when it changed.
template <typename Items, typename Label>
bool chooseAmong(const char* label, const Items& items, std::size_t& chosen, Label labelOf)
{
    bool changed = false;
    // An index past the end, as with an empty list, is shown as "(none)" and picks out no entry.
    const std::string preview = chosen < items.size() ? labelOf(items[chosen]) : std::string("(none)");
    ImGui::SetNextItemWidth(fieldWidth);
    if (ImGui::BeginCombo(label, preview.c_str())) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (ImGui::Selectable(labelOf(items[i]).c_str(), i == chosen)) {
                // Compared before `chosen` is overwritten; picking the entry already chosen is no
                // change.
                changed = i != chosen;
                chosen = i;
            }
        }
        ImGui::EndCombo();
    }
    return changed;
}

// ImGui lets go of a one-line field at Enter; the field takes the keys
// back at once, so that after a refused Enter the maker types on in it.
bool textField(const char* label, std::string& text, ImGuiInputTextFlags flags = 0)
{
    ImGui::SetNextItemWidth(fieldWidth);
    const bool changed = ImGui::InputText(label, &text, flags);
    // A click elsewhere also deactivates the field and must be let go, hence the test for Enter.
    // The -1 names the widget just drawn.
    if (ImGui::IsItemDeactivated() && keyPressed(ImGuiKey_Enter))
        ImGui::SetKeyboardFocusHere(-1);
    return changed;
}
}

bool LevelDialogs::panelCovers(sf::Vector2i pixel) const
{
    // The area outlives the offer it was measured for, and the panel is not drawn while a dialog
    // is open, so both are tested before the pixel.
    return offer && !holdTheGame() && offerArea.contains(pixel);
}

void LevelDialogs::showMenu(std::vector<MenuItem> items)
{
    menu = std::move(items);
    shown = Shown::Menu;
}

template <typename Form>
void LevelDialogs::showForm(std::optional<Form>& slot, Form form, Shown which)
{
    // `which` must be the state whose build function reads this slot: those functions use the form
    // without testing that it is there.
    slot = std::move(form);
    shown = which;
    focusFirstField = true;
}

void LevelDialogs::showNewLevel(NewLevelForm form)
{
    showForm(newLevel, std::move(form), Shown::NewLevel);
}

void LevelDialogs::showOpen(OpenForm form)
{
    showForm(open, std::move(form), Shown::Open);
}

void LevelDialogs::showSaveAs(SaveAsForm form)
{
    showForm(saveAs, std::move(form), Shown::SaveAs);
}

void LevelDialogs::showProperties(PropertiesForm form)
{
    showForm(properties, std::move(form), Shown::Properties);
}

void LevelDialogs::askAboutUnsavedEdits(const std::string& levelName, std::function<void()> then)
{
    // `then` must be callable. It waits here until the edits are saved or left; after a Cancel it
    // is not run, and the next question overwrites it.
    unsavedName = levelName;
    afterUnsaved = std::move(then);
    shown = Shown::Unsaved;
}

void LevelDialogs::showOffer(std::string line, std::vector<Choice> choices)
{
    // Takes the place of an earlier offer and leaves `shown` alone: with a dialog open, the panel
    // waits until that is gone.
    offer = Offer{std::move(line), std::move(choices)};
}

void LevelDialogs::close()
{
    shown = Shown::Nothing;
}

void LevelDialogs::build()
{
    switch (shown) {
    case Shown::Nothing: break;
    case Shown::Menu: buildMenu(); break;
    case Shown::NewLevel: buildNewLevel(); break;
    case Shown::Open: buildOpen(); break;
    case Shown::SaveAs: buildSaveAs(); break;
    case Shown::Replace: buildReplace(); break;
    case Shown::Properties: buildProperties(); break;
    case Shown::Unsaved: buildUnsaved(); break;
    }
    // Asked after the switch, because a dialog may have closed or opened another in it; the panel
    // can thus return in the frame that closes a dialog.
    if (offer && !holdTheGame())
        buildOffer();
}

void LevelDialogs::buildMenu()
{
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_Always);
    ImGui::Begin("Quillhop (F10)", nullptr, dialogFlags);
    // Points into `menu`, which close() leaves as it is, so the item can still be run afterwards.
    const MenuItem* chosen = nullptr;
    for (const MenuItem& item : menu)
        if (ImGui::MenuItem(item.label.c_str(), item.keys.c_str()))
            chosen = &item;
    const bool escape = keyPressed(ImGuiKey_Escape);
    ImGui::End();
    if (chosen || escape)
        close();
    // Run after the menu went: the command may open a dialog of its own.
    if (chosen)
        chosen->run();
}

void LevelDialogs::buildNewLevel()
{
    NewLevelForm& form = *newLevel;
    beginDialog("New level");
    // The flag is read and cleared in one go. Asking for the focus in each frame would keep the
    // maker from moving to another field.
    if (std::exchange(focusFirstField, false))
        ImGui::SetKeyboardFocusHere();
    // A field taken whole: typing replaces the number in it.
    textField("width (cells)", form.width, ImGuiInputTextFlags_CharsDecimal | ImGuiInputTextFlags_AutoSelectAll);
    // The filter lets signs and decimal points through too, so the text need not be a whole
    // number.
    textField("height (cells)", form.height, ImGuiInputTextFlags_CharsDecimal | ImGuiInputTextFlags_AutoSelectAll);
    // The list writes to a copy, and the form hears of a new folder through chooseFolder(), only
    // when it changed.
    std::size_t folder = form.folder();
    if (chooseAmong("folder", form.folders(), folder, [](const LevelPlaces::Place& place) { return place.name; }))
        form.chooseFolder(folder);
    chooseAmong("tileset", form.tilesets(), form.tileset, [](const LevelPlaces::File& file) { return file.label; });
    textField("name", form.name);
    if (!confirmed(*this, "Make", form.refusal()))
        return;
    close();
    answers.makeLevel(form);
}

void LevelDialogs::buildOpen()
{
    OpenForm& form = *open;
    beginDialog("Open a level");
    bool openNow = false;
    const ImVec2 listSize(fieldWidth + 160, 8 * ImGui::GetTextLineHeightWithSpacing());
    if (ImGui::BeginListBox("##levels", listSize)) {
        for (std::size_t i = 0; i < form.levels().size(); ++i) {
            const bool selected = form.chosen == i;
            if (ImGui::Selectable(form.levels()[i].label.c_str(), selected, ImGuiSelectableFlags_AllowDoubleClick)) {
                form.chosen = i;
                // A path typed earlier would otherwise stand beside the newly chosen level.
                form.typed.clear();
                // The first click of a double click chooses the level and the second opens it.
                openNow = ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
            }
        }
        ImGui::EndListBox();
    }
    if (std::exchange(focusFirstField, false))
        ImGui::SetKeyboardFocusHere();
    textField("or a path", form.typed);
    const std::optional<std::string> refusal = form.refusal();
    // confirmed() comes first because it also draws the buttons and ends the window. A double
    // click opens without the button but obeys the same refusal: with `openNow` true and a refusal
    // set, this returns.
    if (!confirmed(*this, "Open", refusal) && !(openNow && !refusal))
        return;
    close();
    answers.open(form.path());
}

void LevelDialogs::buildSaveAs()
{
    SaveAsForm& form = *saveAs;
    beginDialog("Save the level as");
    chooseAmong("folder", form.folders(), form.folder, [](const LevelPlaces::Place& place) { return place.name; });
    if (std::exchange(focusFirstField, false))
        ImGui::SetKeyboardFocusHere();
    textField("name", form.name);
    if (!confirmed(*this, "Save", form.refusal()))
        return;
    if (form.replaces()) {
        // The form stays in `saveAs`, where the question and its answer read it from the next
        // frame on.
        shown = Shown::Replace;
        return;
    }
    close();
    answers.saveAs(form.path());
}

void LevelDialogs::buildReplace()
{
    beginDialog("Replace the file?");
    ImGui::TextUnformatted(saveAs->replaceQuestion().c_str());
    const Button pressed = buttons("Replace", false);
    ImGui::End();
    // Back to the form as it was left, with its name and folder.
    if (pressed == Button::Cancel)
        shown = Shown::SaveAs;
    if (pressed != Button::Confirm)
        return;
    close();
    answers.saveAs(saveAs->path());
}

void LevelDialogs::buildProperties()
{
    PropertiesForm& form = *properties;
    beginDialog("Level properties");
    if (std::exchange(focusFirstField, false))
        ImGui::SetKeyboardFocusHere();
    textField("info line", form.info);
    chooseAmong("tileset", form.tilesets(), form.tileset, [](const LevelPlaces::File& file) { return file.label; });
    if (!confirmed(*this, "Apply", form.refusal()))
        return;
    close();
    answers.setProperties(form);
}

void LevelDialogs::buildUnsaved()
{
    beginDialog("Unsaved edits");
    ImGui::Text("%s has unsaved edits.", unsavedName.c_str());
    ImGui::TextUnformatted("Leave them, and --recover opens them again.");
    bool save = ImGui::Button("Save");
    ImGui::SameLine();
    const bool leave = ImGui::Button("Leave them");
    ImGui::SameLine();
    const bool cancel = ImGui::Button("Cancel") || keyPressed(ImGuiKey_Escape);
    // Enter stands for Save; Cancel is still looked at before either.
    save = save || keyPressed(ImGuiKey_Enter);
    ImGui::End();
    if (cancel) {
        close();
        return;
    }
    if (!save && !leave)
        return;
    // A save that fails keeps the question: its line says why.
    if (save && !answers.save())
        return;
    close();
    // Moved out and cleared before the call, since `then` may ask about unsaved edits again and
    // store a new function. A moved-from function's content is unspecified, hence the explicit
    // nullptr.
    const std::function<void()> then = std::move(afterUnsaved);
    afterUnsaved = nullptr;
    then();
}

void LevelDialogs::buildOffer()
{
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // The pivot (1, 0) holds the panel's top right corner 8 pixels from the display's, however
    // wide the line makes it.
    ImGui::SetNextWindowPos(ImVec2(display.x - 8, 8), ImGuiCond_Always, ImVec2(1, 0));
    // Opaque, so that its buttons look the same over any part of the level.
    ImGui::SetNextWindowBgAlpha(1.0f);
    // The last two flags keep the panel from taking the keyboard from the running game when it
    // appears.
    ImGui::Begin("Unsaved edits kept", nullptr,
        dialogFlags | ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav);
    ImGui::PushTextWrapPos(display.x / 2);
    ImGui::TextUnformatted(offer->line.c_str());
    ImGui::PopTextWrapPos();
    const Choice* chosen = nullptr;
    for (std::size_t i = 0; i < offer->choices.size(); ++i) {
        if (i > 0)
            ImGui::SameLine();
        if (ImGui::Button(offer->choices[i].label.c_str()))
            chosen = &offer->choices[i];
    }
    // Position and size are those of the window being built, so they must be read before End.
    // panelCovers() uses them for clicks until the next drawing.
    const ImVec2 position = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    offerArea = sf::IntRect(static_cast<int>(position.x), static_cast<int>(position.y), static_cast<int>(size.x),
        static_cast<int>(size.y));
    ImGui::End();
    if (!chosen)
        return;
    // The offer goes first: what the choice does may make another.
    const std::function<void()> choose = chosen->choose;
    // This destroys the choices `chosen` points into, which is why the function was copied out
    // first.
    offer.reset();
    choose();
}
