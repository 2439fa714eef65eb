// The recording platform: the seam's functions append to fake::Fake().trace.
#include "tests/support/fake_platform.h"

#include <cstring>
#include <sstream>

namespace fake {

namespace {

// One function-local static Platform holds all fake state, shared by the fake helpers and the
// platform functions below; it is built on first use.
Platform& Instance() {
    static Platform instance;
    return instance;
}

// Six pixels per character and 13 high, so "777" measures 18x13.
platform::TextSize DefaultMeasure(const char* text) {
    return {static_cast<int>(6 * std::strlen(text)), 13};
}

// Each seam call appends exactly one Event: a to e carry the call's integers in order, text and
// caption its strings, and unused ones stay zero or empty.
void Record(Call call, int a = 0, int b = 0, int c = 0, int d = 0, int e = 0, std::string text = {},
            std::string caption = {}) {
    Instance().trace.push_back(Event{call, a, b, c, d, e, std::move(text), std::move(caption)});
}

// Gives the name from the last load into that slot, so a copy reads "copy GoBD ..."; a slot never
// loaded reads "#" and its number, for example "#7".
std::string ImageName(int id) {
    auto found = Instance().images.find(id);
    if (found != Instance().images.end()) return found->second;
    // Appended rather than written "#" + number: GCC 12 at -O3 takes that
    // insertion for an overlapping copy (-Wrestrict) and the build stops.
    std::string unknown = "#";
    unknown += std::to_string(id);
    return unknown;
}

// One letter per board cell by block image name; any other name, including "#n" for an unloaded
// slot, gives '?'.
char CellChar(const std::string& name) {
    if (name == "BlankBlk") return '.';
    if (name == "BlueBlk") return 'B';
    if (name == "YellowBlk") return 'Y';
    if (name == "GreenBlk") return 'G';
    if (name == "PurpleBlk") return 'P';
    if (name == "RedBlk") return 'R';
    return '?';
}

// A cell is a 20x20 copy on a grid ten wide starting at x 130 and y 40; cell 13 is column 3, row
// 1, so x 190 and y 60.
bool IsCellCopy(const Event& e, int cell) {
    return e.call == Call::Copy && e.b == 130 + 20 * (cell % 10) && e.c == 40 + 20 * (cell / 10) &&
           e.d == 20 && e.e == 20;
}

}  // namespace

Platform& Fake() { return Instance(); }

// Replaces everything (trace, images, timers, answers, origin), then puts the default measure
// back.
void ResetFake() {
    Instance() = Platform{};
    Instance().measure = DefaultMeasure;
}

// Only the trace goes; loaded image names, armed timers and the origin stay.
void ClearTrace() { Instance().trace.clear(); }

std::string Describe(const Event& e) {
    std::ostringstream out;
    switch (e.call) {
        case Call::LoadImage: out << "load " << e.text; break;
        case Call::FreeImage: out << "free " << e.text; break;
        case Call::ReleaseSurfaces: out << "release surfaces"; break;
        case Call::SelectFont: out << "font"; break;
        // Copy events hold x, y, width and height in b to e, as CopyImage records them.
        case Call::Copy: out << "copy " << e.text << ' ' << e.b << ',' << e.c << ' ' << e.d << 'x' << e.e; break;
        case Call::Measure: out << "measure \"" << e.text << '"'; break;
        case Call::Text: out << "text " << e.a << ',' << e.b << " \"" << e.text << '"'; break;
        case Call::Sound: out << "sound " << e.a << (e.b ? " wait" : " free"); break;
        case Call::ArmTimer: out << "timer " << e.a << ' ' << e.b; break;
        case Call::StopTimer: out << "kill timer " << e.a; break;
        case Call::Post: out << "post " << e.a << ' ' << e.b; break;
        case Call::Quit: out << "quit " << e.a; break;
        case Call::MessageBox:
            // a holds the buttons asked for and b the answer returned.
            out << "message \"" << e.text << "\" \"" << e.caption << "\" " << e.a << " -> " << e.b;
            break;
        case Call::Dialog: out << "dialog"; break;
        case Call::EndDialog: out << "end dialog"; break;
        case Call::WindowOrigin: out << "window origin"; break;
        case Call::Time: out << "time"; break;
    }
    return out.str();
}

std::vector<std::string> TraceLines() {
    std::vector<std::string> lines;
    for (const Event& e : Instance().trace) lines.push_back(Describe(e));
    return lines;
}

std::string TraceText() {
    std::string text;
    for (const std::string& line : TraceLines()) text += line + '\n';
    return text;
}

// Collects each run of 180 consecutive cell copies in cell order 0 to 179 as 180 letters; a run
// that breaks off is dropped and the scan resumes at the next event.
std::vector<std::string> BoardFrames() {
    std::vector<std::string> frames;
    const std::vector<Event>& trace = Instance().trace;
    // The bound i + 180 <= size keeps trace[i + k] inside the trace for every k below 180.
    for (std::size_t i = 0; i + 180 <= trace.size(); ++i) {
        if (!IsCellCopy(trace[i], 0)) continue;
        std::string frame;
        std::size_t k = 0;
        for (; k < 180 && IsCellCopy(trace[i + k], static_cast<int>(k)); ++k) frame += CellChar(trace[i + k].text);
        if (k == 180) {
            frames.push_back(frame);
            // Together with the loop's increment this skips past the whole frame just taken.
            i += 179;
        }
    }
    return frames;
}

std::vector<Event> EventsOf(Call call) {
    std::vector<Event> events;
    for (const Event& e : Instance().trace)
        if (e.call == call) events.push_back(e);
    return events;
}

}  // namespace fake

