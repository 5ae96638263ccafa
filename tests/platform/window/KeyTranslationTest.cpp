/*
 * Checks how SDL events become the bytes of PC keys or commands to the window. Small builders make
 * events by hand, so no window or keyboard is needed, and one parameterized test runs each through
 * translateEvent and compares both the keys and the command. Characters are expected from text
 * input, while control keys, keys without a character and window commands are expected from key
 * presses. The tables are split along those lines, and no case expects both keys and a command.
 * Events that must do nothing, and the middle mouse button, have tests of their own.
 */
#include "platform/window/KeyTranslation.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace biorhythm {
namespace {

// A PC key from its bytes: one character code, or 0 and a scan code.
std::string pcKey(std::initializer_list<int> bytes)
{
    // Bytes are added one at a time because 0 is a real first byte here: pcKey({0, 72}) has length
    // 2, where a string made from a C string would end at the 0 and be empty.
    std::string key;
    for (const int byte : bytes) {
        key += static_cast<char>(byte);
    }
    return key;
}

SDL_Event textInput(const char* utf8)
{
    // The event starts zeroed and strncpy is given one byte less than the array holds, so the text
    // stays terminated whatever its length; a longer text would be cut.
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
    return event;
}

// The defaults describe a fresh press with no modifier and no known place on the keyboard. A case
// that depends on the place, as Ctrl with a non-Latin layout does, has to pass a scancode, and a
// held key is one with repeat set to 1.
SDL_Event keyDown(SDL_Keycode key, Uint16 modifiers = KMOD_NONE, SDL_Scancode place = SDL_SCANCODE_UNKNOWN,
                  Uint8 repeat = 0)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    event.key.keysym.scancode = place;
    return event;
}

// The command defaults to none, so a row that lists only keys also checks that the window takes no
// action. A row with empty keys and no command says that the event is ignored.
struct TranslationCase {
    const char* name;
    SDL_Event event;
    std::vector<std::string> keys;
    WindowCommand command = WindowCommand::none;
};

// Without this GoogleTest would print a failing case as raw bytes, since it has no other way to
// show an SDL_Event.
void PrintTo(const TranslationCase& testCase, std::ostream* stream)
{
    *stream << testCase.name;
}

// GoogleTest accepts only letters, digits and underscores in the names of cases, so each other
// character becomes an underscore: "Ctrl+Q" turns into "Ctrl_Q". Names must also differ within one
// suite after this change; two that differ only in punctuation would clash.
std::string caseName(const testing::TestParamInfo<TranslationCase>& info)
{
    std::string name;
    for (const char character : std::string(info.param.name)) {
        // The cast is needed because isalnum is undefined for negative values other than EOF, and
        // char may be signed.
        name += std::isalnum(static_cast<unsigned char>(character)) != 0 ? character : '_';
    }
    return name;
}

class KeyTranslationTable : public testing::TestWithParam<TranslationCase> {};

// Keys and command are compared separately, so a failure shows which of the two went wrong, and
// both are reported if both did.
TEST_P(KeyTranslationTable, GivesThePcKeys)
{
    const TranslationCase& testCase = GetParam();
    const TranslatedEvent translated = translateEvent(testCase.event);
    EXPECT_EQ(translated.keys, testCase.keys);
    EXPECT_EQ(translated.command, testCase.command);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    TextInput, KeyTranslationTable,
    testing::Values(
        TranslationCase{"letter", textInput("a"), {"a"}},
        TranslationCase{"several characters in one event", textInput("Az9-"), {"A", "z", "9", "-"}},
        TranslationCase{"blank", textInput(" "), {" "}},
        TranslationCase{"e acute is code 130", textInput("\xC3\xA9"), {pcKey({130})}},
        TranslationCase{"sharp s is code 225", textInput("\xC3\x9F"), {pcKey({225})}},
        TranslationCase{"box drawing line is code 196", textInput("\xE2\x94\x80"), {pcKey({196})}},
        TranslationCase{"euro sign is outside code page 437", textInput("\xE2\x82\xAC"), {}},
        TranslationCase{"emoji is outside code page 437", textInput("\xF0\x9F\x98\x80"), {}},
        TranslationCase{"outside characters dropped, the rest kept", textInput("1\xE2\x82\xAC" "2"), {"1", "2"}},
        TranslationCase{"broken UTF-8 dropped", textInput("\xC3" "a\xFF" "b\x80"), {"a", "b"}},
        TranslationCase{"overlong encoding dropped", textInput("\xC0\xAF" "c"), {"c"}}),
    caseName);

