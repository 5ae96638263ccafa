/*
 * Checks when the mouse pointer is shown or hidden. Times are passed in by hand, so the test never
 * waits.
 */
#include "platform/window/PointerHiding.h"

#include <gtest/gtest.h>

namespace biorhythm {
namespace {

using Clock = PointerHiding::Clock;
using std::chrono::milliseconds;

TEST(PointerHiding, ShowsForTwoSecondsAfterEachMotionAndNeverInFullScreenUntilMoved)
{
    const Clock::time_point start{};
    PointerHiding inWindow;
    inWindow.opened(false, start);
    EXPECT_TRUE(inWindow.shown(start));
    EXPECT_EQ(inWindow.nextChange(start), start + PointerHiding::stillTime);
    EXPECT_FALSE(inWindow.shown(start + PointerHiding::stillTime)) << "still for two seconds";
    EXPECT_EQ(inWindow.nextChange(start + PointerHiding::stillTime), std::nullopt) << "nothing to wait for";
    // Two seconds from 2500 end at 4500: the pointer still shows at 4400 and is gone at exactly
    // 4500.
    inWindow.moved(start + milliseconds{2500});
    EXPECT_TRUE(inWindow.shown(start + milliseconds{4400}));
    EXPECT_FALSE(inWindow.shown(start + milliseconds{4500}));

    inWindow.moved(start);
    inWindow.fullScreenChanged(true, start + milliseconds{100});
    EXPECT_FALSE(inWindow.shown(start + milliseconds{100})) << "hidden as full screen begins";
    inWindow.moved(start + milliseconds{200});
    EXPECT_TRUE(inWindow.shown(start + milliseconds{200})) << "moved in full screen";
    EXPECT_FALSE(inWindow.shown(start + milliseconds{2200}));
    // The last motion was at 200 and its time ran out at 2200, so it is the return to a window
    // that shows the pointer again.
    inWindow.fullScreenChanged(false, start + milliseconds{3000});
    EXPECT_TRUE(inWindow.shown(start + milliseconds{3000})) << "back in a window, where it was left";

    // Opened in full screen the pointer starts hidden, and with no motion there is no later change
    // to wait for.
    PointerHiding fullScreen;
    fullScreen.opened(true, start);
    EXPECT_FALSE(fullScreen.shown(start));
    EXPECT_EQ(fullScreen.nextChange(start), std::nullopt);
}

} // namespace
} // namespace biorhythm
