#pragma once

#include "platform/screen/PixelGeometry.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace biorhythm {

// The folders and files the window uses, for the help to name; each empty
// when there is none.
struct WindowFolders {
    std::string screenshots;
    std::string settings;
    std::string birthDate;
};

// The help that Ctrl+F1 shows (UTF-8, a line each): every key of
// windowKeys with what it does, then the folders.
std::vector<std::string> helpLines(const WindowFolders& folders);

// `lines` broken at spaces into lines of at most `columns` characters, each
// continuation indented to where its line's second column starts (after
// its first run of two spaces or more, as the keys' actions and the
// folders stand); a word longer than a whole line is broken where it must.
std::vector<std::string> linesWithin(const std::vector<std::string>& lines, std::size_t columns);

// Paints `codePage437Lines` light grey on dark blue in a box in the middle
// of `pixels` (0xRRGGBB, rows `pitch` apart), over whatever the window
// shows: never into the emulated screen. Glyphs are made smaller until the
// lines fit; where they do not at their smallest, the lines are broken
// (linesWithin); lines beyond the output's height are left out.
void paintHelpOverlay(const std::vector<std::string>& codePage437Lines, PixelSize output, std::uint32_t* pixels,
                      std::size_t pitch);

} // namespace biorhythm
