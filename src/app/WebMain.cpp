#include "app/Driver.h"
#include "app/RefusalMessage.h"
#include "platform/Clock.h"
#include "platform/StandardServices.h"
#include "platform/web/PageBridge.h"
#include "platform/web/PageCommandLine.h"
#include "platform/web/PageServices.h"
#include "platform/web/PageText.h"
#include "platform/web/WebBackEnd.h"

#include <string>
#include <string_view>

int main()
{
    using namespace biorhythm;
    const std::string commandLine = commandLineFromQuery(page::query());
    for (;;) {
        WebBackEnd backEnd;
        StandardServices services(backEnd, commandLine, Clock{});
        // What the page remembers counts from the next run on.
        PageServices pageServices(services, page::rememberedBirthDate());
        runProgram(
            pageServices,
            [&pageServices](const std::string& birthDateText) {
                page::chartShown(pageTextFromCodes(birthDateText));
                pageServices.chartShown();
            },
            [](const DateRefusal& refusal) {
                // The window's line on standard error, without the
                // program's name: the page is the program.
                constexpr std::string_view name = "biorhythm";
                const std::string message = refusalMessage(name, refusal);
                page::showRefusal(message.substr(name.size() + 2));
            });
        backEnd.waitForRestart();
    }
}
