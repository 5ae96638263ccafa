#pragma once

#include "dates/DateFields.h"

#include <string_view>

namespace biorhythm {

// The date step of one chart: scans the birth date text (first pass only)
// and the chart date text, an empty chart text taking todayText in its
// place, then converts all six fields. invalidArgument for a text too short
// to hold three fields, overflow for a year beyond single precision; each a
// DateRefused naming the date and the reason.
void parseDates(DateFields& birthDate, DateFields& chartDate, std::string_view todayText, bool firstPass);

// Splits sourceText into month digits, day digits and the unfiltered rest;
// any character that is not a decimal digit ends a field. invalidArgument
// when the text ends before the day field's separator.
void scanDateText(DateFields& date);

// A year below 100 is taken as one of the 1900s.
void applyCenturyRule(DateFields& date);

// Sets month, day and year of the birth date, then of the chart date, from
// their texts. overflow for a value beyond single precision.
void convertDateFields(DateFields& birth, DateFields& chart);

} // namespace biorhythm
