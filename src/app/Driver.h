#pragma once

#include "dates/DateFields.h"
#include "dates/DateRefusal.h"

#include <functional>
#include <string>

namespace biorhythm {

class ScreenServices;

// What a chart was drawn from: the two dates as the program read them and
// the days lived of the chart date, which the curves are phased from.
struct ChartShown {
    const DateFields& birthDate;
    const DateFields& chartDate;
    float daysLived = 0;
};

// Told of every chart once it is on the screen, for a display that offers
// to remember its birth date, to name it or to read it out.
using ChartListener = std::function<void(const ChartShown& chart)>;

// Told of every date refused, with the reason, as the program goes on to the
// screen that asks again.
using RefusalListener = std::function<void(const DateRefusal& refusal)>;

// The whole program, from the display check to the last answer; returns the
// exit status (0 after "N", 1 after the display-failure screen).
int runProgram(ScreenServices& screen, ChartListener chartListener = {}, RefusalListener refusalListener = {});

} // namespace biorhythm
