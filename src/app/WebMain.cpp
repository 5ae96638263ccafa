#include "app/Driver.h"
#include "app/RefusalMessage.h"
#include "chart/CycleReadings.h"
#include "platform/services/Clock.h"
#include "platform/services/StandardServices.h"
#include "platform/text/CodePage437Text.h"
#include "platform/web/ChartFigures.h"
#include "platform/web/PageBridge.h"
#include "platform/web/PageCommandLine.h"
#include "platform/web/PageServices.h"
#include "platform/web/WebBackEnd.h"

#include <exception>
#include <new>
#include <string>
#include <string_view>

namespace {

// What the page is told of a chart: the chart's own readings of its curves,
// and the dates as the program took them. The address keeps its query when
// that is where the birth date came from.
biorhythm::ChartFigures figuresOf(const biorhythm::ChartShown& chart, const std::string& commandLine)
{
    using namespace biorhythm;
    ChartFigures figures;
    figures.birthDateText = utf8AsShown(chart.birthDate.sourceText);
    figures.birthDateFromAddress = chart.birthDate.sourceText == commandLine;
    figures.chartDateText = utf8AsShown(chart.chartDate.sourceText);
    const CycleReadings readings = readCycles(chart.daysLived);
    for (std::size_t index = 0; index < readings.size(); ++index) {
        const CycleReading& reading = readings[index];
        // The captions are the cycle table's literals.
        figures.cycles[index] = {reading.caption.data(), reading.level, reading.rising, reading.critical};
    }
    return figures;
}

void runForever()
{
    using namespace biorhythm;
    for (;;) {
        // Each run reads the address as it is then, as a program started
        // again reads its command line.
        WebBackEnd backEnd;
        const std::string commandLine = commandLineFromQuery(page::query());
        StandardServices services(backEnd, commandLine, Clock{});
        // What the page remembers counts from the next run on.
        PageServices pageServices(services, page::rememberedBirthDate(), services.typedLine());
        backEnd.followTypedLine(services.typedLine());
        runProgram(
            pageServices,
            [&pageServices, &commandLine](const ChartShown& chart) {
                pageServices.chartShown(figuresOf(chart, commandLine));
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
