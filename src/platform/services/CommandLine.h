#pragma once

#include <span>
#include <string>
#include <vector>

namespace biorhythm {

// The arguments the program was started with, after its own name, as
// UTF-8 on every system: on POSIX systems argv as it is; on Windows the
// command line the system keeps in UTF-16, since argv holds it in the
// ANSI code page, which loses every character that page cannot show.
class ProgramArguments {
public:
    ProgramArguments(int argc, const char* const* argv);
    std::span<const char* const> arguments() const noexcept { return pointers_; }

private:
    // CommandLinePosix.cpp, CommandLineWindows.cpp.
    static std::vector<std::string> systemArguments(int argc, const char* const* argv);

    std::vector<std::string> texts_;
    std::vector<const char*> pointers_;
};

// The program's arguments joined by single blanks, leading blanks removed,
// so that `9 15 73` and `"9 15 73"` give the same text; UTF-8 becomes code
// page 437, so that `9°15°73` reaches the program as three numbers.
std::string joinArguments(std::span<const char* const> arguments);

} // namespace biorhythm