// Ctrl with a letter gives the letter's place in the alphabet: A is 1, C is 3, Z is 26, with or
// without Shift. Where the layout's symbol is no Latin letter, the scancode decides instead. A
// held Backspace must go on typing, unlike the held keys of the window, which act once.
INSTANTIATE_TEST_SUITE_P(
    ControlKeys, KeyTranslationTable,
    testing::Values(
        TranslationCase{"Enter", keyDown(SDLK_RETURN), {pcKey({13})}},
        TranslationCase{"keypad Enter", keyDown(SDLK_KP_ENTER), {pcKey({13})}},
        TranslationCase{"Backspace", keyDown(SDLK_BACKSPACE), {pcKey({8})}},
        TranslationCase{"Esc", keyDown(SDLK_ESCAPE), {pcKey({27})}},
        TranslationCase{"Tab", keyDown(SDLK_TAB), {pcKey({9})}},
        TranslationCase{"Ctrl+A", keyDown(SDLK_a, KMOD_LCTRL), {pcKey({1})}},
        TranslationCase{"Ctrl+Z", keyDown(SDLK_z, KMOD_RCTRL), {pcKey({26})}},
        TranslationCase{"Ctrl+Shift+C", keyDown(SDLK_c, KMOD_LCTRL | KMOD_LSHIFT), {pcKey({3})}},
        TranslationCase{"Ctrl on a non-Latin layout goes by the key's place",
                        keyDown(0x0444, KMOD_LCTRL, SDL_SCANCODE_A), {pcKey({1})}},
        TranslationCase{"Ctrl+Alt is AltGr, which types text", keyDown(SDLK_q, KMOD_LCTRL | KMOD_RALT), {}},
        TranslationCase{"held Backspace repeats", keyDown(SDLK_BACKSPACE, KMOD_NONE, SDL_SCANCODE_UNKNOWN, 1),
                        {pcKey({8})}}),
    caseName);

// These keys give two bytes, 0 and a scan code. F1 to F10 run on from 59, so F9 is 67 and F10 is
// 68, but F12 is 134 and breaks the row. Without Num Lock the keypad stands for the cursor keys: 8
// gives 72 as Up does, and the point gives 83 as Del does. With Num Lock the same press gives
// nothing, because its digit comes as text input.
INSTANTIATE_TEST_SUITE_P(
    KeysWithoutCharacter, KeyTranslationTable,
    testing::Values(
        TranslationCase{"Up", keyDown(SDLK_UP), {pcKey({0, 72})}},
        TranslationCase{"Left", keyDown(SDLK_LEFT), {pcKey({0, 75})}},
        TranslationCase{"Right", keyDown(SDLK_RIGHT), {pcKey({0, 77})}},
        TranslationCase{"Down", keyDown(SDLK_DOWN), {pcKey({0, 80})}},
        TranslationCase{"Home", keyDown(SDLK_HOME), {pcKey({0, 71})}},
        TranslationCase{"End", keyDown(SDLK_END), {pcKey({0, 79})}},
        TranslationCase{"PgUp", keyDown(SDLK_PAGEUP), {pcKey({0, 73})}},
        TranslationCase{"PgDn", keyDown(SDLK_PAGEDOWN), {pcKey({0, 81})}},
        TranslationCase{"Ins", keyDown(SDLK_INSERT), {pcKey({0, 82})}},
        TranslationCase{"Del", keyDown(SDLK_DELETE), {pcKey({0, 83})}},
        TranslationCase{"Shift+Left", keyDown(SDLK_LEFT, KMOD_LSHIFT), {pcKey({0, 75})}},
        TranslationCase{"F1", keyDown(SDLK_F1), {pcKey({0, 59})}},
        TranslationCase{"F2", keyDown(SDLK_F2), {pcKey({0, 60})}},
        TranslationCase{"F9", keyDown(SDLK_F9), {pcKey({0, 67})}},
        TranslationCase{"F10", keyDown(SDLK_F10), {pcKey({0, 68})}},
        TranslationCase{"F12", keyDown(SDLK_F12), {pcKey({0, 134})}},
        TranslationCase{"keypad 8 without Num Lock", keyDown(SDLK_KP_8), {pcKey({0, 72})}},
        TranslationCase{"keypad 1 without Num Lock", keyDown(SDLK_KP_1), {pcKey({0, 79})}},
        TranslationCase{"keypad point without Num Lock", keyDown(SDLK_KP_PERIOD), {pcKey({0, 83})}},
        TranslationCase{"keypad 8 with Num Lock types through text input", keyDown(SDLK_KP_8, KMOD_NUM), {}}),
    caseName);

