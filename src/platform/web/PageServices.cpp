/*
 * Passes the program's calls on to the wrapped services while keeping a copy of the printed text
 * in rows_. Printing and clearing only mark that copy as changed; the page hears of it when the
 * program next asks for a key or a line, or ends. A flag set by a chart makes such a wait count as
 * an answer to its question.
 */
#include "platform/web/PageServices.h"

#include "platform/web/PageBridge.h"
#include "runtime/NumberText.h"

namespace biorhythm {

// services and typedLine are kept as references, so both must outlive this object.
PageServices::PageServices(ScreenServices& services, std::optional<std::string> rememberedBirthDate,
                           const std::string& typedLine)
    : services_(services), typedLine_(typedLine)
{
    // The file holds the remembered date as one line, as the program would
    // have found it on a disk.
    if (rememberedBirthDate) {
        bioContents_ = *rememberedBirthDate + "\r\n";
    }
}

void PageServices::chartShown(const ChartFigures& figures)
{
    question_ = true;
    changed_ = true;
    page::chartShown(figures);
}

void PageServices::setGraphicsMode()
{
    services_.setGraphicsMode();
    rows_.clear();
    changed_ = true;
}

void PageServices::clearScreen()
{
    services_.clearScreen();
    rows_.clear();
    question_ = false;
    changed_ = true;
}

void PageServices::moveCursor(int row, int column)
{
    services_.moveCursor(row, column);
    rows_.moveCursor(row, column);
}

void PageServices::printText(std::string_view text)
{
    services_.printText(text);
    rows_.print(text);
    changed_ = true;
}

void PageServices::printNumber(Extended value)
{
    services_.printNumber(value);
    // The blank keeps the number apart from text printed after it in the same row.
    rows_.print(numberToText(value) + ' ');
    changed_ = true;
}

void PageServices::endLine()
{
    services_.endLine();
    rows_.endLine();
}

bool PageServices::keyWaiting()
{
    tellPage(question_ ? page::Awaited::answer : page::Awaited::anyKey);
    return services_.keyWaiting();
}

std::string PageServices::readKey()
{
    tellPage(question_ ? page::Awaited::answer : page::Awaited::anyKey);
    return services_.readKey();
}

std::string PageServices::readLine()
{
    // A line being read is not the chart's question, and the page must know this before the
    // wrapped call blocks.
    question_ = false;
    tellPage(page::Awaited::line);
    std::string line = services_.readLine();
    // Works from typedLine_, not from the line returned, so the wrapped services must leave the
    // typed text standing when they return.
    lineEntered();
    return line;
}

void PageServices::lineEntered()
{
    // The line stays on the screen where it was typed, as its echo did.
    rows_.print(typedLine_);
    rows_.endLine();
    changed_ = true;
    page::showTypedLine({});
}

void PageServices::openTextFile(std::string_view name)
{
    // "bio" is the only file the program opens.
    file_.open(name == "bio" ? bioContents_ : std::nullopt);
}

void PageServices::endProgram()
{
    question_ = false;
    rows_.clear();
    changed_ = true;
    services_.endProgram();
    tellPage(page::Awaited::anyKey);
}

// Tells the page only when the rows or the kind of wait differ from the last telling, so a program
// that polls for keys doesn't repeat the same words.
void PageServices::tellPage(page::Awaited awaited)
{
    if (changed_ || toldAwaited_ != awaited) {
        page::showWords(rows_.shownText(), awaited);
        changed_ = false;
        toldAwaited_ = awaited;
    }
}

} // namespace biorhythm
