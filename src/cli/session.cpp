// A calculation through the engine: its keys checked first, run, and the readout read back.
#include "cli/session.h"

#include <time.h>

#include <algorithm>

#include "cli/key_text.h"
#include "cli/stored_mode.h"
#include "engine/commands.h"
#include "keys/key_faces.h"
#include "numtext/code_page.h"
#include "properties/property_database.h"

namespace nbx::cli {
namespace {

// Keys whose work is a window's: a dialog, the clipboard, the tape panel or the display's
// cells. They are refused before anything of their calculation runs.
struct WindowKey {
    int command;
    const char* opens;
};
constexpr WindowKey kWindowKeys[] = {
    {kCmdAbout, "the About window"},
    {kCmdHelp, "the manual"},
    {kCmdOptions, "the Options window"},
    {kCmdClose, "closes the window"},
    {kCmdConstants, "the Constants window"},
    {kCmdUnits, "the Units window"},
    {kCmdLoadProperties, "a file window"},
    {kCmdSaveProperties, "a file window"},
    {kCmdLoadData, "a file window"},
    {kCmdSaveData, "a file window"},
    {kCmdMemoryNInput, "the memory window"},
    {kCmdMemoryNRecall, "the memory window"},
    {kCmdMemoryNAdd, "the memory window"},
    {kCmdRates, "the Rates window"},
    {kCmdAscii, "the ASCII window"},
    {kCmdCopy, "the clipboard"},
    {kCmdPaste, "the clipboard"},
    {kCmdHistoryTape, "the history tape panel"},
    {kCmdCellLeft, "the display's cells"},
    {kCmdCellRight, "the display's cells"},
    {kCmdCellUp, "the display's cells"},
    {kCmdCellDown, "the display's cells"},
    {kCmdCellRowStart, "the display's cells"},
    {kCmdCellRowEnd, "the display's cells"},
    {kCmdCellNext, "the display's cells"},
    {kCmdCellPrevious, "the display's cells"},
    {kCmdExtendLeft, "the display's cells"},
    {kCmdExtendRight, "the display's cells"},
    {kCmdExtendUp, "the display's cells"},
    {kCmdExtendDown, "the display's cells"},
    {kCmdExtendRowStart, "the display's cells"},
    {kCmdExtendRowEnd, "the display's cells"},
};

const WindowKey* WindowKeyOf(int command) {
    for (const WindowKey& k : kWindowKeys) {
        if (k.command == command) return &k;
    }
    return nullptr;
}

const char* AngleUnitName(AngleUnit unit) {
    switch (unit) {
        case AngleUnit::kDegrees:
            return "deg";
        case AngleUnit::kGrads:
            return "gr";
        default:
            return "radians";
    }
}

// The system's time now, in its calendar in UTC or in local time.
ClockTime Now(bool local) {
    // One clock reading supplies both the seconds and the milliseconds, so they belong to the same
    // instant. tm counts years from 1900 and months from 0, hence the two additions; 250000000
    // nanoseconds become 250 milliseconds.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm t{};
    if (local) {
        localtime_r(&now.tv_sec, &t);
    } else {
        gmtime_r(&now.tv_sec, &t);
    }
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_wday, t.tm_mday,
            t.tm_hour,        t.tm_min,     t.tm_sec,  static_cast<int>(now.tv_nsec / 1000000)};
}

}  // namespace

// Drops a point that ends a whole number: "70." becomes "70". "3.5", a lone "." and words that end
// in a full stop stay as they are, since a digit must stand before the final point.
std::string PrintedText(std::string_view shown) {
    if (shown.size() >= 2 && shown.back() == '.' && shown[shown.size() - 2] >= '0' &&
        shown[shown.size() - 2] <= '9') {
        shown.remove_suffix(1);
    }
    return std::string(shown);
}

// The order matters: the stored mode goes in first, so that options given on the command line
// override it, and AllClear comes last, once the settings are final and before the first
// calculation.
Session::Session(const RunOptions& options, const std::string* storedMode) : keys_(options.keys) {
    engine_.Attach(this, this, this);
    // The tape's lines name the keys as the window's do.
    engine_.SetTapeFaceNames(TapeFaceOf);
    if (storedMode) ApplyStoredMode(*storedMode, engine_);
    if (options.angle) {
        // If the engine finds no unit of that name, the current one stays.
        if (Unit* unit = engine_.FindAngleUnit(AngleUnitName(*options.angle))) {
            engine_.SetAngleUnit(unit);
        }
    }
    if (options.precedence) engine_.SetPrecedence(*options.precedence);
    // This runs even without a mode option, and then hands the engine its own mode back.
    // options.base counts just for kBaseN: "--base 12" passes 12, while "--hex" passes the base
    // the engine already has.
    engine_.SetNumberMode(options.mode ? *options.mode : engine_.NumberMode(),
                          options.mode == kBaseN ? options.base : engine_.Base());
    engine_.AllClear();
}

// Copies the text, so that it no longer depends on the caller's buffer when Show reports it; a
// null text becomes an empty message.
void Session::MessageBox(const char* text, const char*, bool) {
    messages_.emplace_back(text ? text : "");
}