// Modifiers decide whether a key belongs to the window or to the program. F11 alone toggles full
// screen and with Ctrl cycles the scaling; Ctrl+F10 switches the palette, but Shift+F10 still
// reaches the program as 68. A repeated press of a window key must give neither a command nor a
// key: a held F11 would otherwise flip full screen back and forth. Shift+Insert pastes only
// without Ctrl.
INSTANTIATE_TEST_SUITE_P(
    WindowKeys, KeyTranslationTable,
    testing::Values(
        TranslationCase{"F11", keyDown(SDLK_F11), {}, WindowCommand::toggleFullscreen},
        TranslationCase{"Alt+Enter", keyDown(SDLK_RETURN, KMOD_LALT), {}, WindowCommand::toggleFullscreen},
        TranslationCase{"right Alt+keypad Enter", keyDown(SDLK_KP_ENTER, KMOD_RALT), {}, WindowCommand::toggleFullscreen},
        TranslationCase{"held F11 toggles once", keyDown(SDLK_F11, KMOD_NONE, SDL_SCANCODE_UNKNOWN, 1), {}},
        TranslationCase{"Ctrl+Q", keyDown(SDLK_q, KMOD_LCTRL), {}, WindowCommand::close},
        TranslationCase{"Ctrl+Shift+Q", keyDown(SDLK_q, KMOD_RCTRL | KMOD_LSHIFT), {}, WindowCommand::close},
        TranslationCase{"Ctrl+Q on a non-Latin layout goes by the key's place",
                        keyDown(0x0439, KMOD_LCTRL, SDL_SCANCODE_Q), {}, WindowCommand::close},
        TranslationCase{"Ctrl+F5", keyDown(SDLK_F5, KMOD_LCTRL), {}, WindowCommand::saveScreen},
        TranslationCase{"Print Screen", keyDown(SDLK_PRINTSCREEN), {}, WindowCommand::saveScreen},
        TranslationCase{"Shift+Print Screen", keyDown(SDLK_PRINTSCREEN, KMOD_LSHIFT), {}, WindowCommand::saveScreen},
        TranslationCase{"held Print Screen saves once",
                        keyDown(SDLK_PRINTSCREEN, KMOD_NONE, SDL_SCANCODE_UNKNOWN, 1), {}},
        TranslationCase{"F5 alone is the program's", keyDown(SDLK_F5), {pcKey({0, 63})}},
        TranslationCase{"Ctrl+P is the program's", keyDown(SDLK_p, KMOD_LCTRL), {pcKey({16})}},
        TranslationCase{"Ctrl+F11", keyDown(SDLK_F11, KMOD_LCTRL), {}, WindowCommand::cycleScaling},
        TranslationCase{"held Ctrl+F11 cycles once", keyDown(SDLK_F11, KMOD_RCTRL, SDL_SCANCODE_UNKNOWN, 1), {}},
        TranslationCase{"Ctrl+F10", keyDown(SDLK_F10, KMOD_LCTRL), {}, WindowCommand::switchPalette},
        TranslationCase{"held Ctrl+F10 switches once", keyDown(SDLK_F10, KMOD_RCTRL, SDL_SCANCODE_UNKNOWN, 1), {}},
        TranslationCase{"Shift+F10 is the program's", keyDown(SDLK_F10, KMOD_LSHIFT), {pcKey({0, 68})}},
        TranslationCase{"Ctrl+V", keyDown(SDLK_v, KMOD_LCTRL), {}, WindowCommand::paste},
        TranslationCase{"Ctrl+Shift+V", keyDown(SDLK_v, KMOD_RCTRL | KMOD_LSHIFT), {}, WindowCommand::paste},
        TranslationCase{"Ctrl+V on a non-Latin layout goes by the key's place",
                        keyDown(0x043C, KMOD_LCTRL, SDL_SCANCODE_V), {}, WindowCommand::paste},
        TranslationCase{"held Ctrl+V pastes once", keyDown(SDLK_v, KMOD_LCTRL, SDL_SCANCODE_UNKNOWN, 1), {}},
        TranslationCase{"Shift+Insert", keyDown(SDLK_INSERT, KMOD_LSHIFT), {}, WindowCommand::paste},
        TranslationCase{"Ctrl+Shift+Insert is the program's Ins", keyDown(SDLK_INSERT, KMOD_LSHIFT | KMOD_LCTRL),
                        {pcKey({0, 82})}},
        TranslationCase{"Ctrl+Alt+V is AltGr, which types text", keyDown(SDLK_v, KMOD_LCTRL | KMOD_RALT), {}},
        TranslationCase{"Ctrl+F1", keyDown(SDLK_F1, KMOD_LCTRL), {}, WindowCommand::showHelp},
        TranslationCase{"held Ctrl+F1 shows the help once", keyDown(SDLK_F1, KMOD_RCTRL, SDL_SCANCODE_UNKNOWN, 1), {}},
        TranslationCase{"Ctrl+F2 is the program's F2", keyDown(SDLK_F2, KMOD_LCTRL), {pcKey({0, 60})}},
        TranslationCase{"Ctrl+B", keyDown(SDLK_b, KMOD_LCTRL), {}, WindowCommand::keepBirthDate},
        TranslationCase{"Ctrl+B on a non-Latin layout goes by the key's place",
                        keyDown(0x0438, KMOD_RCTRL, SDL_SCANCODE_B), {}, WindowCommand::keepBirthDate},
        TranslationCase{"held Ctrl+B keeps once", keyDown(SDLK_b, KMOD_LCTRL, SDL_SCANCODE_UNKNOWN, 1), {}}),
    caseName);