namespace platform {

using fake::Call;
using fake::Event;
using fake::Instance;

void LoadCatalogueImage(ImageSlot id, const char* name) {
    // The name is kept so that later copies and frees of this slot show it.
    Instance().images[id] = name;
    fake::Record(Call::LoadImage, id, 0, 0, 0, 0, name);
}

// Freeing keeps the slot's name, so a copy after a free still shows it.
void FreeCatalogueImage(ImageSlot id) { fake::Record(Call::FreeImage, id, 0, 0, 0, 0, fake::ImageName(id)); }

void ReleaseSurfaces() { fake::Record(Call::ReleaseSurfaces); }

void SelectTextFont() { fake::Record(Call::SelectFont); }

void CopyImage(ImageSlot id, int x, int y, int w, int h) {
    fake::Record(Call::Copy, id, x, y, w, h, fake::ImageName(id));
}

TextSize MeasureText(const char* text) {
    fake::Record(Call::Measure, 0, 0, 0, 0, 0, text);
    // Falls back to the default when a test has left measure empty.
    if (!Instance().measure) Instance().measure = fake::DefaultMeasure;
    return Instance().measure(text);
}

void WriteText(int x, int y, const char* text) { fake::Record(Call::Text, x, y, 0, 0, 0, text); }

void PlayWave(int cue, bool wait) { fake::Record(Call::Sound, cue, wait ? 1 : 0); }

void ArmTimer(int id, int periodMs) {
    // Arming an armed id replaces its period; tests read it back, as timers.at(1) == 800.
    Instance().timers[id] = periodMs;
    fake::Record(Call::ArmTimer, id, periodMs);
}

void StopTimer(int id) {
    Instance().timers.erase(id);
    fake::Record(Call::StopTimer, id);
}

void PostWindowMessage(unsigned message, std::uintptr_t wParam) {
    Instance().posted.emplace_back(message, wParam);
    // The trace shows wParam narrowed to int, while posted keeps the full value.
    fake::Record(Call::Post, static_cast<int>(message), static_cast<int>(wParam));
}

void PostQuit(int exitCode) {
    Instance().quitPosted = true;
    Instance().quitCode = exitCode;
    fake::Record(Call::Quit, exitCode);
}

int ShowMessageBox(const char* text, const char* caption, int buttons) {
    int answer;
    // Queued answers are used first, in order; once they run out, YesNo gets Yes, RetryCancel gets
    // Cancel, and anything else gets Ok.
    if (!Instance().messageAnswers.empty()) {
        answer = Instance().messageAnswers.front();
        Instance().messageAnswers.pop_front();
    } else {
        answer = buttons == YesNo ? AnswerYes : buttons == RetryCancel ? AnswerCancel : AnswerOk;
    }
    fake::Record(Call::MessageBox, buttons, answer, 0, 0, 0, text, caption);
    return answer;
}

int RunNameDialog() {
    fake::Record(Call::Dialog);
    // dialogOpen is true only while the script runs, so a script can see the dialog as open and
    // call EndNameDialog to set dialogEnded.
    Instance().dialogOpen = true;
    Instance().dialogEnded = false;
    if (Instance().dialogScript) Instance().dialogScript();
    Instance().dialogOpen = false;
    return 0;
}

void EndNameDialog() {
    Instance().dialogEnded = true;
    fake::Record(Call::EndDialog);
}

ScreenPoint WindowOrigin() {
    fake::Record(Call::WindowOrigin);
    // Whatever origin the test set, for example {-200, -5} for a window half off the screen.
    return Instance().origin;
}

std::int64_t TimeSeconds() {
    fake::Record(Call::Time);
    // The clock stands still at whatever the test set in now.
    return Instance().now;
}

}  // namespace platform
