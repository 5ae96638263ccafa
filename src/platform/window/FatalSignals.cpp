#include "platform/window/FatalSignals.h"

#include <array>
#include <atomic>
#include <csignal>
#include <unistd.h>

namespace biorhythm {

namespace {

constexpr std::array<int, 4> fatalSignals{SIGINT, SIGQUIT, SIGTERM, SIGHUP};
constexpr int signalExitBase = 128;

// All the handler can reach. The settings are written before the flag that
// makes them count and the flag is cleared first, so a signal in between
// sees either nothing or whole settings.
termios keptSettings{};
volatile std::sig_atomic_t keptDescriptor = -1;
volatile std::sig_atomic_t settingsKept = 0;

// Only async-signal-safe calls: tcsetattr and _exit. Nothing is flushed or
// destroyed, since the signal may have come in the middle of any of it.
void endOnSignal(int signalNumber)
{
    if (settingsKept != 0) {
        tcsetattr(keptDescriptor, TCSANOW, &keptSettings);
    }
    _exit(signalExitBase + signalNumber);
}

} // namespace

void takeFatalSignals()
{
    struct sigaction handler {};
    handler.sa_handler = endOnSignal;
    // One ending at a time: a second signal waits and is never handled.
    sigemptyset(&handler.sa_mask);
    for (const int signalNumber : fatalSignals) {
        sigaddset(&handler.sa_mask, signalNumber);
    }
    handler.sa_flags = 0;
    for (const int signalNumber : fatalSignals) {
        struct sigaction current {};
        if (sigaction(signalNumber, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) {
            continue;
        }
        sigaction(signalNumber, &handler, nullptr);
    }
}

void keepTerminalForSignals(int descriptor, const termios& settings)
{
    settingsKept = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    keptSettings = settings;
    keptDescriptor = descriptor;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    settingsKept = 1;
}

void forgetTerminalForSignals()
{
    settingsKept = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

} // namespace biorhythm
