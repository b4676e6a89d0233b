// Key text read against the accelerator table: the same translation the window's keyboard goes
// through, so a line means what the same keys typed into the window mean.
#include "cli/key_text.h"

#include "numtext/code_page.h"

#include <algorithm>
#include <cctype>

namespace nbx::cli {
namespace {

// The US keyboard's punctuation keys: what each types alone and with Shift.
struct PunctuationKey {
    unsigned virtualKey;
    char plain;
    char shifted;
};
constexpr PunctuationKey kPunctuation[] = {
    {kVkOem1, ';', ':'},     {kVkOemPlus, '=', '+'},   {kVkOemComma, ',', '<'},
    {kVkOemMinus, '-', '_'}, {kVkOemPeriod, '.', '>'}, {kVkOem2, '/', '?'},
    {kVkOem3, '`', '~'},     {kVkOem4, '[', '{'},      {kVkOem5, '\\', '|'},
    {kVkOem6, ']', '}'},     {kVkOem7, '\'', '"'},
};
// Shift and the digits of the top row, 1 to 0.
constexpr char kShiftedDigits[] = "!@#$%^&*()";

// Modifiers in the order the table writes them, then the key: "Alt+Ctrl+s" is "Ctrl+Alt+s".
// Empty when a modifier is named twice or no key follows.
std::string CanonicalName(std::string_view name) {
    bool control = false, shift = false, alt = false;
    for (;;) {
        const size_t plus = name.find('+');
        // A "+" that is the key itself ("Ctrl++") ends the modifiers.
        if (plus == std::string_view::npos || plus == 0) break;
        const std::string_view word = name.substr(0, plus);
        bool* flag = (CompareNoCase(word, "Ctrl") == 0)    ? &control
                     : (CompareNoCase(word, "Shift") == 0) ? &shift
                     : (CompareNoCase(word, "Alt") == 0)   ? &alt
                                                           : nullptr;
        if (!flag) break;
        if (*flag) return {};
        *flag = true;
        name.remove_prefix(plus + 1);
    }
    if (name.empty()) return {};
    std::string text;
    if (control) text += "Ctrl+";
    if (shift) text += "Shift+";
    if (alt) text += "Alt+";
    text += name;
    return text;
}

// The command of the table entry named so in context; 0 when none. The exact name is tried
// before one that differs only in case ("{enter}").
int CommandOfName(std::string_view name, const KeyContext& context) {
    const std::string wanted = CanonicalName(name);
    if (wanted.empty()) return 0;
    int loose = 0;
    for (const Accelerator& entry : AcceleratorTable()) {
        if (!entry.AppliesIn(context)) continue;
        const std::string entryName = KeyName(entry);
        if (entryName == wanted) return entry.command;
        if (loose == 0 && (CompareNoCase(entryName, wanted) == 0)) loose = entry.command;
    }
    return loose;
}

}  // namespace

KeyStroke StrokeOfCharacter(char c) {
    KeyStroke key;
    key.character = static_cast<unsigned char>(c);
    if (c >= 'a' && c <= 'z') {
        key.virtualKey = static_cast<unsigned>(c - 'a' + 'A');
    } else if (c >= 'A' && c <= 'Z') {
        key.virtualKey = static_cast<unsigned>(c);
        key.shift = true;
    } else if (c >= '0' && c <= '9') {
        key.virtualKey = static_cast<unsigned>(c);
    } else if (const char* at = std::char_traits<char>::find(kShiftedDigits, 10, c)) {
        const int index = static_cast<int>(at - kShiftedDigits);
        key.virtualKey = static_cast<unsigned>(index == 9 ? '0' : '1' + index);
        key.shift = true;
    } else {
        for (const PunctuationKey& p : kPunctuation) {
            if (c == p.plain || c == p.shifted) {
                key.virtualKey = p.virtualKey;
                key.shift = c == p.shifted;
            }
        }
    }
    if (key.virtualKey == 0) key.character = 0;
    return key;
}

KeyText ParseKeyText(std::string_view text, const KeyContext& context) {
    KeyText result;
    const auto fail = [&](size_t at, std::string what) {
        result.keys.clear();
        result.error = std::move(what);
        result.errorColumn = at + 1;
        return result;
    };
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        TypedKey key;
        key.column = i + 1;
        // "{" alone (not opening a name) is the key that types it.
        const size_t close = c == '{' ? text.find('}', i + 1) : std::string_view::npos;
        if (close != std::string_view::npos && close > i + 1) {
            const std::string_view name = text.substr(i + 1, close - i - 1);
            key.text = std::string(text.substr(i, close - i + 1));
            key.command = CommandOfName(name, context);
            if (key.command == 0) return fail(i, key.text + " is no key of the calculator");
            i = close + 1;
        } else {
            key.text = std::string(1, c);
            const KeyStroke stroke = StrokeOfCharacter(c);
            key.command = stroke.virtualKey != 0 ? TranslateKey(stroke, context) : 0;
            if (key.command == 0) {
                const bool printable =
                    static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
                return fail(i, printable ? "\"" + key.text + "\" is no key of the calculator"
                                         : "a character that is no key of the calculator");
            }
            ++i;
        }
        result.keys.push_back(std::move(key));
    }
    return result;
}

}  // namespace nbx::cli
