/*
 * Builds the names of temporary files and reads the writer's process number back out of them. The
 * two functions share the prefix and suffix and have to change together.
 */
#include "platform/files/TemporaryFiles.h"

#include <charconv>

namespace biorhythm {

namespace {

constexpr std::string_view namePrefix = ".biorhythm-";
constexpr std::string_view nameSuffix = ".tmp";
// The letters that take the place of XXXXXX.
constexpr std::size_t randomLength = 6;

} // namespace

std::string temporaryFileTemplate(const std::string& folder, std::uint64_t process)
{
    std::string name = folder;
    name.append(namePrefix);
    name.append(std::to_string(process));
    name.append("-XXXXXX");
    name.append(nameSuffix);
    return name;
}

std::optional<std::uint64_t> temporaryFileWriter(std::string_view name)
{
    if (!name.starts_with(namePrefix) || !name.ends_with(nameSuffix)) {
        return std::nullopt;
    }
    name.remove_prefix(namePrefix.size());
    name.remove_suffix(nameSuffix.size());
    // At least one digit, the dash and six letters must remain. For ".biorhythm-42-abc123.tmp"
    // that is "42-abc123", whose dash at index 2 leaves "42" as the number.
    if (name.size() < randomLength + 2 || name[name.size() - randomLength - 1] != '-') {
        return std::nullopt;
    }
    const std::string_view number = name.substr(0, name.size() - randomLength - 1);
    std::uint64_t process = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), process);
    // Trailing characters, overflow and process 0 all mean that this is not a temporary file's
    // name.
    if (error != std::errc{} || end != number.data() + number.size() || process == 0) {
        return std::nullopt;
    }
    return process;
}

} // namespace biorhythm
