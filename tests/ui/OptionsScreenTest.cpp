// The options screen as a model, driven through the input snapshot by held keys, a made-up pad, made-up touch
// and a made-up pointer: every line moves and changes the way each of them says, a key or button already used
// swaps on confirmation, the quit's and the help's keys stay theirs, and Back goes a page up or out.
#include "ui/OptionsScreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/Bindings.h"
#include "base/FakePad.h"
#include "base/FakePointer.h"
#include "base/FakeTouch.h"
#include "base/FrameInput.h"
#include "base/HeldKeys.h"
#include "base/Settings.h"
#include "platform/Keys.h"

namespace {

using Kind = OptionsScreen::Kind;
using Outcome = OptionsScreen::Outcome;

// Joins made-up devices to a real OptionsScreen and a real Settings. A helper sets what is held,
// step() takes a snapshot and updates the screen on it, and the test then reads the outcome, the
// settings or the screen's own fields. The screen works on the fixture's `settings` through a
// pointer, so a test may change a value directly and the next step works from it.
class OptionsScreenTest : public ::testing::Test {
protected:
    // The fakes are members and so exist already; this first snapshot, with nothing held, is the
    // state against which the first press counts as new.
    void SetUp() override {
        FrameInput::current().clear();
        input().sample(settings.bindings);
    }
    static FrameInput& input() { return FrameInput::current(); }
    /// One snapshot with what is held now, and the screen's update on it.
    Outcome step() {
        // The snapshot must come before the update that reads it. It is taken with the bindings as
        // they stand now, so a key changed in one step is in force from the next.
        input().sample(settings.bindings);
        const Outcome outcome = screen.update(input());
        // Counts across all steps, the ones that let a key go included, so a change reported on
        // release would show up as one too many.
        if (outcome == Outcome::Changed) ++changes;
        return outcome;
    }
    /// A key pressed for a snapshot and let go for the next; the first snapshot's outcome.
    Outcome key(int code) {
        keys.press(code);
        const Outcome outcome = step();
        // The release gets a snapshot of its own. Without it, two calls with the same key would
        // look like one long hold, and three presses of Left would not make three changes.
        keys.release(code);
        step();
        return outcome;
    }
    Outcome button(int code) {
        FakePad::pad().buttons[code] = true;
        const Outcome outcome = step();
        FakePad::pad().buttons[code] = false;
        step();
        return outcome;
    }
    /// The pointer's button down and up at (x, y) of the screen.
    Outcome click(float x, float y) {
        // Replaces the pointer's whole state, position included; the release below clears just the
        // button, so it happens at the same point.
        FakePointer::pointer() = PointerState{x, y, true};
        const Outcome outcome = step();
        FakePointer::pointer().down = false;
        step();
        return outcome;
    }
    /// The middle of line `row`'s band, 0..1 down the screen.
    float rowMiddle(int row) const { return screen.rowTop(row) + 0.5f * screen.rowPitch(); }
    // The action matters for Binding lines alone, since they share one kind; for other kinds the
    // first match is taken. Gives -1 if the current page has no such line.
    int rowOf(Kind kind, Action action = Action::Count) const {
        const auto& rows = screen.rows();
        for (int i = 0; i < static_cast<int>(rows.size()); ++i)
            if (rows[i].kind == kind && (kind != Kind::Binding || rows[i].action == action)) return i;
        return -1;
    }
    /// Moves the focus to the line with the keyboard's Down.
    void focusOn(Kind kind, Action action = Action::Count) {
        // Steps down with real key presses, so a line above the focus is reached only if Down
        // wraps round at the end. The limit of 40 turns an unreachable line into a failure instead
        // of an endless loop. A failed ASSERT leaves this helper but not the test that called it.
        const int row = rowOf(kind, action);
        ASSERT_GE(row, 0);
        for (int i = 0; i < 40 && screen.focus != row; ++i) key(key::Down);
        ASSERT_EQ(screen.focus, row);
    }
    std::string value(Kind kind) const { return screen.valueOf({kind, Action::Count}); }
    void openKeysPage() {
        focusOn(Kind::KeysPage);
        key(key::Enter);
        ASSERT_EQ(screen.page, OptionsScreen::Page::Keys);
    }

