#pragma once

#include <string_view>

namespace biorhythm {

// The display the program finds at start (a terminal, for the window back
// end), used only while the graphics screen is not selected.
class StartModeConsole {
public:
    virtual ~StartModeConsole() = default;
    virtual void clear() = 0;
    virtual void moveCursor(int row, int column) = 0;
    virtual void print(std::string_view text) = 0;
    virtual void endLine() = 0;
    virtual bool keyWaiting() = 0;
    // Leaves the console as it was found.
    virtual void restore() = 0;
};

} // namespace biorhythm
