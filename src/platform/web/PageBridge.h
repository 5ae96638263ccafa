#pragma once

#include "platform/screen/PaletteChoice.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// The page's side of the program (web/page.js), reached through the
// functions it gives the module. Texts cross as UTF-8.
namespace biorhythm::page {

// The query of the page's address, with its "?".
std::string query();
// The birth date the page remembers, if any.
std::optional<std::string> rememberedBirthDate();

// Readies the canvas; false when the browser cannot draw on one.
bool openScreen();
// The renditions showScreen gives the page: the screen's own colours, high
// contrast and print, 16 colours (0xRRGGBB) each.
inline constexpr std::size_t paletteCount = 3;
// width x height colour numbers, two a byte (the left one in the high half),
// row by row, and the colours of each rendition, for the page to show in
// the one it chooses.
void showScreen(std::span<const std::uint8_t> packedRows, int width, int height,
                std::span<const std::uint32_t, paletteCount * 16> palettes);
// The palette the user chose in the page.
PaletteChoice paletteChoice();
void clearScreen();
void showText(const std::string& text);

// The next key the page took, by its KeyboardEvent.key name.
std::optional<std::string> takeKey();
bool keyPending();
void discardKeys();
bool takeSaveRequest();
// Returns control to the browser until a key or a request arrives.
void waitForEvent();

void offerPng(std::span<const std::uint8_t> png);
void chartShown(const std::string& birthDateText);
// The screen's text rows as printed, and whether they ask the chart's
// question, for the page's readers and its answer buttons.
void showWords(const std::string& rows, bool questionAsked);
// Why a date was refused, until the next key.
void showRefusal(const std::string& reason);
void showEnded();
// The program cannot go on: what stopped it.
void showStopped(const std::string& reason);
void showRunning();

} // namespace biorhythm::page
