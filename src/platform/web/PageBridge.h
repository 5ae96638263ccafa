#pragma once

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
// width x height pixels, 4 bytes each (red, green, blue, opaque).
void showScreen(std::span<const std::uint8_t> rgba, int width, int height);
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
// What the program waits for, for the page's answer buttons and the
// on-screen keyboard it asks for.
enum class Awaited { anyKey = 0, answer = 1, line = 2 };
// The screen's text rows as printed, and what the program waits for, for
// the page's readers and its controls.
void showWords(const std::string& rows, Awaited awaited);
// Why a date was refused, until the next key.
void showRefusal(const std::string& reason);
void showEnded();
// The program cannot go on: what stopped it.
void showStopped(const std::string& reason);
void showRunning();

} // namespace biorhythm::page
