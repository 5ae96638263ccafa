#pragma once

namespace biorhythm {

// The numeric failure codes the program raises. Callers never look at a
// message; only the code travels to the failure trap.
enum class FailureCode : int {
    notANumber = 2,
    noItemLeft = 4,
    invalidArgument = 5,
    overflow = 6,
    divisionByZero = 11,
    fileNotFound = 53,
    readPastEnd = 62,
};

// Raised by any operation that cannot do its work; the driver's failure
// trap decides where control continues.
class ProgramFailure {
public:
    explicit constexpr ProgramFailure(FailureCode code) noexcept : code_(code) {}
    constexpr FailureCode code() const noexcept { return code_; }
    constexpr int number() const noexcept { return static_cast<int>(code_); }

private:
    FailureCode code_;
};

// Ends the run from inside a wait for a key: the window was closed, or a
// headless key script ran out. It is not a failure and is never trapped.
class ProgramStop {
public:
    explicit constexpr ProgramStop(int exitStatus) noexcept : exitStatus_(exitStatus) {}
    constexpr int exitStatus() const noexcept { return exitStatus_; }

private:
    int exitStatus_;
};

} // namespace biorhythm
