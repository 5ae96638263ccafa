#include "platform/signals/FatalSignals.h"

#include <array>
#include <atomic>
#include <climits>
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
termios keptSettings{};
volatile std::sig_atomic_t keptDescriptor = -1;
volatile std::sig_atomic_t settingsKept = 0;
std::array<char, PATH_MAX> keptFile{};
volatile std::sig_atomic_t fileKept = 0;
std::array<char, PATH_MAX> reservedName{};
dev_t reservedDevice = 0;
ino_t reservedInode = 0;
volatile std::sig_atomic_t nameReserved = 0;

// Whether the reserved name still holds the empty file that reserved it.
bool stillReserved()
{
    struct stat found {};
    return lstat(reservedName.data(), &found) == 0 && found.st_dev == reservedDevice && found.st_ino == reservedInode;
}

// Only async-signal-safe calls: lstat, unlink, tcsetattr and _exit. Nothing is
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
    if (settingsKept != 0) {
        tcsetattr(keptDescriptor, TCSANOW, &keptSettings);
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

void removeReservedNameOnSignal(const std::string& path, dev_t device, ino_t inode)
{
    forgetReservedNameForSignals();
    if (path.size() >= reservedName.size()) {
        return;
    }
    std::memcpy(reservedName.data(), path.c_str(), path.size() + 1);
    reservedDevice = device;
    reservedInode = inode;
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

FatalSignalsHeld::FatalSignalsHeld()
{
    const sigset_t fatal = fatalSignalSet();
    pthread_sigmask(SIG_BLOCK, &fatal, &previous_);
}

FatalSignalsHeld::~FatalSignalsHeld()
{
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

} // namespace biorhythm
