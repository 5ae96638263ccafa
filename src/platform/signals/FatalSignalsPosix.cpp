#include "platform/signals/FatalSignals.h"

#include <array>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace biorhythm {

namespace {

// Besides those a user sends to end a program, the two user signals and an
// alarm, whose default is to end it too: none of the program's libraries
// uses them, and ended by one the program would leave its terminal and its
// new file as they were.
constexpr std::array<int, 8> fatalSignals{SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGXFSZ, SIGUSR1, SIGUSR2, SIGALRM};
constexpr int signalExitBase = 128;

// All the handler can reach. Each item is written before the flag that
// makes it count and the flag is cleared first, so a signal in between sees
// either nothing or the whole item.
constexpr std::size_t putBackSlots = 4;
std::array<PutBackForSignals, putBackSlots> keptPutBacks{};
std::array<volatile std::sig_atomic_t, putBackSlots> putBacksKept{};
std::array<char, PATH_MAX> keptFile{};
volatile std::sig_atomic_t fileKept = 0;
std::array<char, PATH_MAX> reservedName{};
FileIdentity reservedIdentity{};
volatile std::sig_atomic_t nameReserved = 0;

// Whether the reserved name still holds the empty file that reserved it.
bool stillReserved()
{
    struct stat found {};
    return lstat(reservedName.data(), &found) == 0
           && static_cast<std::uint64_t>(found.st_dev) == reservedIdentity.volume
           && static_cast<std::uint64_t>(found.st_ino) == reservedIdentity.file;
}

// Only async-signal-safe calls: lstat, unlink, the terminal's put-back
// (tcsetattr) and _exit. Nothing is
// flushed or destroyed, since the signal may have come in the middle of any
// of it.
void endOnSignal(int signalNumber)
{
    if (fileKept != 0) {
        unlink(keptFile.data());
    }
    if (nameReserved != 0 && stillReserved()) {
        unlink(reservedName.data());
    }
    for (std::size_t slot = 0; slot < putBackSlots; ++slot) {
        if (putBacksKept[slot] != 0) {
            keptPutBacks[slot]();
        }
    }
    _exit(signalExitBase + signalNumber);
}

sigset_t fatalSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signalNumber : fatalSignals) {
        sigaddset(&set, signalNumber);
    }
    return set;
}

} // namespace

void takeFatalSignals()
{
    struct sigaction handler {};
    handler.sa_handler = endOnSignal;
    // One ending at a time: a second signal waits and is never handled.
    handler.sa_mask = fatalSignalSet();
    handler.sa_flags = 0;
    // Each handler is set at once and an ignored signal's disposition put
    // back after, one call a signal where most are not ignored; the signals
    // wait meanwhile, so that none that was ignored is handled in between
    // (and one that came is dropped as the ignoring is put back).
    const FatalSignalsHeld held;
    for (const int signalNumber : fatalSignals) {
        struct sigaction previous {};
        if (sigaction(signalNumber, &handler, &previous) == 0 && previous.sa_handler == SIG_IGN) {
            sigaction(signalNumber, &previous, nullptr);
        }
    }
}

void putBackOnSignal(PutBackForSignals putBack)
{
    forgetPutBackForSignals(putBack);
    for (std::size_t slot = 0; slot < putBackSlots; ++slot) {
        if (putBacksKept[slot] == 0) {
            keptPutBacks[slot] = putBack;
            std::atomic_signal_fence(std::memory_order_seq_cst);
            putBacksKept[slot] = 1;
            return;
        }
    }
}

void forgetPutBackForSignals(PutBackForSignals putBack)
{
    for (std::size_t slot = 0; slot < putBackSlots; ++slot) {
        if (putBacksKept[slot] != 0 && keptPutBacks[slot] == putBack) {
            putBacksKept[slot] = 0;
        }
    }
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

void removeFileOnSignal(const std::string& path)
{
    forgetFileForSignals();
    if (path.size() >= keptFile.size()) {
        return;
    }
    std::memcpy(keptFile.data(), path.c_str(), path.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    fileKept = 1;
}

void removeReservedNameOnSignal(const std::string& path, FileIdentity identity)
{
    forgetReservedNameForSignals();
    if (path.size() >= reservedName.size()) {
        return;
    }
    std::memcpy(reservedName.data(), path.c_str(), path.size() + 1);
    reservedIdentity = identity;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    nameReserved = 1;
}

void forgetReservedNameForSignals()
{
    nameReserved = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

void forgetFileForSignals()
{
    fileKept = 0;
    forgetReservedNameForSignals();
}

namespace {

// The signals a thread let through before its outermost hold, put back as
// that hold ends.
thread_local int holdDepth = 0;
thread_local sigset_t maskBeforeHold{};

} // namespace

FatalSignalsHeld::FatalSignalsHeld()
{
    if (holdDepth++ == 0) {
        const sigset_t fatal = fatalSignalSet();
        pthread_sigmask(SIG_BLOCK, &fatal, &maskBeforeHold);
    }
}

FatalSignalsHeld::~FatalSignalsHeld()
{
    if (--holdDepth == 0) {
        pthread_sigmask(SIG_SETMASK, &maskBeforeHold, nullptr);
    }
}

} // namespace biorhythm
