#include "platform/services/LineEditor.h"

#include "platform/screen/EmulatedScreen.h"
#include "platform/services/PcKeys.h"
#include "platform/text/LineLength.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace biorhythm {

namespace {

// Where an echoed character stands, with its row counted from the top of
// everything ever shown, so that it can be found again after a scroll.
struct EchoPlace {
    std::uint64_t absoluteRow = 0;
    int column = 1;
};

class LineEcho {
public:
    explicit LineEcho(EmulatedScreen& screen) : screen_(screen) {}

    // The cursor is the cell under it inverted: what is lit there turns
    // black and the rest takes the text colour. Hiding it gives the cell
    // back as it was, so the cursor passes over earlier text unharmed.
    void showCursor(bool visible)
    {
        if (!visible) {
            if (shownCell_) {
                screen_.setCellPixels(shownRow_, shownColumn_, *shownCell_);
                shownCell_.reset();
            }
            return;
        }
        // While the move past column 80 is pending there is no cell to show.
        if (shownCell_ || screen_.cursorColumn() > EmulatedScreen::columns) {
            return;
        }
        shownRow_ = screen_.cursorRow();
        shownColumn_ = screen_.cursorColumn();
        shownCell_ = screen_.cellPixels(shownRow_, shownColumn_);
        EmulatedScreen::CellPixels inverted{};
        const auto textColour = static_cast<std::uint8_t>(screen_.textColour());
        // std::transform, not its ranges form: the web page's C++ library
        // lacks the ranges algorithms.
        std::transform(shownCell_->begin(), shownCell_->end(), inverted.begin(),
                       [textColour](std::uint8_t colour) { return colour == 0 ? textColour : std::uint8_t{0}; });
        screen_.setCellPixels(shownRow_, shownColumn_, inverted);
    }

    void echo(char character)
    {
        screen_.printText(std::string_view(&character, 1));
        // Rows count from 1: the row is never negative.
        places_.push_back(
            {static_cast<std::uint64_t>(screen_.cursorRow()) + screen_.scrollCount(), screen_.cursorColumn() - 1});
    }

    void unEcho()
    {
        const EchoPlace place = places_.back();
        places_.pop_back();
        const auto row = static_cast<std::int64_t>(place.absoluteRow - screen_.scrollCount());
        if (row < 1) {
            // Scrolled off the top: nothing left to erase there.
            screen_.moveCursor(1, 1);
            return;
        }
        screen_.fillCell(static_cast<int>(row), place.column, 0);
        screen_.moveCursor(static_cast<int>(row), place.column);
    }

private:
    EmulatedScreen& screen_;
    std::vector<EchoPlace> places_;
    std::optional<EmulatedScreen::CellPixels> shownCell_;
    int shownRow_ = 1;
    int shownColumn_ = 1;
};

bool isKey(const std::string& key, char code)
{
    return key.size() == 1 && key[0] == code;
}

} // namespace

std::string editLine(EmulatedScreen& screen, const std::function<std::string()>& nextKey, std::string* lineShown)
{
    LineEcho echo(screen);
    std::string line;
    const auto tell = [lineShown, &line] {
        if (lineShown != nullptr) {
            *lineShown = line;
        }
    };
    tell();
    for (;;) {
        echo.showCursor(true);
        const std::string key = nextKey();
        if (key.empty()) {
            continue;
        }
        if (isKey(key, keyCode::enter)) {
            echo.showCursor(false);
            screen.endLine();
            return firstField(line);
        }
        if (isKey(key, keyCode::backspace) || key == extendedKey(scanCode::left)) {
            if (!line.empty()) {
                echo.showCursor(false);
                line.pop_back();
                echo.unEcho();
                tell();
            }
            continue;
        }
        if (isKey(key, keyCode::escape)) {
            echo.showCursor(false);
            if (!line.empty()) {
                while (!line.empty()) {
                    line.pop_back();
                    echo.unEcho();
                }
                tell();
            }
            continue;
        }
        if (line.size() >= maximumLineLength) {
            continue;
        }
        // A key without a character goes in as its code 0.
        const char character = key[0];
        echo.showCursor(false);
        echo.echo(character);
        line += character;
        tell();
    }
}

std::string firstField(std::string_view line)
{
    std::size_t start = 0;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t' || line[start] == '\n')) {
        ++start;
    }
    const std::string_view rest = line.substr(start);
    if (!rest.empty() && rest.front() == '"') {
        const std::string_view quoted = rest.substr(1);
        return std::string(quoted.substr(0, quoted.find('"')));
    }
    return std::string(rest.substr(0, rest.find(',')));
}

} // namespace biorhythm
