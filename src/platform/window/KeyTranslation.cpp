#include "platform/window/KeyTranslation.h"

#include "platform/services/PcKeys.h"
#include "platform/text/CodePage437.h"
#include "platform/text/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

namespace biorhythm {

namespace {

// Ctrl+Q and Ctrl+V, found as Ctrl+A to Ctrl+Z are, so that they are the Q
// and V keys on any layout.
constexpr char closeControlCode = 17;
constexpr char pasteControlCode = 22;
constexpr char keepBirthDateControlCode = 2;

// The text of a text input event, which fills a fixed buffer and ends at
// its first zero byte.
std::string_view eventText(const SDL_TextInputEvent& textEvent)
{
    const char* const begin = std::begin(textEvent.text);
    const char* const end = std::find(begin, std::end(textEvent.text), '\0');
    return std::string_view(begin, static_cast<std::size_t>(end - begin));
}

std::vector<std::string> textKeys(std::string_view text)
{
    std::vector<std::string> keys;
    for (const char32_t character : decodeUtf8(text)) {
        if (const std::optional<std::uint8_t> code = codePage437Code(character)) {
            keys.emplace_back(1, static_cast<char>(*code));
        }
    }
    return keys;
}

// Keys that type nothing on a PC, wherever they sit on the keyboard.
std::optional<std::string> namedKey(SDL_Keycode key)
{
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return std::string(1, keyCode::enter);
    case SDLK_BACKSPACE:
        return std::string(1, keyCode::backspace);
    case SDLK_ESCAPE:
        return std::string(1, keyCode::escape);
    case SDLK_TAB:
        return std::string(1, keyCode::tab);
    case SDLK_UP:
        return extendedKey(scanCode::up);
    case SDLK_LEFT:
        return extendedKey(scanCode::left);
    case SDLK_RIGHT:
        return extendedKey(scanCode::right);
    case SDLK_DOWN:
        return extendedKey(scanCode::down);
    case SDLK_HOME:
        return extendedKey(scanCode::home);
    case SDLK_END:
        return extendedKey(scanCode::end);
    case SDLK_PAGEUP:
        return extendedKey(scanCode::pageUp);
    case SDLK_PAGEDOWN:
        return extendedKey(scanCode::pageDown);
    case SDLK_INSERT:
        return extendedKey(scanCode::insert);
    case SDLK_DELETE:
        return extendedKey(scanCode::del);
    case SDLK_F12:
        return extendedKey(scanCode::f12);
    default:
        break;
    }
    // F1 to F10 run in order in SDL's key codes as in the scan codes.
    static_assert(scanCode::f10 - scanCode::f1 == SDLK_F10 - SDLK_F1);
    if (key >= SDLK_F1 && key <= SDLK_F10) {
        return extendedKey(static_cast<char>(scanCode::f1 + (key - SDLK_F1)));
    }
    return std::nullopt;
}

// With Num Lock off the keypad digits move the cursor, as on a PC; with it
// on they type digits, which arrive as text.
std::optional<std::string> keypadMovement(SDL_Keycode key)
{
    switch (key) {
    case SDLK_KP_8:
        return extendedKey(scanCode::up);
    case SDLK_KP_4:
        return extendedKey(scanCode::left);
    case SDLK_KP_6:
        return extendedKey(scanCode::right);
    case SDLK_KP_2:
        return extendedKey(scanCode::down);
    case SDLK_KP_7:
        return extendedKey(scanCode::home);
    case SDLK_KP_1:
        return extendedKey(scanCode::end);
    case SDLK_KP_9:
        return extendedKey(scanCode::pageUp);
    case SDLK_KP_3:
        return extendedKey(scanCode::pageDown);
    case SDLK_KP_0:
        return extendedKey(scanCode::insert);
    case SDLK_KP_PERIOD:
        return extendedKey(scanCode::del);
    default:
        return std::nullopt;
    }
}

// Ctrl+A to Ctrl+Z give codes 1 to 26. The letter is taken from the layout
// where it is a Latin letter, else from the key's place on the keyboard.
std::optional<std::string> controlLetter(const SDL_Keysym& keySymbol)
{
    int letterIndex = -1;
    if (keySymbol.sym >= SDLK_a && keySymbol.sym <= SDLK_z) {
        letterIndex = keySymbol.sym - SDLK_a;
    } else if (keySymbol.scancode >= SDL_SCANCODE_A && keySymbol.scancode <= SDL_SCANCODE_Z) {
        letterIndex = keySymbol.scancode - SDL_SCANCODE_A;
    }
    if (letterIndex < 0) {
        return std::nullopt;
    }
    return std::string(1, static_cast<char>(1 + letterIndex));
}

TranslatedEvent translateKeyDown(const SDL_KeyboardEvent& keyEvent)
{
    const SDL_Keysym& keySymbol = keyEvent.keysym;
    const SDL_Keycode key = keySymbol.sym;
    const bool altHeld = (keySymbol.mod & KMOD_ALT) != 0;
    const bool controlHeld = (keySymbol.mod & KMOD_CTRL) != 0;
    const bool shiftHeld = (keySymbol.mod & KMOD_SHIFT) != 0;
    const bool numLockOn = (keySymbol.mod & KMOD_NUM) != 0;

    // A held window key would act again and again: flip the window to and
    // fro, save one picture after another, or paste over and over.
    const auto once = [&keyEvent](WindowCommand command) {
        return TranslatedEvent{.keys = {}, .command = keyEvent.repeat == 0 ? command : WindowCommand::none};
    };
    if (key == SDLK_F11 && controlHeld) {
        return once(WindowCommand::cycleScaling);
    }
    if (key == SDLK_F10 && controlHeld) {
        return once(WindowCommand::switchPalette);
    }
    if (key == SDLK_F11 || (altHeld && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
        return once(WindowCommand::toggleFullscreen);
    }
    if (key == SDLK_INSERT && shiftHeld && !controlHeld && !altHeld) {
        return once(WindowCommand::paste);
    }
    if (key == SDLK_PRINTSCREEN || (controlHeld && key == SDLK_F5)) {
        return once(WindowCommand::saveScreen);
    }
    if (controlHeld && !altHeld && key == SDLK_F1) {
        return once(WindowCommand::showHelp);
    }
    if (std::optional<std::string> named = namedKey(key)) {
        return TranslatedEvent{.keys = {std::move(*named)}};
    }
    if (!numLockOn) {
        if (std::optional<std::string> movement = keypadMovement(key)) {
            return TranslatedEvent{.keys = {std::move(*movement)}};
        }
    }
    // Ctrl with Alt is AltGr on some systems, which types text instead.
    if (controlHeld && !altHeld) {
        if (std::optional<std::string> control = controlLetter(keySymbol)) {
            if (*control == std::string(1, closeControlCode)) {
                return TranslatedEvent{.keys = {}, .command = WindowCommand::close};
            }
            if (*control == std::string(1, pasteControlCode)) {
                return once(WindowCommand::paste);
            }
            if (*control == std::string(1, keepBirthDateControlCode)) {
                return once(WindowCommand::keepBirthDate);
            }
            return TranslatedEvent{.keys = {std::move(*control)}};
        }
    }
    return TranslatedEvent{};
}

} // namespace

TranslatedEvent translateEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_TEXTINPUT:
        return TranslatedEvent{.keys = textKeys(eventText(event.text))};
    case SDL_KEYDOWN:
        return translateKeyDown(event.key);
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_MIDDLE) {
            return TranslatedEvent{.keys = {}, .command = WindowCommand::pasteSelection};
        }
        return TranslatedEvent{};
    default:
        return TranslatedEvent{};
    }
}

} // namespace biorhythm
