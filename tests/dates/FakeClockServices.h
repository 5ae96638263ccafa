/*
 * Gives code under test a fixed date of today and counts how often it is asked for. The other
 * screen operations overridden here throw through one shared helper, so a stray call ends the test
 * with the name of the operation in the message.
 */
#pragma once

#include "platform/ScreenServices.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace biorhythm::testSupport {

// Screen services that only know the date: the date step asks for nothing
// else, so any other call is a fault in the code under test.
class FakeClockServices final : public ScreenServices {
public:
    explicit FakeClockServices(std::string today) : today_(std::move(today)) {}

    // Lets a test check whether, and how many times, the date was asked for.
    int todayCalls() const noexcept { return todayCalls_; }

    std::string todayText() override
    {
        ++todayCalls_;
        // Handed back exactly as the test gave it, with no check of its form, so malformed or
        // empty dates can be tried too.
        return today_;
    }

    void setGraphicsMode() override { unexpected("setGraphicsMode"); }
    void setTextColour(int) override { unexpected("setTextColour"); }
    void setBackgroundColour(int) override { unexpected("setBackgroundColour"); }
    void clearScreen() override { unexpected("clearScreen"); }
    void moveCursor(int, int) override { unexpected("moveCursor"); }
    void printText(std::string_view) override { unexpected("printText"); }
    void printNumber(Extended) override { unexpected("printNumber"); }
    void endLine() override { unexpected("endLine"); }
    void drawLine(Extended, Extended, Extended, Extended, int, std::uint16_t) override
    {
        unexpected("drawLine");
    }
    void drawLineTo(Extended, Extended, int, std::uint16_t) override { unexpected("drawLineTo"); }
    void drawBox(Extended, Extended, Extended, Extended) override { unexpected("drawBox"); }
    void plotPoint(Extended, Extended) override { unexpected("plotPoint"); }
    bool keyWaiting() override { unexpected("keyWaiting"); }
    std::string readKey() override { unexpected("readKey"); }
    std::string readLine() override { unexpected("readLine"); }
    std::string commandLineText() override { unexpected("commandLineText"); }
    void openTextFile(std::string_view) override { unexpected("openTextFile"); }
    std::string readTextLine() override { unexpected("readTextLine"); }
    void closeTextFile() override { unexpected("closeTextFile"); }
    void endProgram() override { unexpected("endProgram"); }

private:
    // As this never returns, overrides with a result, such as keyWaiting and readKey, need no
    // return statement after calling it.
    [[noreturn]] static void unexpected(const char* operation)
    {
        throw std::logic_error(std::string("unexpected screen operation: ") + operation);
    }

    std::string today_;
    int todayCalls_ = 0;
};

} // namespace biorhythm::testSupport