// clang-format on

// Keys that type text arrive again as text input; taking them here as well
// would type them twice.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    NothingTwice, KeyTranslationTable,
    testing::Values(
        TranslationCase{"letter key", keyDown(SDLK_a), {}},
        TranslationCase{"shifted letter key", keyDown(SDLK_a, KMOD_LSHIFT), {}},
        TranslationCase{"digit key", keyDown(SDLK_1), {}},
        TranslationCase{"space bar", keyDown(SDLK_SPACE), {}},
        TranslationCase{"Shift alone", keyDown(SDLK_LSHIFT, KMOD_LSHIFT), {}}),
    caseName);
// clang-format on

TEST(KeyTranslation, ReleasesAndOtherEventsTypeNothing)
{
    // Made from a press of Enter, which does type a key, so that only the change to a release can
    // account for the empty result.
    SDL_Event release = keyDown(SDLK_RETURN);
    release.type = SDL_KEYUP;
    release.key.state = SDL_RELEASED;
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    // The press of this button pastes, so a release that counted as well would paste a second
    // time.
    SDL_Event middleRelease{};
    middleRelease.type = SDL_MOUSEBUTTONUP;
    middleRelease.button.button = SDL_BUTTON_MIDDLE;
    // Text still being composed in an input method is not final; what is chosen arrives later as
    // text input, and taking both would type it twice.
    SDL_Event editing{};
    editing.type = SDL_TEXTEDITING;
    std::strncpy(editing.edit.text, "a", sizeof(editing.edit.text) - 1);

    for (const SDL_Event& event : {release, click, middleRelease, editing}) {
        const TranslatedEvent translated = translateEvent(event);
        EXPECT_TRUE(translated.keys.empty()) << "event type " << event.type;
        EXPECT_EQ(translated.command, WindowCommand::none) << "event type " << event.type;
    }
}

// The middle button has its own command, apart from the one for Ctrl+V, because it pastes the
// selection and not the clipboard.
TEST(KeyTranslation, TheMiddleButtonPastesTheSelection)
{
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_MIDDLE;
    const TranslatedEvent translated = translateEvent(press);
    EXPECT_TRUE(translated.keys.empty());
    EXPECT_EQ(translated.command, WindowCommand::pasteSelection);
}

} // namespace
} // namespace biorhythm
