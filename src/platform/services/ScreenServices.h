#pragma once

#include "runtime/NumberRules.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace biorhythm {

inline constexpr int defaultDrawingColour = 15;
inline constexpr std::uint16_t solidStyle = 0xFFFF;

// Everything the program asks of the machine: display, keyboard, clock,
// command line and the one text file. Texts are 8-bit code page 437 codes.
// Every operation that cannot do its work raises ProgramFailure.
class ScreenServices {
public:
    virtual ~ScreenServices() = default;

    // Display.
    virtual void setGraphicsMode() = 0;
    virtual void setTextColour(int colour) = 0;
    virtual void setBackgroundColour(int colour) = 0;
    virtual void clearScreen() = 0;
    virtual void moveCursor(int row, int column) = 0;
    virtual void printText(std::string_view text) = 0;
    virtual void printNumber(Extended value) = 0;
    virtual void endLine() = 0;
    virtual void drawLine(Extended x1, Extended y1, Extended x2, Extended y2, int colour, std::uint16_t style) = 0;
    virtual void drawLineTo(Extended x2, Extended y2, int colour, std::uint16_t style) = 0;
    virtual void drawBox(Extended x1, Extended y1, Extended x2, Extended y2) = 0;
    virtual void plotPoint(Extended x, Extended y) = 0;

    // Keyboard.
    virtual bool keyWaiting() = 0;
    virtual std::string readKey() = 0;
    virtual std::string readLine() = 0;

    // Clock, command line, file.
    virtual std::string todayText() = 0;
    virtual std::string commandLineText() = 0;
    virtual void openTextFile(std::string_view name) = 0;
    virtual std::string readTextLine() = 0;
    virtual void closeTextFile() = 0;

    // Closes files and gives the display back as it was found.
    virtual void endProgram() = 0;
};

} // namespace biorhythm
