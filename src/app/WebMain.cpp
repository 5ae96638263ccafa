#include "app/Driver.h"
#include "platform/services/Clock.h"
#include "platform/services/StandardServices.h"
#include "platform/web/PageBridge.h"
#include "platform/web/PageCommandLine.h"
#include "platform/web/PageText.h"
#include "platform/web/WebBackEnd.h"

#include <cstdio>
#include <optional>
#include <string>

namespace {

// The birth date the page remembers is the program's file "bio", made anew
// for every run so that remembering or forgetting counts from the next.
void placeBioFile(const std::optional<std::string>& rememberedBirthDate)
{
    std::remove("bio");
    if (!rememberedBirthDate) {
        return;
    }
    std::FILE* file = std::fopen("bio", "wb");
    if (file == nullptr) {
        return;
    }
    // UTF-8, as the program reads "bio".
    const std::string line = *rememberedBirthDate + "\r\n";
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
}

} // namespace

int main()
{
    using namespace biorhythm;
    const std::string commandLine = commandLineFromQuery(page::query());
    for (;;) {
        placeBioFile(page::rememberedBirthDate());
        WebBackEnd backEnd;
        StandardServices services(backEnd, commandLine, Clock{});
        runProgram(services,
                   [](const std::string& birthDateText) { page::chartShown(pageTextFromCodes(birthDateText)); });
        backEnd.waitForRestart();
    }
}
