#pragma once

#include <string>

namespace biorhythm {

// A fresh folder of its own for one test on Windows, in the user's
// temporary folder, removed with everything in it when the test ends. Its
// path is UTF-8, as the program's paths are.
class WindowsScratch {
public:
    WindowsScratch();
    ~WindowsScratch();
    WindowsScratch(const WindowsScratch&) = delete;
    WindowsScratch& operator=(const WindowsScratch&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "\\" + name; }

private:
    std::string path_;
};

// Small helpers on UTF-8 paths, through the wide calls.
void writeWholeFile(const std::string& path, const std::string& content);
std::string wholeFile(const std::string& path);
bool exists(const std::string& path);
// The names in a folder, hidden ones too.
std::string namesIn(const std::string& folder);
// Windows' attributes of the file (FILE_ATTRIBUTE_...).
unsigned long attributesOf(const std::string& path);

} // namespace biorhythm
