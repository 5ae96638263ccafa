/*
 * Treats failures as jumps: a ProgramFailure thrown below run() unwinds to its catch, which reads
 * the armed trap target, and the loop then enters resume() at that screen. A step must therefore
 * arm its target before it can fail. Normal flow goes from start() to the first chart, directly
 * when a birth date is at hand and otherwise through the entry screen, then to the question until
 * the answer is end. The program state outlives the unwinding, so a later attempt still has the
 * birth date.
 */
#include "app/Driver.h"

#include "app/ChartPass.h"
#include "app/ChartQuestion.h"
#include "app/FailureTrap.h"
#include "app/ProgramScreens.h"
#include "app/ProgramState.h"
#include "platform/services/ScreenServices.h"
#include "runtime/ProgramFailure.h"

namespace biorhythm {

namespace {

constexpr int displayFailureStatus = 1;

class Program {
public:
    Program(ScreenServices& screen, ChartListener chartListener, RefusalListener refusalListener)
        : screen_(screen), chartListener_(std::move(chartListener)), refusalListener_(std::move(refusalListener))
    {
    }

    int run()
    {
        TrapTarget resumeAt = TrapTarget::displayFailureScreen;
        bool started = false;
        for (;;) {
            try {
                if (!started) {
                    // Set before the call, so that a failure inside start() leads to resume() and
                    // not to a second start.
                    started = true;
                    start();
                } else {
                    resume(resumeAt);
                }
                return 0;
            } catch (const ProgramFailure&) {
                tellRefusal();
                // Handled here because this target ends the run; resume() is not entered with it.
                if (trap_.armed() == TrapTarget::displayFailureScreen) {
                    return displayFailure();
                }
                resumeAt = trap_.armed();
            } catch (const ProgramStop& stop) {
                // The stop has unwound past the endProgram() call in askUntilTheEnd(), so the
                // display is given back here.
                screen_.endProgram();
                return stop.exitStatus();
            }
        }
    }

private:
    void start()
    {
        trap_.arm(TrapTarget::displayFailureScreen);
        checkDisplay(screen_);
        trap_.arm(TrapTarget::entryScreen);

        state_.bannerText = bannerTitle;
        state_.colourCounter = bannerColourCounter;
        state_.birthDate.sourceText = screen_.commandLineText();
        if (state_.birthDate.sourceText.empty()) {
            // A ProgramFailure from opening or reading leaves sourceText empty; resume() then
            // closes the file and goes on to the entry screen.
            trap_.arm(TrapTarget::fileFallback);
            screen_.openTextFile("bio");
            state_.birthDate.sourceText = screen_.readTextLine();
            screen_.closeTextFile();
            // Needed before charting: under fileFallback a refused date would be charted again
            // from the same text, without end.
            trap_.arm(TrapTarget::entryScreen);
        }
        fileFallback();
    }

    void resume(TrapTarget target)
    {
        switch (target) {
        case TrapTarget::displayFailureScreen:
            break;
        case TrapTarget::fileFallback:
            screen_.closeTextFile();
            fileFallback();
            break;
        case TrapTarget::entryScreen:
            screen_.clearScreen();
            state_.colourCounter = bannerColourCounter;
            showEntryScreen();
            break;
        case TrapTarget::birthDatePrompt:
            birthDatePrompt();
            break;
        case TrapTarget::newDateScreen:
            // newDateScreen() saves whatever is armed as the outer target. Without this line it
            // would save newDateScreen itself, and a later failure at the question would land on
            // the wrong screen.
            trap_.arm(targetOutsideNewDate_);
            newDateScreen();
            askUntilTheEnd();
            break;
        }
    }

    void fileFallback()
    {
        if (state_.birthDate.sourceText.empty()) {
            showEntryScreen();
            return;
        }
        firstChartPass();
    }

    void showEntryScreen()
    {
        drawBanner(state_, screen_);
        screen_.setTextColour(promptColour);
        trap_.arm(TrapTarget::birthDatePrompt);
        birthDatePrompt();
    }

    void birthDatePrompt()
    {
        promptForBothDates(state_, screen_);
        firstChartPass();
    }

    void firstChartPass()
    {
        screen_.setTextColour(promptColour);
        runChartPass(state_, screen_, true);
        tellChart();
        askUntilTheEnd();
    }

    void askUntilTheEnd()
    {
        while (askNewChart(state_, screen_) == ChartAnswer::newChart) {
            newDateScreen();
        }
        screen_.endProgram();
    }

    // The new-date screen and the chart of the date typed there. Only the
    // chart pass runs under the newDateScreen target; what was armed before
    // is armed again once the chart stands.
    void newDateScreen()
    {
        showNewDateScreen(state_, screen_);
        targetOutsideNewDate_ = trap_.armed();
        trap_.arm(TrapTarget::newDateScreen);
        runChartPass(state_, screen_, false);
        trap_.arm(targetOutsideNewDate_);
        tellChart();
    }

    // Called while the trap takes a failure: a refused date is told, with
    // its reason; the screen is left to the trap's target.
    void tellRefusal() const
    {
        try {
            // Rethrows the exception run() is handling, to sort it by type; valid only while a
            // handler is active.
            throw;
        } catch (const DateRefused& refused) {
            if (refusalListener_) {
                refusalListener_(refused.refusal());
            }
        } catch (const ProgramFailure&) {
            // Not a date: nothing to tell.
        }
    }

    void tellChart() const
    {
        if (chartListener_) {
            // The dates are references into state_, so a listener that needs them after the call
            // must copy them.
            chartListener_(
                {.birthDate = state_.birthDate, .chartDate = state_.chartDate, .daysLived = state_.daysLived});
        }
    }

    int displayFailure()
    {
        // Both kinds of exception are swallowed so that endProgram() and the status of 1 are still
        // reached.
        try {
            showDisplayFailureScreen(screen_);
        } catch (const ProgramFailure&) {
            // Nothing is left to fall back to; the program ends all the same.
        } catch (const ProgramStop&) {
        }
        screen_.endProgram();
        return displayFailureStatus;
    }

    ScreenServices& screen_;
    ChartListener chartListener_;
    RefusalListener refusalListener_;
    ProgramState state_;
    FailureTrap trap_;
    // A member, not a local, because resume() needs it after newDateScreen() has been unwound.
    TrapTarget targetOutsideNewDate_ = TrapTarget::entryScreen;
};

} // namespace

int runProgram(ScreenServices& screen, ChartListener chartListener, RefusalListener refusalListener)
{
    Program program(screen, std::move(chartListener), std::move(refusalListener));
    return program.run();
}

} // namespace biorhythm
