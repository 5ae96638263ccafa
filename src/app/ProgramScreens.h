#pragma once

#include <cstdint>

namespace biorhythm {

class ScreenServices;
struct ProgramState;

inline constexpr const char* bannerTitle = "B i o r h y t h m s";
inline constexpr const char* birthDateExample = "BIRTHDATE   ( ex.:  9 15 73  or  9-15-73 )";
inline constexpr const char* chartDatePrompt = "DATE TO BE CHARTED   <enter> for today's date ";

// The colour counter of the entry and new-date screens: their banner rows
// are drawn in the three colours after it.
inline constexpr std::int16_t bannerColourCounter = 8;
// The yellow of the prompts, the typed dates and the question after the
// chart.
inline constexpr int promptColour = 14;

// Selects the graphics screen and proves it with two pixels; raises when the
// display cannot be used.
void checkDisplay(ScreenServices& screen);

// The message shown in the mode found at start; waits for a key.
void showDisplayFailureScreen(ScreenServices& screen);

// The three banner rows and the dotted rule under them.
void drawBanner(const ProgramState& state, ScreenServices& screen);

// The two prompts of the entry screen and the typed dates.
void promptForBothDates(ProgramState& state, ScreenServices& screen);

// Clears the screen, shows the birth date kept and asks for a new chart date.
void showNewDateScreen(ProgramState& state, ScreenServices& screen);

} // namespace biorhythm
