#include "platform/files/WindowsDeviceNames.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace biorhythm {
namespace {

// Windows opens a device for these names in any folder: a settings file or
// a picture written there would go to the device, and a named pipe would
// be connected to, so each must be known before anything is opened.
TEST(WindowsDeviceNames, TellsDevicesAndPipesFromFilesByTheNameAlone)
{
    struct Case {
        std::string path;
        std::optional<FileKind> kind;
    };
    const Case cases[] = {
        {"NUL", FileKind::characterDevice},
        {"nul", FileKind::characterDevice},
        {"C:\\pictures\\NUL.png", FileKind::characterDevice},
        {"folder/con", FileKind::characterDevice},
        {"CONOUT$", FileKind::characterDevice},
        {"COM1:", FileKind::characterDevice},
        {"lpt9", FileKind::characterDevice},
        {"AUX ", FileKind::characterDevice},
        {"C:NUL", FileKind::characterDevice},
        {"\\\\.\\pipe\\charts", FileKind::fifo},
        {"//./PIPE/charts", FileKind::fifo},
        {"\\\\.\\COM3", FileKind::characterDevice},
        {"\\\\.\\pipe", FileKind::characterDevice},
        // Names that only look like them are files.
        {"COM0", std::nullopt},
        {"COM10", std::nullopt},
        {"console.png", std::nullopt},
        {"NUL\\chart.png", std::nullopt},
        {"C:\\Users\\ada\\Pictures\\chart.png", std::nullopt},
        {"\\\\server\\share\\nullable", std::nullopt},
        {"\\\\?\\C:\\chart.png", std::nullopt},
        {"Été/日本.png", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(windowsDeviceKind(c.path), c.kind) << c.path;
    }
}

} // namespace
} // namespace biorhythm
