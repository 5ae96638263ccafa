#include "app/Driver.h"
#include "app/RefusalMessage.h"
#include "platform/services/Clock.h"
#include "platform/services/StandardServices.h"
#include "platform/web/PageBridge.h"
#include "platform/web/PageCommandLine.h"
#include "platform/web/PageServices.h"
#include "platform/web/PageText.h"
#include "platform/web/WebBackEnd.h"

#include <exception>
#include <new>
#include <string>
#include <string_view>

namespace {

void runForever()
{
    using namespace biorhythm;
    for (;;) {
        // Each run reads the address as it is then, as a program started
        // again reads its command line.
        WebBackEnd backEnd;
        StandardServices services(backEnd, commandLineFromQuery(page::query()), Clock{});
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

} // namespace

int main()
{
    try {
        runForever();
    } catch (const std::bad_alloc&) {
        biorhythm::page::showStopped("out of memory");
    } catch (const std::exception& error) {
        biorhythm::page::showStopped(error.what());
    }
    return 1;
}
