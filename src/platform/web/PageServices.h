#pragma once

#include "platform/services/ScreenServices.h"
#include "platform/web/ChartFigures.h"
#include "platform/web/PageBridge.h"
#include "platform/web/RememberedFile.h"
#include "platform/web/TextPage.h"

#include <optional>
#include <string>

namespace biorhythm {

// The program's services as the page gives them: the display and keys of
// the services it wraps, the file "bio" from the page's storage, and, each
// time the program waits, the words on the screen (its text rows as
// printed, with each line typed where it was typed) and whether the chart's
// question is being asked told to the page, for its readers and its
// buttons; the line being typed is told as it changes, and each chart's
// dates and figures once it is drawn.
class PageServices final : public ScreenServices {
public:
    // typedLine is the line the wrapped services are reading, as it stands.
    PageServices(ScreenServices& services, std::optional<std::string> rememberedBirthDate,
                 const std::string& typedLine);

    // The chart is up: its question follows until the next screen. The page
    // is told its dates, for its address, and its figures, for its readers.
    void chartShown(const ChartFigures& figures);

    void setGraphicsMode() override;
    void setTextColour(int colour) override { services_.setTextColour(colour); }
    void setBackgroundColour(int colour) override { services_.setBackgroundColour(colour); }
    void clearScreen() override;
    void moveCursor(int row, int column) override;
    void printText(std::string_view text) override;
    void printNumber(Extended value) override;
    void endLine() override;
    void drawLine(Extended x1, Extended y1, Extended x2, Extended y2, int colour, std::uint16_t style) override
    {
        services_.drawLine(x1, y1, x2, y2, colour, style);
    }
    void drawLineTo(Extended x2, Extended y2, int colour, std::uint16_t style) override
    {
        services_.drawLineTo(x2, y2, colour, style);
    }
    void drawBox(Extended x1, Extended y1, Extended x2, Extended y2) override { services_.drawBox(x1, y1, x2, y2); }
    void plotPoint(Extended x, Extended y) override { services_.plotPoint(x, y); }

    bool keyWaiting() override;
    std::string readKey() override;
    std::string readLine() override;

    std::string todayText() override { return services_.todayText(); }
    std::string commandLineText() override { return services_.commandLineText(); }
    void openTextFile(std::string_view name) override;
    std::string readTextLine() override { return file_.readLine(); }
    void closeTextFile() override { file_.close(); }
    void endProgram() override;

private:
    void tellPage(page::Awaited awaited);
    // The line typed stays in the rows where it was echoed.
    void lineEntered();

    ScreenServices& services_;
    std::optional<std::string> bioContents_;
    RememberedFile file_;
    TextPage rows_;
    const std::string& typedLine_;
    bool question_ = false;
    bool changed_ = true;
    std::optional<page::Awaited> toldAwaited_;
};

} // namespace biorhythm
