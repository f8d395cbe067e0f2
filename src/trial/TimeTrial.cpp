#include "trial/TimeTrial.h"

#include <cmath>

namespace {
/// How long the rock room's split stays up after the switch, in world time: long enough to read two times
/// while driving off, and it waits with the world through a pause instead of running out unseen.
constexpr long long SplitShownSteps = 4 * RunClock::StepsPerSecond;

// Where the times stand, in normalised device coordinates. The cards and the note counter hold the top left
// corner, the toggle messages the line at 0.8 and the frame-rate line the middle right: the clock takes the top
// right corner above them all, the split a line of its own over the middle of the course.
constexpr float ClockRight = 0.97f;
constexpr float ClockBaseline = 0.9f;
constexpr float SplitBaseline = 0.55f;
// The game-won panel's own words run down to its thanks at -0.31 and its "Press Esc to quit" at -0.64: the times
// go between the two, the way to play again under the way to quit.
constexpr float WonTimeBaseline = -0.43f;
constexpr float WonBestBaseline = -0.53f;
constexpr float PlayAgainBaseline = -0.76f;

TimeTrial::Line centred(const std::string& text, float baseline) {
    TimeTrial::Line line;
    line.text = text;
    line.baseline = baseline;
    return line;
}
}  // namespace

TimeTrial::~TimeTrial() {
    writer.finish();
    delete records;
    records = nullptr;
}

void TimeTrial::readRecords() {
    delete records;
    records = new Records(dataFolder);
}

void TimeTrial::playBegins() {
    bestRun.clear();
    bestRunSteps = -1;
    if (dataFolder.empty() || !records) return;
    const Records::Entry& best = records->best[Records::WholeGame];
    if (best.held) bestRunSteps = std::llround(best.seconds * RunClock::StepsPerSecond);
    if (!bestRun.load(dataFolder)) return;
    // Another time than the record's: a run whose records were never written, or a ghost that lost a race with
    // another game's better run. Either would race a record it did not set, so no ghost shows until the next
    // best run.
    if (bestRun.runSteps() != bestRunSteps) bestRun.clear();
}

void TimeTrial::stepTaken(bool playerActed, const GhostPath::Sample& where) {
    run.clock.afterStep(playerActed);
    if (run.clock.running()) run.path.record(run.clock.steps, where);
}

void TimeTrial::badNotePause() { run.clock.addBadNotePause(); }

void TimeTrial::roomFinished(int room, const char* vehicle) {
    if (run.won) return;
    const double now = run.clock.seconds();
    if (records)
        for (int kind = 0; kind < Records::KindCount; ++kind) run.bestBefore[kind] = records->best[kind];
    if (room == 0) {
        run.rockSplitSeconds = now;
        run.switchStep = run.clock.steps;
        if (records) records->offer(Records::RockRoom, now, vehicle);
        keepRecords();
        return;
    }
    run.clock.stop();
    run.won = true;
    const Records::Entry& before = run.bestBefore[Records::WholeGame];
    run.newRecord = Records::isTime(now) && (!before.held || now < before.seconds);
    // The ghost file goes first: the records written after it may then name its run as the best.
    keepGhost();
    if (!records) return;
    records->offer(Records::WholeGame, now, vehicle);
    // A run whose clock started in the classical room has no rock split: the room's time is the whole one.
    records->offer(Records::ClassicalRoom, now - run.rockSplitSeconds, vehicle);
    keepRecords();
}

void TimeTrial::newRun() { run = Run(); }

void TimeTrial::keepGhost() {
    if (run.path.tooLong || run.path.runSteps() != run.clock.steps) return;
    if (bestRunSteps >= 0 && run.clock.steps >= bestRunSteps) return;
    bestRunSteps = run.clock.steps;
    bestRun = run.path;
    if (dataFolder.empty()) return;
    // The write works on a copy of its own: the frame goes on drawing bestRun meanwhile.
    GhostPath* written = new GhostPath(bestRun);
    const std::string folder = dataFolder;
    writer.post([written, folder] { written->save(folder); }, [written] { delete written; });
}

void TimeTrial::keepRecords() {
    // A folder found unwritable stays so: no write is posted after its one line.
    if (!records || !records->keeping) return;
    // The copy is merged with the file and written on the writer's side; what it learnt there (another game's
    // better times, or that the folder cannot be written) comes back to the records the frame reads once it is
    // through.
    Records* kept = new Records(*records);
    writer.post([kept] { kept->keep(); },
                [this, kept] {
                    records->absorb(*kept);
                    delete kept;
                });
}

void TimeTrial::lines(bool touch, std::vector<Line>& out) const {
    Line clock;
    clock.text = RunClock::format(run.clock.seconds());
    clock.x = ClockRight;
    clock.baseline = ClockBaseline;
    clock.rightAligned = true;
    out.push_back(clock);

    if (run.switchStep >= 0 && !run.won && run.clock.steps - run.switchStep < SplitShownSteps) {
        const Records::Entry& best = run.bestBefore[Records::RockRoom];
        std::string split = "Rock room " + RunClock::format(run.rockSplitSeconds);
        if (best.held && best.seconds <= run.rockSplitSeconds)
            split += "   best " + RunClock::format(best.seconds);
        else if (Records::isTime(run.rockSplitSeconds))
            split += "   new best";
        out.push_back(centred(split, SplitBaseline));
    }

    if (!run.won) return;
    const Records::Entry& before = run.bestBefore[Records::WholeGame];
    out.push_back(centred("Your time " + RunClock::format(run.clock.seconds()), WonTimeBaseline));
    std::string best;
    if (run.newRecord)
        best = before.held ? "New record! The best was " + RunClock::format(before.seconds) : "New record!";
    else if (before.held)
        best = "Best " + RunClock::format(before.seconds);
    if (!best.empty()) out.push_back(centred(best, WonBestBaseline));
    out.push_back(centred(touch ? "Tap to play again" : "Press Enter to play again", PlayAgainBaseline));
}

const Ghost* TimeTrial::ghostIn(int room, const Player* character, const Player* droid) {
    // Before the clock starts it waits where its run began; once its run is over it stays at the goal. The race
    // ends at the win: the ghost there would be the run just finished, left behind where its last step stood.
    if (run.won) return nullptr;
    return ghost.place(bestRun, run.clock.steps, room, character, droid) ? &ghost : nullptr;
}
