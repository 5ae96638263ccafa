/*
 * Drives WindowNotices through made-up times and key counts, so no test waits. Three texts compete
 * for the title: what a key said comes before the reason for a refusal, and that before the
 * starting hint, which the band leaves out. A text that is covered is kept and shows again when
 * the one above it ends. Times passed to expire end the timed texts, counts passed to keysRead end
 * the reason, and nextChange gives the earliest end still to come, or nothing.
 */
#include "platform/window/WindowNotices.h"

#include <gtest/gtest.h>

#include <string>

namespace biorhythm {
namespace {

using Clock = WindowNotices::Clock;
using std::chrono::milliseconds;

const std::string reason = "biorhythm: cannot chart \"2-29-1987\": February 1987 has 28 days";

// What a window key says, which shows for two seconds over everything
// else, and the reason, which stays through it until the program reads a
// key beyond those it had read when the date was refused.
TEST(WindowNotices, TheReasonStaysThroughWhatWindowKeysSayUntilTheNextKeyIsRead)
{
    // The clock's zero point serves as the start, as only differences from it matter here.
    const Clock::time_point start{};
    WindowNotices notices;
    notices.refuse(reason, 7);
    EXPECT_EQ(notices.title(), reason);
    EXPECT_EQ(notices.band().text, reason);
    EXPECT_EQ(notices.nextChange(), std::nullopt) << "the reason has no time limit";

    notices.tell("Saved biorhythm-x.png", BandText{"Saved /p/biorhythm-x.png", 6}, start);
    EXPECT_EQ(notices.title(), "Saved biorhythm-x.png");
    EXPECT_EQ(notices.band(), (BandText{"Saved /p/biorhythm-x.png", 6}));
    EXPECT_EQ(notices.nextChange(), start + WindowNotices::toldTime);
    // Seven keys were already read at the refusal, so a count of 7 leaves the reason in place,
    // though it is covered at this moment; 8 below ends it.
    notices.keysRead(7);
    notices.expire(start + WindowNotices::toldTime - milliseconds{1});
    EXPECT_EQ(notices.title(), "Saved biorhythm-x.png") << "not yet two seconds";
    // The end itself counts as past: one millisecond earlier the text still showed.
    notices.expire(start + WindowNotices::toldTime);
    EXPECT_EQ(notices.title(), reason) << "the reason comes back";
    EXPECT_EQ(notices.band(), (BandText{reason, std::nullopt}));

    notices.keysRead(8);
    EXPECT_EQ(notices.title(), "");
    EXPECT_EQ(notices.band().text, "");
    EXPECT_EQ(notices.nextChange(), std::nullopt);
}

TEST(WindowNotices, TheHelpHintNamesOnlyTheTitleForTheFirstSecondsAndGivesWayToAllElse)
{
    const Clock::time_point start{};
    WindowNotices notices;
    notices.start("Biorhythms - Ctrl+F1: the window's keys", start);
    EXPECT_EQ(notices.title(), "Biorhythms - Ctrl+F1: the window's keys");
    EXPECT_EQ(notices.band().text, "") << "the band is no place for it";
    EXPECT_EQ(notices.nextChange(), start + WindowNotices::hintTime);

    notices.refuse(reason, 0);
    EXPECT_EQ(notices.title(), reason);
    notices.keysRead(1);
    EXPECT_EQ(notices.title(), "Biorhythms - Ctrl+F1: the window's keys") << "still within its five seconds";

    // Told at 4000 ms, this ends at 6000 ms, after the hint's end at 5000 ms, so nextChange has to
    // choose the earlier of two.
    notices.tell("Scaling: whole rows", BandText{"Scaling: whole rows", std::nullopt}, start + milliseconds{4000});
    // The hint's end comes first, then what the key said.
    EXPECT_EQ(notices.nextChange(), start + WindowNotices::hintTime);
    notices.expire(start + WindowNotices::hintTime);
    EXPECT_EQ(notices.title(), "Scaling: whole rows");
    EXPECT_EQ(notices.nextChange(), start + milliseconds{4000} + WindowNotices::toldTime);
    notices.expire(start + milliseconds{6000});
    EXPECT_EQ(notices.title(), "");
}

TEST(WindowNotices, ANewRefusalOrNoticeTakesThePlaceOfTheLast)
{
    const Clock::time_point start{};
    WindowNotices notices;
    notices.refuse("first", 2);
    notices.refuse("second", 5);
    // Four is beyond the first refusal's 2 but not beyond the second's 5, so this fails if the old
    // count is kept.
    notices.keysRead(4);
    EXPECT_EQ(notices.title(), "second") << "the keys read before the second refusal do not take it away";
    notices.tell("one", BandText{"one", std::nullopt}, start);
    notices.tell("two", BandText{"two", std::nullopt}, start + milliseconds{1500});
    // The first notice would have ended at 2000 ms and the second ends at 3500 ms; 2500 ms lies
    // between, where only a restarted time still shows a text.
    notices.expire(start + milliseconds{2500});
    EXPECT_EQ(notices.title(), "two") << "two seconds from the latest";
    notices.expire(start + milliseconds{3500});
    EXPECT_EQ(notices.title(), "second");
}

} // namespace
} // namespace biorhythm
