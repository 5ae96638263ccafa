#include "platform/signals/FatalSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace biorhythm {
namespace {

// What the child process wrote to the test, read once it has ended.
class Report {
public:
    Report()
    {
        std::array<int, 2> ends{-1, -1};
        if (pipe(ends.data()) == 0) {
            readEnd_ = ends[0];
            writeEnd = ends[1];
        }
    }
    ~Report() { close(readEnd_); }
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    std::string read()
    {
        close(writeEnd);
        std::string text;
        std::array<char, 64> buffer{};
        ssize_t count = 0;
        while ((count = ::read(readEnd_, buffer.data(), buffer.size())) > 0) {
            text.append(buffer.data(), static_cast<std::size_t>(count));
        }
        return text;
    }

    // Where the child writes; a global, so that a put-back reaches it.
    static inline int writeEnd = -1;

private:
    int readEnd_ = -1;
};

void tell(char mark)
{
    if (write(Report::writeEnd, &mark, 1) != 1) {
        _exit(1);
    }
}

// Runs `child` in a process of its own with the fatal signals taken, and
// gives its wait status.
template <typename Child>
int statusOfChild(Child child)
{
    const pid_t process = fork();
    if (process == 0) {
        // A shell may start a test with the signal ignored.
        std::signal(SIGTERM, SIG_DFL);
        takeFatalSignals();
        child();
        _exit(0);
    }
    int status = 0;
    waitpid(process, &status, 0);
    return status;
}

TEST(FatalSignalsHeld, NestedHoldsKeepASignalWaitingUntilTheOutermostEnds)
{
    Report report;
    const int status = statusOfChild([] {
        const FatalSignalsHeld outer;
        {
            const FatalSignalsHeld inner;
            raise(SIGTERM);
        }
        tell('o');
    });
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    EXPECT_EQ(report.read(), "o") << "the signal came before the outer hold ended";
}

TEST(FatalSignals, RunsEveryPutBackRegisteredOnceAndNoneForgotten)
{
    Report report;
    const int status = statusOfChild([] {
        putBackOnSignal([] { tell('a'); });
        const PutBackForSignals twice = [] { tell('b'); };
        putBackOnSignal(twice);
        putBackOnSignal(twice);
        const PutBackForSignals forgotten = [] { tell('x'); };
        putBackOnSignal(forgotten);
        forgetPutBackForSignals(forgotten);
        raise(SIGTERM);
    });
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    std::string ran = report.read();
    std::ranges::sort(ran);
    EXPECT_EQ(ran, "ab");
}

} // namespace
} // namespace biorhythm
