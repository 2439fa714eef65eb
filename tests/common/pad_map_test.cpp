// The pad's one table: a reading of the mask becomes keys, presses on the
// painted controls and a dialog's keys; held directions repeat as keys do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontends/common/pad_map.h"

namespace {

using pad::PadEvent;
using pad::PadEventKind;

// Events written as short words, so that a table of readings reads as play.
std::vector<std::string> Words(const PadEvent* events, int count) {
    std::vector<std::string> words;
    for (int i = 0; i < count; ++i) {
        const PadEvent& e = events[i];
        switch (e.kind) {
        case PadEventKind::Key:
            words.push_back("key " + std::to_string(e.code));
            break;
        case PadEventKind::ButtonDown:
            words.push_back("down " + std::to_string(e.x) + "," + std::to_string(e.y));
            break;
        case PadEventKind::ButtonUp:
            words.push_back("up " + std::to_string(e.x) + "," + std::to_string(e.y));
            break;
        }
    }
    return words;
}

struct Reading {
    unsigned buttons;
    double at;
    std::vector<std::string> expected;
};

std::vector<std::string> Game(pad::PadReader& reader, const Reading& r) {
    PadEvent events[pad::PadEventRoom];
    return Words(events, pad::ReadGame(reader, r.buttons, r.at, events));
}

TEST(PadMap, ReadingsInTheGameBecomeKeysAndPaintedPresses) {
    const std::string left = "key 37", up = "key 38", right = "key 39", down = "key 40";
    struct Script {
        const char* name;
        std::vector<Reading> readings;
    };
    const Script scripts[] = {
        {"a tap acts once",
         {{pad::PadLeft, 0.0, {left}}, {pad::PadLeft, 0.1, {}}, {0, 0.2, {}}, {0, 1.0, {}}}},
        {"a held direction repeats after the delay, then at the rate",
         {{pad::PadDown, 0.0, {down}},
          {pad::PadDown, 0.24, {}},
          {pad::PadDown, 0.25, {down}},
          {pad::PadDown, 0.29, {}},
          {pad::PadDown, 0.30, {down}},
          {0, 0.40, {}}}},
        {"a late reading repeats once, not in a burst",
         {{pad::PadRight, 0.0, {right}}, {pad::PadRight, 2.0, {right}}, {pad::PadRight, 2.01, {}}}},
        {"only the input pressed last repeats",
         {{pad::PadLeft, 0.0, {left}},
          {pad::PadLeft | pad::PadDown, 0.1, {down}},
          {pad::PadLeft | pad::PadDown, 0.35, {down}},
          {pad::PadLeft, 0.5, {}},
          {pad::PadLeft, 2.0, {}}}},
        {"up and the south button turn; the south button does not repeat",
         {{pad::PadSouth, 0.0, {up}}, {pad::PadSouth, 1.0, {}}, {pad::PadUp | pad::PadSouth, 1.1, {up}},
          {pad::PadUp, 1.35, {up}}}},
        {"start clicks the page's return button, then holds Go until let go",
         {{pad::PadStart, 0.0, {"down 174,367", "up 174,367", "down 75,73"}},
          {pad::PadStart, 3.0, {}},
          {0, 3.1, {"up 75,73"}}}},
        {"back holds Pause until let go",
         {{pad::PadBack, 0.0, {"down 75,107"}}, {0, 0.5, {"up 75,107"}}}},
        {"a pad pulled out reads as nothing held: every press is released",
         {{pad::PadBack | pad::PadLeft, 0.0, {left, "down 75,107"}}, {0, 0.1, {"up 75,107"}}, {0, 1.0, {}}}},
    };
    for (const Script& script : scripts) {
        pad::PadReader reader;
        for (const Reading& r : script.readings) {
            EXPECT_EQ(Game(reader, r), r.expected) << script.name << " at " << r.at;
        }
    }
}

TEST(PadMap, NextRepeatSaysWhenToWakeAndNeverWhileNothingRepeats) {
    pad::PadReader reader;
    EXPECT_LT(pad::NextRepeat(reader), 0);
    PadEvent events[pad::PadEventRoom];
    pad::ReadGame(reader, pad::PadStart, 1.0, events);
    EXPECT_LT(pad::NextRepeat(reader), 0);  // a painted control does not repeat
    pad::ReadGame(reader, pad::PadStart | pad::PadRight, 2.0, events);
    EXPECT_DOUBLE_EQ(pad::NextRepeat(reader), 2.0 + pad::RepeatDelay);
    pad::ReadGame(reader, pad::PadStart, 2.1, events);
    EXPECT_LT(pad::NextRepeat(reader), 0);
}

TEST(PadMap, ADialogTakesItsKeysOnPressesOnly) {
    pad::PadReader reader;
    PadEvent events[pad::PadEventRoom];
    pad::DialogKey keys[pad::PadEventRoom];
    // South held from the game into the dialog does not answer it.
    pad::ReadGame(reader, pad::PadSouth | pad::PadDown, 0.0, events);
    EXPECT_EQ(pad::ReadDialog(reader, pad::PadSouth | pad::PadDown, keys), 0);
    EXPECT_EQ(pad::NextRepeat(reader), -1.0);  // nor does the held direction repeat in it
    struct Case {
        unsigned buttons;
        std::vector<std::string> expected;
    } cases[] = {
        {0, {}},
        {pad::PadRight, {"dialog 3"}},
        {pad::PadRight, {}},
        {pad::PadLeft, {"dialog 4"}},
        {pad::PadEast | pad::PadLeft, {"dialog 2"}},
        {pad::PadSouth, {"dialog 1"}},
        {pad::PadStart | pad::PadBack | pad::PadUp | pad::PadDown, {}},
    };
    for (const Case& c : cases) {
        const int count = pad::ReadDialog(reader, c.buttons, keys);
        std::vector<std::string> words;
        for (int i = 0; i < count; ++i) words.push_back("dialog " + std::to_string(static_cast<int>(keys[i])));
        EXPECT_EQ(words, c.expected) << c.buttons;
    }
}

TEST(PadMap, TheStickReadsAsTheDpadPastItsDeadZone) {
    struct Case {
        int x, y;
        unsigned buttons;
    } cases[] = {
        {0, 0, 0},
        {-pad::StickDeadZone, pad::StickDeadZone, 0},
        {-pad::StickDeadZone - 1, 0, pad::PadLeft},
        {32767, 0, pad::PadRight},
        {0, 32767, pad::PadDown},
        {0, -32768, 0},  // pushed up it is nothing: only the d-pad and south turn
        {-32768, 32767, pad::PadLeft | pad::PadDown},
    };
    for (const Case& c : cases) EXPECT_EQ(pad::StickButtons(c.x, c.y), c.buttons) << c.x << "," << c.y;
}

TEST(PadMap, EveryInputIsBoundOnceAndAllEightFitOneReading) {
    unsigned seen = 0;
    for (const pad::GameBinding& binding : pad::GameBindings) {
        EXPECT_EQ(seen & binding.button, 0u);
        seen |= binding.button;
    }
    EXPECT_EQ(seen, 0xFFu & ~pad::PadEast);  // East has a meaning in dialogs only
    pad::PadReader reader;
    PadEvent events[pad::PadEventRoom];
    EXPECT_LE(pad::ReadGame(reader, 0xFF, 0.0, events), pad::PadEventRoom);
    EXPECT_LE(pad::ReadGame(reader, 0, 0.1, events), pad::PadEventRoom);
}

}  // namespace
