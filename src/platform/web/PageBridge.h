#pragma once

#include "platform/screen/PaletteChoice.h"
#include "platform/web/ChartFigures.h"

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
// A chart is on the screen: its birth date, for the page to remember; the
// address that opens it again; its cycles' figures, for its readers.
void chartShown(const ChartFigures& figures);
// What the program waits for, for the page's answer buttons and the
// on-screen keyboard it asks for.
enum class Awaited { anyKey = 0, answer = 1, line = 2 };
// The screen's text rows as printed, and what the program waits for, for
// the page's readers and its controls.
void showWords(const std::string& rows, Awaited awaited);
// The line being typed, as it stands.
void showTypedLine(const std::string& line);
// Why a date was refused, until the next key.
void showRefusal(const std::string& reason);
void showEnded();
// The program cannot go on: what stopped it.
void showStopped(const std::string& reason);
void showRunning();

} // namespace biorhythm::page
