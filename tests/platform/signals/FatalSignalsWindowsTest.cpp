#include "platform/signals/FatalSignals.h"

#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX 1
#endif
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace biorhythm {
namespace {

// A name in the temporary folder for each purpose. The death test's
// process runs its test alone, again up to the statement, and must come to
// the same names: nothing may depend on the tests that ran before.
std::string scratchName(const char* purpose)
{
    std::string folder(MAX_PATH + 1, '\0');
    folder.resize(GetTempPathA(static_cast<DWORD>(folder.size()), folder.data()));
    return folder + "biorhythm-signals-" + purpose;
}

// Makes an empty file; its identity as GetFileInformationByHandle gives it.
FileIdentity makeFile(const std::string& path)
{
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return {};
    }
    BY_HANDLE_FILE_INFORMATION found{};
    GetFileInformationByHandle(file, &found);
    CloseHandle(file);
    return FileIdentity{.volume = found.dwVolumeSerialNumber,
                        .file = (static_cast<std::uint64_t>(found.nFileIndexHigh) << 32U) | found.nFileIndexLow};
}

bool exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Ctrl+C reaches every program on the console: only where the test runs on
// one (under Wine, a terminal) can it be sent.
bool onAConsole()
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

void countPutBack()
{
    // Seen by the test through the exit status only: a put-back that did
    // not run leaves this file.
    DeleteFileA(std::getenv("BIORHYTHM_PUT_BACK_FILE"));
}

// In the death test's own process: Ctrl+C handled as a program started in
// the usual way would meet it, then sent, and waited for.
[[noreturn]] void interruptedAfter(void (*registration)())
{
    SetConsoleCtrlHandler(nullptr, FALSE);
    takeFatalSignals();
    registration();
    GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    Sleep(20000);
    std::exit(0);
}

class CtrlC : public testing::Test {
protected:
    void SetUp() override
    {
        if (!onAConsole()) {
            GTEST_SKIP() << "no console to send Ctrl+C on";
        }
        // The test's own process lets the Ctrl+C meant for its child pass.
        SetConsoleCtrlHandler(nullptr, TRUE);
        testing::FLAGS_gtest_death_test_style = "threadsafe";
    }
    void TearDown() override { SetConsoleCtrlHandler(nullptr, FALSE); }
};

std::string fileToRemove;
std::string reservedName;
FileIdentity reservedIdentity;

TEST_F(CtrlC, EndsWithStatus130TheFileBeingWrittenRemovedAndTheConsolePutBack)
{
    fileToRemove = scratchName("written");
    const std::string putBackWitness = scratchName("put-back");
    makeFile(putBackWitness);
    _putenv_s("BIORHYTHM_PUT_BACK_FILE", putBackWitness.c_str());
    EXPECT_EXIT(interruptedAfter([] {
                    const FatalSignalsHeld held;
                    makeFile(fileToRemove);
                    removeFileOnSignal(fileToRemove);
                    putBackOnSignal(countPutBack);
                }),
                testing::ExitedWithCode(130), "");
    EXPECT_FALSE(exists(fileToRemove));
    EXPECT_FALSE(exists(putBackWitness)) << "the put-back did not run";
    DeleteFileA(putBackWitness.c_str());
}

// The name reserved for a screenshot is removed only while it holds the
// empty file that reserved it; once the picture took its place it stays.
TEST_F(CtrlC, RemovesAReservedNameOnlyWhileItHoldsTheFileThatReservedIt)
{
    struct Case {
        const char* description;
        bool replacedBeforeTheSignal;
    };
    for (const Case testCase : {Case{"still-reserved", false}, Case{"replaced-by-the-picture", true}}) {
        reservedName = scratchName(testCase.description);
        reservedIdentity = makeFile(reservedName);
        if (testCase.replacedBeforeTheSignal) {
            EXPECT_EXIT(interruptedAfter([] {
                            removeReservedNameOnSignal(reservedName, reservedIdentity);
                            // As the finished picture takes the name: made
                            // while the reserving file still holds it.
                            const std::string picture = reservedName + ".png";
                            makeFile(picture);
                            MoveFileExA(picture.c_str(), reservedName.c_str(), MOVEFILE_REPLACE_EXISTING);
                        }),
                        testing::ExitedWithCode(130), "");
        } else {
            EXPECT_EXIT(interruptedAfter([] { removeReservedNameOnSignal(reservedName, reservedIdentity); }),
                        testing::ExitedWithCode(130), "");
        }
        EXPECT_EQ(exists(reservedName), testCase.replacedBeforeTheSignal) << testCase.description;
        DeleteFileA(reservedName.c_str());
    }
}

} // namespace
} // namespace biorhythm