    HeldKeys keys;
    FakePad pad;
    FakePointer pointer;
    Settings settings;
    // Declared after `settings`, which it points to, so that the settings are built first and
    // outlive the screen.
    OptionsScreen screen{&settings};
    int changes = 0;
};

// Checks the text shown and the stored value separately, since either could be wrong while the
// other is right.
struct ChangeCase {
    Kind row;
    std::vector<int> presses;  ///< keys, after the focus is on the line
    std::string shown;
    std::function<bool(const Settings&)> holds;
};

TEST_F(OptionsScreenTest, EveryLineOfTheFirstPageChangesWithLeftAndRight) {
    // The rows run in order on the same settings, so each starts where the last one for that line
    // ended. Music goes 100, 90, 80, 70 and the next row's Right makes it 80; sensitivity goes
    // from 1 to 1.5 in quarters, then back to 1.25. Reordering these rows changes the expected
    // values.
    const std::vector<ChangeCase> cases = {
        {Kind::MusicVolume, {key::Left, key::Left, key::Left}, "70 %", [](const Settings& s) { return s.musicVolume == 70; }},
        {Kind::MusicVolume, {key::Right}, "80 %", [](const Settings& s) { return s.musicVolume == 80; }},
        {Kind::EffectsVolume, {key::A}, "90 %", [](const Settings& s) { return s.effectsVolume == 90; }},
        {Kind::LookSensitivity, {key::Right, key::Right}, "1.5 x",
         [](const Settings& s) { return s.lookSensitivity == 1.5f; }},
        {Kind::LookSensitivity, {key::Left}, "1.25 x", [](const Settings& s) { return s.lookSensitivity == 1.25f; }},
        {Kind::InvertLook, {key::Right}, "On", [](const Settings& s) { return s.invertLook; }},
        {Kind::RenderScale, {key::Right, key::Right}, "75 %",
         [](const Settings& s) { return s.renderScale == Settings::Scale75; }},
        {Kind::RenderScale, {key::Left, key::Left}, "Automatic",
         [](const Settings& s) { return s.renderScale == Settings::ScaleAuto; }},
        {Kind::Camera, {key::D}, "Behind", [](const Settings& s) { return s.camera == Settings::CameraBehind; }},
        {Kind::HelpAtStart, {key::Enter}, "Off", [](const Settings& s) { return !s.showHelpAtStart; }},
        {Kind::FrameRate, {key::Left}, "On", [](const Settings& s) { return s.showFps; }},
        {Kind::Ghost, {key::Right}, "Off", [](const Settings& s) { return !s.showGhost; }},
    };
    for (const ChangeCase& c : cases) {
        focusOn(c.row);
        // Taken after the focus has moved, so that the count covers the presses on the line
        // itself.
        const int before = changes;
        for (int code : c.presses) key(code);
        EXPECT_EQ(value(c.row), c.shown) << static_cast<int>(c.row);
        EXPECT_TRUE(c.holds(settings)) << static_cast<int>(c.row);
        EXPECT_EQ(changes - before, static_cast<int>(c.presses.size())) << "each change is told at once";
    }
}

TEST_F(OptionsScreenTest, VolumesAndSensitivityStopAtTheirEndsAndAStrayValueGoesToItsNeighbour) {
    settings.musicVolume = 25;
    settings.lookSensitivity = 0.35f;
    // No focusOn is needed: a new screen has its focus on the music volume.
    key(key::Right);
    EXPECT_EQ(settings.musicVolume, 30);
    // Twelve presses are more than the seven from 30 to 100, or the ten from 100 to 0, so the
    // surplus ones test the stop at each end.
    for (int i = 0; i < 12; ++i) key(key::Right);
    EXPECT_EQ(settings.musicVolume, 100);
    for (int i = 0; i < 12; ++i) key(key::Left);
    EXPECT_EQ(settings.musicVolume, 0);
    focusOn(Kind::LookSensitivity);
    // 0.35 lies between two quarter steps, and Left takes it to the nearer one below, 0.25, not a
    // full quarter down to 0.1.
    key(key::Left);
    EXPECT_FLOAT_EQ(settings.lookSensitivity, 0.25f);
    for (int i = 0; i < 5; ++i) key(key::Left);
    EXPECT_FLOAT_EQ(settings.lookSensitivity, Settings::MinLookSensitivity);
    for (int i = 0; i < 20; ++i) key(key::Right);
    EXPECT_FLOAT_EQ(settings.lookSensitivity, Settings::MaxLookSensitivity);
}

TEST_F(OptionsScreenTest, ThePadMovesWithTheDpadOrTheStickChoosesWithSouthAndGoesBackWithEast) {
    button(pad::DpadDown);
    EXPECT_EQ(screen.focus, 1);
    // The lean lasts two snapshots and moves the focus from 1 to 2. The stick must return to the
    // middle before another lean counts.
    FakePad::pad().axes[pad::LeftY] = 0.9f;
    step();
    step();  // held: one line per lean, not one per snapshot
    FakePad::pad().axes[pad::LeftY] = 0.0f;
    step();
    EXPECT_EQ(screen.focus, 2);
    // The focus is on the sensitivity line by now, so leaning right adds one step, from 1 to 1.25.
    FakePad::pad().axes[pad::LeftX] = 1.0f;
    step();
    FakePad::pad().axes[pad::LeftX] = 0.0f;
    step();
    EXPECT_FLOAT_EQ(settings.lookSensitivity, 1.25f);
    button(pad::DpadUp);
    button(pad::DpadLeft);
    EXPECT_EQ(settings.effectsVolume, 90);
    focusOn(Kind::KeysPage);
    button(pad::South);
    EXPECT_EQ(screen.page, OptionsScreen::Page::Keys);
    // The first East leads from the keys page to the settings page and is reported as Stay; the
    // second has no page above it and is reported as Back.
    EXPECT_EQ(button(pad::East), Outcome::Stay);
    EXPECT_EQ(screen.page, OptionsScreen::Page::Settings);
    EXPECT_EQ(button(pad::East), Outcome::Back);
}

TEST_F(OptionsScreenTest, AClickOrATapPicksALineAndItsLeftOrRightHalfChangesIt) {
    const float music = rowMiddle(rowOf(Kind::MusicVolume));
    EXPECT_EQ(click(0.2f, music), Outcome::Changed);
    EXPECT_EQ(settings.musicVolume, 90);
    // One step right from Automatic is 100 %. The click lands on a line that didn't have the
    // focus, so it both moves the focus and changes the value.
    click(0.8f, rowMiddle(rowOf(Kind::RenderScale)));
    EXPECT_EQ(settings.renderScale, Settings::Scale100);
    EXPECT_EQ(screen.focus, rowOf(Kind::RenderScale));
    EXPECT_EQ(click(0.5f, 0.02f), Outcome::Stay) << "above the lines";

    // Made only now, so the clicks above ran without the made-up touch.
    FakeTouch touch;
    FakeTouch::fingers().tapped = true;
    FakeTouch::fingers().tapX = 0.1f;
    FakeTouch::fingers().tapY = rowMiddle(rowOf(Kind::EffectsVolume));
    step();
    // The tap is taken away for one snapshot so that the next one counts as new.
    FakeTouch::fingers().tapped = false;
    step();
    EXPECT_EQ(settings.effectsVolume, 90);
    FakeTouch::fingers().tapped = true;
    FakeTouch::fingers().tapX = 0.5f;
    FakeTouch::fingers().tapY = rowMiddle(rowOf(Kind::KeysPage));
    step();
    EXPECT_EQ(screen.page, OptionsScreen::Page::Keys);
}

// Each case gives either a key or a button and sets the other to -1. `confirm` has no effect when
// `holder` is Count, because no question is asked then.
struct BindCase {
    const char* name;
    Action action;
    int key;                ///< -1: a pad button instead
    int button;
    Action holder;          ///< the action that had it, Count for none
    bool confirm;           ///< Enter (or South) after the question
};

TEST_F(OptionsScreenTest, ANewKeyOrButtonIsTakenAndOneAlreadyUsedSwapsOnlyOnConfirmation) {
    const std::vector<BindCase> cases = {
        {"a free key", Action::Jump, key::Up, -1, Action::Count, false},
        {"a used key, swapped", Action::Jump, key::W, -1, Action::DriveForward, true},
        {"a used key, kept", Action::Jump, key::W, -1, Action::DriveForward, false},
        {"a free button", Action::Ghost, -1, pad::North, Action::Count, false},
        {"a used button, swapped", Action::Jump, -1, pad::West, Action::SwitchVehicle, true},
    };
    for (const BindCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Bindings and screen both start afresh, so no page, focus or open question is carried
        // over from the case before.
        settings.bindings = Bindings::defaults();
        screen = OptionsScreen(&settings);
        openKeysPage();
        focusOn(Kind::Binding, c.action);
        // A copy, because the binding itself is about to change; `now` further down can be a
        // reference, as it is read once everything is done.
        const Bindings::Sources before = settings.bindings.of(c.action);
        // Enter is pressed and let go before the new key arrives, so it starts the wait without
        // being taken as the answer.
        key(key::Enter);
        ASSERT_TRUE(screen.waiting);
        const Outcome taken = c.key >= 0 ? key(c.key) : button(c.button);
        EXPECT_FALSE(screen.waiting);
        if (c.holder == Action::Count) {
            EXPECT_EQ(taken, Outcome::Changed);
        } else {
            EXPECT_EQ(taken, Outcome::Stay) << "asked first";
            EXPECT_NE(screen.note.find(std::string("is used by ") + OptionsScreen::actionLabel(c.holder)),
                      std::string::npos) << screen.note;
            // The question is answered on the device that raised it: Enter or Escape for a key,
            // South or East for a button.
            const Outcome answered = c.key >= 0 ? key(c.confirm ? key::Enter : key::Escape)
                                                : button(c.confirm ? pad::South : pad::East);
            EXPECT_EQ(answered, c.confirm ? Outcome::Changed : Outcome::Stay);
        }
        // A free source is taken at once; a used one changes hands only after a yes.
        const bool changed = c.holder == Action::Count || c.confirm;
        const Bindings::Sources& now = settings.bindings.of(c.action);
        if (c.key >= 0) {
            // The new key replaces the action's whole list. For the swap, Jump ends with W alone
            // and DriveForward gets the keys Jump had before; when declined, Jump keeps its own
            // and DriveForward keeps W.
            EXPECT_EQ(now.keys, changed ? std::vector<int>{c.key} : before.keys);
            if (c.holder != Action::Count)
                EXPECT_EQ(settings.bindings.of(c.holder).keys, changed ? before.keys : std::vector<int>{c.key});
        } else {
            EXPECT_EQ(now.buttons, changed ? std::vector<int>{c.button} : before.buttons);
            if (c.holder != Action::Count)
                EXPECT_EQ(settings.bindings.of(c.holder).buttons,
                          changed ? before.buttons : std::vector<int>{c.button});
        }
        EXPECT_EQ(screen.page, OptionsScreen::Page::Keys) << "a confirmation is no Back";
    }
}

TEST_F(OptionsScreenTest, QuitAndHelpKeepTheirKeysAndNoOtherActionTakesThem) {
    openKeysPage();
    for (Action fixed : {Action::Quit, Action::Help}) {
        focusOn(Kind::Binding, fixed);
        key(key::Enter);
        EXPECT_FALSE(screen.waiting) << OptionsScreen::actionLabel(fixed) << " asks for no key";
    }
    focusOn(Kind::Binding, Action::Jump);
    for (int fixedKey : {key::F1, key::Escape}) {
        // A refused key ends the wait, so Enter has to open it again for every try.
        key(key::Enter);
        ASSERT_TRUE(screen.waiting);
        EXPECT_EQ(key(fixedKey), Outcome::Stay);
        EXPECT_FALSE(screen.waiting);
        EXPECT_EQ(screen.pendingKey, -1) << "not even asked";
    }
    // A wait opened from the keyboard listens to the pad as well, and the button that belongs to
    // Help is refused with a note.
    key(key::Enter);
    button(pad::Back);
    EXPECT_NE(screen.note.find("stays with Help"), std::string::npos) << screen.note;
    EXPECT_TRUE(settings.bindings == Bindings::defaults());
    EXPECT_EQ(screen.page, OptionsScreen::Page::Keys) << "Esc while waiting ends the wait, not the page";
}

TEST_F(OptionsScreenTest, TheResetLineGivesEveryBindingItsDefaultAndBackGoesAPageUpThenOut) {
    // Changes both a key and a button, so a reset that restored just one kind would fail the
    // comparison with the defaults.
    settings.bindings.swapKey(Action::Jump, key::W);
    settings.bindings.swapButton(Action::Jump, pad::West);
    openKeysPage();
    focusOn(Kind::ResetBindings);
    EXPECT_EQ(key(key::Enter), Outcome::Changed);
    EXPECT_TRUE(settings.bindings == Bindings::defaults());
    EXPECT_EQ(key(key::Backspace), Outcome::Stay);
    EXPECT_EQ(screen.page, OptionsScreen::Page::Settings);
    EXPECT_EQ(screen.rows()[screen.focus].kind, Kind::KeysPage) << "back on the line that opened the page";
    focusOn(Kind::Back);
    // Back is only an outcome handed to the caller. The screen itself stays usable, which is why
    // Escape can be tried on it straight afterwards.
    EXPECT_EQ(key(key::Enter), Outcome::Back);
    EXPECT_EQ(key(key::Escape), Outcome::Back);
}

TEST_F(OptionsScreenTest, AVolumeBetweenTheStepsGoesToTheStepOnEitherSide) {
    // A file may hold any volume from 0 to 100; Left and Right go to the next multiple of ten that way.
    struct Case {
        int from, key, to;
    };
    // From 25, Right gives 30 and Left gives 20, where a plain step of ten would give 35 and 15. A
    // value already on a step, such as 30, moves a full ten.
    const Case cases[] = {{25, key::Right, 30}, {25, key::Left, 20}, {5, key::Left, 0},
                          {95, key::Right, 100}, {30, key::Left, 20}, {30, key::Right, 40}};
    for (const Case& c : cases) {
        settings.musicVolume = c.from;
        key(c.key);
        EXPECT_EQ(settings.musicVolume, c.to) << "from " << c.from;
    }
}

TEST_F(OptionsScreenTest, EveryLineOfBothPagesIsFoundWhereItLiesAndNoneAboveOrBelowThem) {
    // The first page has to come first: the second round opens the keys page on the same screen,
    // and nothing leads back.
    for (bool keysPage : {false, true}) {
        SCOPED_TRACE(keysPage ? "the keys page" : "the first page");
        if (keysPage) openKeysPage();
        const int count = static_cast<int>(screen.rows().size());
        for (int row = 0; row < count; ++row) EXPECT_EQ(screen.rowAt(rowMiddle(row)), row);
        EXPECT_EQ(screen.rowAt(screen.rowTop(0) - 0.01f), -1) << "above the first line";
        // `count` is one past the last index, so this point lies half a line below the end of the
        // last band.
        EXPECT_EQ(screen.rowAt(rowMiddle(count)), -1) << "under the last line, where the note and the hint are";
    }
}

}  // namespace
