// The "bio" file of any bytes: every line read holds at most 255 characters
// and never a carriage return, a line feed or code 26; together the lines
// hold every other character before the first code 26, in order, each piece
// between line ends read as UTF-8 in code page 437 (a byte-order mark at the
// start skipped); and after the last line each further read fails with
// readPastEnd.

#include "FuzzCheck.h"
#include "platform/files/TextFile.h"
#include "platform/text/CodePage437Text.h"
#include "platform/text/LineLength.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

namespace biorhythm::fuzzing {
namespace {

constexpr char endOfFileMark = 26;

std::string& filePath()
{
    static std::string path;
    return path;
}

void removeFile()
{
    ::unlink(filePath().c_str());
}

void writeFile(const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(filePath().c_str(), "wb");
    require(file != nullptr, "the input cannot be written to a file");
    require(std::fwrite(data, 1, size, file) == size, "the input cannot be written to a file");
    require(std::fclose(file) == 0, "the input cannot be written to a file");
}

// What the lines must hold between them: the text before the first code 26
// without its line ends, which cut a character short as the end does.
std::string expectedCharacters(const std::string& content)
{
    std::string_view text = std::string_view(content).substr(0, content.find(endOfFileMark));
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    std::string expected;
    while (!text.empty()) {
        const std::size_t lineEnd = std::min(text.find_first_of("\r\n"), text.size());
        expected += codePage437FromUtf8(text.substr(0, lineEnd));
        text.remove_prefix(std::min(lineEnd + 1, text.size()));
    }
    return expected;
}

} // namespace
} // namespace biorhythm::fuzzing

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    using namespace biorhythm::fuzzing;
    char pattern[] = "/tmp/biorhythm-fuzz-text-file-XXXXXX";
    const int descriptor = ::mkstemp(pattern);
    require(descriptor >= 0, "no temporary file can be made");
    ::close(descriptor);
    filePath() = pattern;
    std::atexit(removeFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace biorhythm;
    using namespace biorhythm::fuzzing;
    writeFile(data, size);
    const std::string content(reinterpret_cast<const char*>(data), size);

    TextFile file;
    file.open(filePath());
    std::string characters;
    // Each line but the last takes at least one byte, so this many reads
    // must reach the end.
    const std::size_t readLimit = size + 1;
    std::size_t reads = 0;
    for (;; ++reads) {
        require(reads <= readLimit, "the reads do not come to an end");
        std::string line;
        const auto failure = failureOf([&] { line = file.readLine(); });
        if (failure) {
            require(*failure == FailureCode::readPastEnd, "a read fails with a code other than readPastEnd");
            break;
        }
        require(line.size() <= maximumLineLength, "a line holds more than 255 characters");
        require(line.find_first_of("\r\n\x1a") == std::string::npos,
                "a line holds a carriage return, a line feed or code 26");
        characters += line;
    }
    require(characters == expectedCharacters(content), "the lines do not hold the file's characters in order");
    require(failureOf([&] { file.readLine(); }) == FailureCode::readPastEnd, "a read after the end does not fail");
    return 0;
}