ClockTime Session::UtcTime() {
    return Now(false);
}

ClockTime Session::LocalTime() {
    return Now(true);
}

KeyContext Session::Context() const {
    KeyContext context;
    context.inArray = engine_.Stack().CellCount() > 1;
    return context;
}

Outcome Session::Calculate(std::string_view input, const std::string& where) {
    // A calculation that ended in a message leaves the engine refusing every key but All
    // Clear; the next one starts afresh.
    if (engine_.Entry().State() == EntryState::Error) engine_.AllClear();
    // Without this, Show would report an earlier calculation's boxes again, and an old dialog
    // request would fail this one.
    messages_.clear();
    askedDialog_ = nullptr;
    return keys_ ? CalculateKeys(input, where) : CalculateExpression(input, where);
}

Outcome Session::CalculateExpression(std::string_view text, const std::string& where) {
    Outcome outcome;
    // The terminal writes UTF-8; the calculator reads Windows-1252, a character a byte, so
    // that the places named are the characters typed.
    const Engine::ExpressionResult result = engine_.Enter(Utf8ToCp1252(text));
    if (!result.ok) {
        outcome.errors.push_back(where + ": " + Cp1252ToUtf8(result.error));
        outcome.status = 2;
        return outcome;
    }
    Show(outcome);
    return outcome;
}

Outcome Session::CalculateKeys(std::string_view keys, const std::string& where) {
    Outcome outcome;
    // The context is taken once, before any key runs, so each name is resolved for the state at
    // the start, even if an earlier key of the same input goes on to change it.
    const KeyText parsed = ParseKeyText(keys, Context());
    if (!parsed.error.empty()) {
        outcome.errors.push_back(where + ", column " + std::to_string(parsed.errorColumn) + ": " +
                                 parsed.error);
        outcome.status = 2;
        return outcome;
    }
    // A loop of its own, ahead of execution: if the last key is refused, none of the keys before
    // it has changed the engine.
    for (const TypedKey& key : parsed.keys) {
        if (const WindowKey* refused = WindowKeyOf(key.command)) {
            outcome.errors.push_back(where + ", column " + std::to_string(key.column) + ": " +
                                     key.text + " needs " + refused->opens +
                                     ", which numbrix-cli does not have");
            outcome.status = 2;
            return outcome;
        }
    }
    for (const TypedKey& key : parsed.keys) engine_.Execute(key.command);
    // Read after the keys have run, so a precedence they may have changed counts. "5+3" gets an
    // equals, "5+3=" does not get a second one, and an input without keys runs the equals alone;
    // empty is tested first because back() needs an element.
    const bool equalsEnds = engine_.Precedence() != kRpn;
    if (equalsEnds && (parsed.keys.empty() || parsed.keys.back().command != kCmdEquals)) {
        engine_.Execute(kCmdEquals);
    }
    // By now the keys have run, so the readout is still shown after this error. Show raises the
    // status with max and leaves this 2 in place.
    if (askedDialog_) {
        outcome.errors.push_back(where + ": a key asked for the " + std::string(askedDialog_) +
                                 " window, which numbrix-cli does not have");
        outcome.status = 2;
    }
    Show(outcome);
    return outcome;
}

void Session::Show(Outcome& outcome) {
    // A box the window would show (the nesting limit, the error condition) is a message too.
    for (const std::string& m : messages_) outcome.errors.push_back(m);
    if (!messages_.empty()) outcome.status = std::max(outcome.status, 1);
    // An entry message takes the place of the result: nothing goes to output, and the array rows
    // below are not reached.
    if (const char* message = engine_.Entry().Message()) {
        outcome.errors.emplace_back(message);
        outcome.status = std::max(outcome.status, 1);
        return;
    }
    const Readout& readout = engine_.GetReadout();
    const bool array = engine_.Stack().CellCount() > 1;
    if (!array) {
        const char* shown = readout.ShownText();
        // The readout can hold a message instead of a value; it goes to errors, so that it is not
        // mistaken for a result on standard output.
        if (readout.IsMessage(shown)) {
            outcome.errors.emplace_back(shown);
            outcome.status = std::max(outcome.status, 1);
        } else {
            outcome.output.push_back(PrintedText(shown));
        }
        return;
    }
    // An array shows every cell, those that cannot be shown as the display writes them.
    const char* unshown = nullptr;
    for (int row = 0; row < readout.Rows(); ++row) {
        std::string line;
        for (int column = 0; column < readout.Columns(); ++column) {
            if (column > 0) line += '\t';
            const char* cell = readout.CellText(column, row);
            // Remembers the first such cell. Its text still goes into the row, which keeps the
            // columns in place, and the message is reported once after the last row, however many
            // cells have one.
            if (!unshown && readout.IsMessage(cell)) unshown = cell;
            line += PrintedText(cell);
        }
        outcome.output.push_back(std::move(line));
    }
    if (unshown) {
        outcome.errors.emplace_back(unshown);
        outcome.status = std::max(outcome.status, 1);
    }
}

}  // namespace nbx::cli
