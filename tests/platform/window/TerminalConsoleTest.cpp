/*
 * Drives TerminalConsole through real descriptors: a pipe stands for redirected output, a
 * pseudo-terminal for the user's terminal and /dev/null for input that is no terminal. The tests
 * call the console, then read the far end without waiting or compare the terminal's settings with
 * those noted when it was opened. Fatal signals are raised in a forked child, because the
 * console's answer to them ends the process. The pseudo-terminal is opened before the fork, so the
 * parent can still inspect it once the child is gone.
 */
#include "platform/window/TerminalConsole.h"

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace biorhythm {
namespace {

// Owns one descriptor and closes it at the end of its scope. Copying is ruled out, as two owners
// would close the same number twice. Declared before the console that uses it, it is destroyed
// after it. A negative value, such as a failed open() gives, is held but not closed.
class Descriptor {
public:
    explicit Descriptor(int descriptor = -1) : descriptor_(descriptor) {}
    ~Descriptor()
    {
        if (descriptor_ >= 0) {
            close(descriptor_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return descriptor_; }

private:
    int descriptor_ = -1;
};

// What the console wrote: everything in the pipe so far.
class OutputPipe {
public:
    OutputPipe()
    {
        std::array<int, 2> ends{-1, -1};
        if (pipe(ends.data()) == 0) {
            // The write end stays open while written() reads, so a blocking read of an empty pipe
            // would wait forever instead of reporting the end.
            fcntl(ends[0], F_SETFL, O_NONBLOCK);
            readEnd_ = ends[0];
            writeEnd_ = ends[1];
        }
    }
    ~OutputPipe()
    {
        close(readEnd_);
        close(writeEnd_);
    }
    OutputPipe(const OutputPipe&) = delete;
    OutputPipe& operator=(const OutputPipe&) = delete;

    int writeEnd() const { return writeEnd_; }
    // Reading drains the pipe, so a second call gives only what was written since. The loop ends
    // when the read fails for want of data. Nothing reads while the console writes, so a test's
    // output has to fit in the pipe's buffer.
    std::string written() const
    {
        std::string text;
        std::array<char, 256> buffer{};
        ssize_t count = 0;
        while ((count = read(readEnd_, buffer.data(), buffer.size())) > 0) {
            text.append(buffer.data(), static_cast<std::size_t>(count));
        }
        return text;
    }

private:
    int readEnd_ = -1;
    int writeEnd_ = -1;
};

// A terminal of our own, with the controlling side to type into it.
class PseudoTerminal {
public:
    // The terminal side can be opened only after grantpt() and unlockpt() have succeeded. O_NOCTTY
    // keeps either side from becoming the test program's controlling terminal. The settings are
    // noted at once, before a console can change them, as asFound() measures against this copy. If
    // a step fails, terminal_ stays negative and opened() says so.
    PseudoTerminal()
    {
        controller_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (controller_ >= 0 && grantpt(controller_) == 0 && unlockpt(controller_) == 0) {
            terminal_ = open(ptsname(controller_), O_RDWR | O_NOCTTY);
        }
        if (terminal_ >= 0) {
            tcgetattr(terminal_, &original_);
        }
    }
    ~PseudoTerminal()
    {
        close(terminal_);
        close(controller_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool opened() const { return terminal_ >= 0; }
    int terminal() const { return terminal_; }
    int controller() const { return controller_; }
    // What is written to the terminal reaches the controlling side as it is.
    void sendUnprocessed() const
    {
        // With output processing on, the kernel may put a carriage return before each line feed,
        // and the console's "\r\n" would arrive as "\r\r\n". The changed output flag also makes
        // asFound() false from here on.
        termios raw = settings();
        raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        tcsetattr(terminal_, TCSANOW, &raw);
    }
    // The assertion returns from this function alone, so a failed write is recorded but the
    // calling test goes on.
    void type(const char* keys) const { ASSERT_GT(write(controller_, keys, std::strlen(keys)), 0); }
    // The key the terminal holds, or 0 when none is there (never waits).
    char takeWaitingKey() const
    {
        // A zero timeout makes poll() answer at once, and the read happens only when input is
        // there. Unlike the console's look, this read takes the key. In line mode a key typed
        // without Enter would not count as input yet.
        pollfd input{.fd = terminal_, .events = POLLIN, .revents = 0};
        char key = 0;
        if (poll(&input, 1, 0) == 1 && read(terminal_, &key, 1) == 1) {
            return key;
        }
        return 0;
    }
    termios settings() const
    {
        termios current{};
        tcgetattr(terminal_, &current);
        return current;
    }
    // The flag words are compared one by one, because a comparison of whole structures would take
    // in padding bytes as well. The control characters are a plain array of bytes and can be
    // compared as a block.
    bool asFound() const
    {
        const termios current = settings();
        return current.c_iflag == original_.c_iflag && current.c_oflag == original_.c_oflag
               && current.c_cflag == original_.c_cflag && current.c_lflag == original_.c_lflag
               && std::memcmp(current.c_cc, original_.c_cc, sizeof(current.c_cc)) == 0;
    }

private:
    int controller_ = -1;
    int terminal_ = -1;
    termios original_{};
};

// The typed key travels through the kernel's terminal layer before it can be
// seen; give it a few looks.
bool keyArrives(TerminalConsole& console)
{
    // Looking again is harmless because keyWaiting() leaves the key in place. The bound turns a
    // key that does not arrive into a failed test instead of an endless loop.
    for (int look = 0; look < 40; ++look) {
        if (console.keyWaiting()) {
            return true;
        }
    }
    return false;
}

// What the controlling side of a pseudo-terminal has been sent so far,
// untouched by the terminal's output processing.
std::string sentToTerminal(const PseudoTerminal& pseudoTerminal)
{
    std::string text;
    std::array<char, 256> buffer{};
    // The controlling side is a blocking descriptor, so each read is preceded by a poll that does
    // not wait. POLLIN is tested too, because poll() also returns 1 for a hang-up or an error with
    // nothing to read. The text is taken out as it is read.
    pollfd sent{.fd = pseudoTerminal.controller(), .events = POLLIN, .revents = 0};
    while (poll(&sent, 1, 0) == 1 && (sent.revents & POLLIN) != 0) {
        const ssize_t count = read(pseudoTerminal.controller(), buffer.data(), buffer.size());
        if (count <= 0) {
            break;
        }
        text.append(buffer.data(), static_cast<std::size_t>(count));
    }
    return text;
}

TEST(TerminalConsole, PrintsCodePage437AsUtf8WithTerminalControlsOnATerminal)
{
    const PseudoTerminal pseudoTerminal;
    ASSERT_TRUE(pseudoTerminal.opened());
    pseudoTerminal.sendUnprocessed();
    const Descriptor input(open("/dev/null", O_RDONLY));
    TerminalConsole console(input.get(), pseudoTerminal.terminal());
    console.clear();
    console.moveCursor(5, 10);
    // The zero byte is added separately, since a string built from a literal stops at the first
    // one. Byte 0x1B is to be printed as a left arrow, not sent as the start of a control
    // sequence, and code 0 comes out as a space.
    console.print(std::string("Go \x1a\x1b \x82\xC4\x01\xFA") + '\0' + "!");
    console.endLine();
    // Restoring before the output is read means the comparison also shows that restore() sends
    // nothing further.
    console.restore();
    EXPECT_EQ(sentToTerminal(pseudoTerminal),
              "\x1b[2J\x1b[H\x1b[5;10HGo \xE2\x86\x92\xE2\x86\x90 \xC3\xA9\xE2\x94\x80\xE2\x98\xBA"
              "\xC2\xB7 !\r\n");
}

// To a file or a pipe the same calls give plain lines: no controls, a
// line feed alone, a new line wherever the cursor would move from text.
TEST(TerminalConsole, WritesPlainLinesWhereTheOutputIsNoTerminal)
{
    struct Step {
        enum class Kind { clear, move, print, end };
        // Left implicit so that a case can list its steps as {Kind::clear} or {Kind::print,
        // "One"}. The text matters to print steps alone.
        Step(Kind stepKind, std::string printed = {}) : kind(stepKind), text(std::move(printed)) {}
        Kind kind;
        std::string text;
    };
    using Kind = Step::Kind;
    struct Case {
        const char* description;
        std::vector<Step> steps;
        const char* expected;
    };
    // In the first case the opening clear and move find no text and write nothing. Of the three
    // ends after "This program", one finishes that line and two leave blank lines, hence three
    // line feeds. In the third case the first move ends "One", and the clear and move after it are
    // already at a line's start.
    const Case cases[] = {
        {"the display-failure screen",
         {{Kind::clear},
          {Kind::move},
          {Kind::print, "This program"},
          {Kind::end},
          {Kind::end},
          {Kind::end},
          {Kind::print, "Press any key"},
          {Kind::end}},
         "This program\n\n\nPress any key\n"},
        {"a move from text ends its line", {{Kind::print, "One"}, {Kind::move}, {Kind::print, "Two"}}, "One\nTwo"},
        {"moves and clears with no text between add no lines",
         {{Kind::print, "One"}, {Kind::move}, {Kind::clear}, {Kind::move}, {Kind::print, "Two"}},
         "One\nTwo"},
        {"a move at a line's start adds none", {{Kind::end}, {Kind::move}, {Kind::print, "Two"}}, "\nTwo"},
        {"code page 437 as UTF-8, code 0 blank",
         {{Kind::print, "\x1b\x01"}, {Kind::print, std::string(1, '\0')}},
         "\xE2\x86\x90\xE2\x98\xBA "},
    };
    for (const Case& testCase : cases) {
        // Pipe and console are new for each case: some cases end in the middle of a line, and the
        // next one must not inherit that.
        const Descriptor input(open("/dev/null", O_RDONLY));
        const OutputPipe output;
        TerminalConsole console(input.get(), output.writeEnd());
        for (const Step& step : testCase.steps) {
            switch (step.kind) {
            case Kind::clear:
                console.clear();
                break;
            case Kind::move:
                console.moveCursor(5, 10);
                break;
            case Kind::print:
                console.print(step.text);
                break;
            case Kind::end:
                console.endLine();
                break;
            }
        }
        console.restore();
        EXPECT_EQ(output.written(), testCase.expected) << testCase.description;
    }
}

TEST(TerminalConsole, InputThatIsNotATerminalCountsAsAKeyOnceThePromptIsOut)
{
    const Descriptor input(open("/dev/null", O_RDONLY));
    const OutputPipe output;
    TerminalConsole console(input.get(), output.writeEnd());
    // The prompt has no line end, so finding it in the pipe afterwards shows that it does not sit
    // in a buffer until a line is complete.
    console.print("Press any key");
    EXPECT_TRUE(console.keyWaiting());
    EXPECT_EQ(output.written(), "Press any key");
}

TEST(TerminalConsole, WatchesATerminalForAKeyWithoutTakingIt)
{
    const PseudoTerminal pseudoTerminal;
    ASSERT_TRUE(pseudoTerminal.opened());
    const OutputPipe output;
    TerminalConsole console(pseudoTerminal.terminal(), output.writeEnd());

    EXPECT_FALSE(console.keyWaiting());
    // Read after the first keyWaiting(), by which time the console must have switched the terminal
    // to key-by-key input.
    const termios watching = pseudoTerminal.settings();
    EXPECT_EQ(watching.c_lflag & ICANON, 0u) << "a key must count before Enter";
    EXPECT_EQ(watching.c_lflag & ECHO, 0u) << "the key must not show";
    EXPECT_NE(watching.c_lflag & ISIG, 0u) << "Ctrl+C must still end the program";

    pseudoTerminal.type("y");
    EXPECT_TRUE(keyArrives(console));
    EXPECT_TRUE(console.keyWaiting()) << "the key stays waiting";
    // Read from the very terminal the console watched: had one of the looks above consumed the
    // key, this would give 0.
    EXPECT_EQ(pseudoTerminal.takeWaitingKey(), 'y');

    console.restore();
    EXPECT_TRUE(pseudoTerminal.asFound());
}

TEST(TerminalConsole, LeavesTheTerminalAsFoundWhenDestroyed)
{
    const PseudoTerminal pseudoTerminal;
    ASSERT_TRUE(pseudoTerminal.opened());
    const OutputPipe output;
    {
        // The inner block ends the console's life before the last check. restore() is not called,
        // so the destructor alone has to put the settings back. The assertion that they did change
        // keeps that check from passing on a terminal nobody touched.
        TerminalConsole console(pseudoTerminal.terminal(), output.writeEnd());
        EXPECT_FALSE(console.keyWaiting());
        ASSERT_FALSE(pseudoTerminal.asFound());
    }
    EXPECT_TRUE(pseudoTerminal.asFound());
}

// Runs `child` in a process of its own and gives its wait status.
template <typename Child>
int statusOfChild(Child child)
{
    // The child gets copies of the open descriptors and so acts on the same terminal as the
    // parent. It leaves through _exit(), which skips exit handlers and the flushing of inherited
    // output buffers; otherwise buffered test output could appear twice. Status 0 means that
    // `child` returned.
    const pid_t process = fork();
    if (process == 0) {
        child();
        _exit(0);
    }
    int status = 0;
    waitpid(process, &status, 0);
    return status;
}

// Exit codes for the child's own findings, distinct from 0 for a normal return and from 128 plus a
// signal number.
constexpr int terminalNotChanged = 3;
constexpr int terminalNotRestored = 4;

class FatalSignal : public testing::TestWithParam<int> {};

TEST_P(FatalSignal, PutsTheTerminalBackAndStillEndsTheProgram)
{
    const int signalNumber = GetParam();
    const PseudoTerminal pseudoTerminal;
    ASSERT_TRUE(pseudoTerminal.opened());
    const int status = statusOfChild([&pseudoTerminal, signalNumber] {
        // A shell may start a test with SIGINT ignored; the program would
        // meet it with its default action.
        std::signal(signalNumber, SIG_DFL);
        const Descriptor output(open("/dev/null", O_WRONLY));
        TerminalConsole console(pseudoTerminal.terminal(), output.get());
        console.keyWaiting();
        if (pseudoTerminal.asFound()) {
            _exit(terminalNotChanged);
        }
        // The handler is expected to end the child here. If it returned, the console's destructor
        // would restore the terminal as well, and only exit status 0 would give the difference
        // away.
        raise(signalNumber);
    });
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    // SIGINT is 2, for example, so the expected status is 130, the value a shell reports for a
    // program ended by that signal. The child must exit with it, not be killed by the signal.
    EXPECT_EQ(WEXITSTATUS(status), 128 + signalNumber);
    // Settings belong to the terminal, not to the process that made them, so the parent sees what
    // the child left behind.
    EXPECT_TRUE(pseudoTerminal.asFound());
}

INSTANTIATE_TEST_SUITE_P(TerminalConsole, FatalSignal, testing::Values(SIGINT, SIGQUIT, SIGTERM, SIGHUP));

TEST(TerminalConsole, LeavesAnIgnoredHangupIgnoredAndForgetsTheSettingsOnceRestored)
{
    const PseudoTerminal pseudoTerminal;
    ASSERT_TRUE(pseudoTerminal.opened());
    const int status = statusOfChild([&pseudoTerminal] {
        std::signal(SIGHUP, SIG_IGN);
        std::signal(SIGINT, SIG_DFL);
        const Descriptor output(open("/dev/null", O_WRONLY));
        TerminalConsole console(pseudoTerminal.terminal(), output.get());
        console.keyWaiting();
        // Had the console put its handler over the ignored signal, the child would exit here with
        // 128 + SIGHUP and fail the status check below.
        raise(SIGHUP);
        console.restore();
        if (!pseudoTerminal.asFound()) {
            _exit(terminalNotRestored);
        }
        // Settings made after the console gave the terminal back are not
        // the console's to undo when a signal ends the program later.
        termios later = pseudoTerminal.settings();
        // Turning echo off leaves a mark for the parent to find. A handler that wrote the saved
        // settings a second time would turn it on again.
        later.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(pseudoTerminal.terminal(), TCSANOW, &later);
        raise(SIGINT);
    });
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGINT);
    EXPECT_EQ(pseudoTerminal.settings().c_lflag & ECHO, 0u);
}

} // namespace
} // namespace biorhythm
