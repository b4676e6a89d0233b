// The expression language's tokens: see expression_lexer.h.
#include "engine/expression_lexer.h"

#include <algorithm>
#include <optional>

#include "engine/commands.h"
#include "engine/entry_line.h"
#include "numtext/number_format.h"

namespace nbx::expression_reading {
namespace {

using R = ExpressionRole;
using B = ExpressionBinding;

bool IsBaseMode(int32_t mode) {
    return mode == kBinary || mode == kOctal || mode == kHexadecimal || mode == kBaseN;
}

// Only base-N takes its radix from base, and a base outside 2 to 36 reads as 10. No mode's radix
// passes 36, which the digit tests count on.
int RadixOf(int32_t mode, int32_t base) {
    switch (mode) {
        case kBinary:
            return 2;
        case kOctal:
            return 8;
        case kHexadecimal:
            return 16;
        case kBaseN:
            return base >= 2 && base <= 36 ? base : 10;
        default:
            return 10;
    }
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The key that types the digit c (0 ... 9, A ... Z in either case); 0 when it has none.
int DigitKey(char c) {
    if (IsDigit(c)) return kCmdDigit0 + (c - '0');
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'F') return kCmdHexA + (c - 'A');
    // The letters past F are numbered from G: G is 0 and Z is 19.
    if (c >= 'G' && c <= 'Z') return DigitCommand(c - 'G');
    return 0;
}
int DigitValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    // Above the highest radix, so a "_" inside a number fails the test against radix_.
    return 99;
}

}  // namespace

bool IsWordChar(char c) {
    return IsDigit(c) || IsLetter(c) || c == '_';
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The lexer keeps a view, not a copy: the caller's text must outlive it.
Lexer::Lexer(std::string_view text, int32_t mode, int32_t base)
    : text_(text), mode_(mode), radix_(RadixOf(mode, base)) {}

bool Lexer::InMode(const ExpressionName& e) const {
    return (e.modes & (IsBaseMode(mode_) ? kBaseModes : kDecimalModes)) != 0;
}

// The longest spelling wins whatever the table's order, since a later one must be strictly longer
// to replace it. With no match the result is null and length 0.
const ExpressionName* Lexer::Spelled(size_t at, size_t& length) const {
    const ExpressionName* best = nullptr;
    length = 0;
    const std::string_view rest = text_.substr(at);
    for (const ExpressionName& e : ExpressionNames()) {
        for (const std::string_view s : {e.name, e.face}) {
            if (s.empty() || s.size() <= length || rest.substr(0, s.size()) != s) continue;
            // A word is whole or is no match: "sinh" is not "sin" and an h.
            if (IsWordChar(s.back()) && IsWordChar(At(at + s.size()))) continue;
            best = &e;
            length = s.size();
        }
    }
    return best;
}

// Reads the word from at_ up to end, one key a digit. In octal "128" fails at column 3, because 8
// is not below the radix. at_ moves only on success, but t.keys may hold the digits read before a
// failure.
bool Lexer::BaseNumber(size_t end, Token& t, std::string& error, size_t& errorColumn) {
    for (size_t i = at_; i < end; ++i) {
        if (DigitValue(text_[i]) >= radix_) {
            return Fail(Quoted(text_.substr(i, 1)) + " is no digit of this mode", i + 1, error,
                        errorColumn);
        }
        t.keys.push_back(DigitKey(text_[i]));
    }
    if (end - at_ > static_cast<size_t>(kEntryTypedMax)) {
        return Fail("Number too long", at_ + 1, error, errorColumn);
    }
    at_ = end;
    return true;
}

// The degrees (hours), minutes and seconds marks: 0, 1, 2; -1 for none.
static int SexagesimalMark(char c, char next) {
    // Where char is signed, 0xBA would be negative and match no mark without this cast.
    const unsigned char u = static_cast<unsigned char>(c);
    // A letter after h, m or s means a name begins there: in "5mrtg 3" the m is no minutes mark.
    if (u == 0xBA || u == 0xB0 || (c == 'h' && !IsLetter(next))) return 0;
    if (c == '\'' || (c == 'm' && !IsLetter(next))) return 1;
    if (c == '"' || (c == 's' && !IsLetter(next))) return 2;
    return -1;
}

bool Lexer::DecimalNumber(bool groups, Token& t, std::string& error, size_t& errorColumn) {
    const size_t start = at_;
    const bool sexagesimal = mode_ == kAngle || mode_ == kTime;
    bool marks = false;
    size_t typed = 0;
    // Counted over all the parts of a number, since digits() starts afresh with pointSeen for each
    // part.
    int points = 0;
    // Digits with at most one point; false when there is no digit.
    const auto digits = [&](bool allowGroups) {
        bool any = false;
        bool pointSeen = false;
        for (;;) {
            const char c = At(at_);
            if (IsDigit(c)) {
                t.keys.push_back(kCmdDigit0 + (c - '0'));
                ++typed;
                any = true;
                ++at_;
            } else if (c == '.' && !pointSeen) {
                t.keys.push_back(kCmdDecimalPoint);
                ++typed;
                ++points;
                pointSeen = true;
                ++at_;
            } else if (c == ',' && allowGroups && any && !pointSeen && IsDigit(At(at_ + 1)) &&
                       IsDigit(At(at_ + 2)) && IsDigit(At(at_ + 3)) && !IsDigit(At(at_ + 4))) {
                // Exactly three digits must follow: "1,234" types 1234, but "1,23" and "1,2345"
                // stop at the comma, which is left for the next token. The separator gives no key
                // and is not counted in typed.
                ++at_;  // a digit group's separator
            } else {
                return any;
            }
        }
    };
    if (!digits(groups)) return Fail("Missing number", start + 1, error, errorColumn);
    if (sexagesimal) {
        const int first = SexagesimalMark(At(at_), At(at_ + 1));
        if (first >= 0) {
            marks = true;
            // Parts in order, each a number and its mark; a part left out is typed as 0, and
            // the last may go without its mark ("30º 5" is 30º 5').
            std::vector<int> parts[3];
            // The first number goes to the place its mark names, so 15" alone fills parts[2] and
            // leaves the two before it empty.
            parts[first] = std::move(t.keys);
            t.keys.clear();
            bool marked[3] = {};
            marked[first] = true;
            int last = first;
            ++at_;
            for (;;) {
                // Blanks are passed with look only; at_ follows once a number is known to come
                // after them.
                size_t look = at_;
                while (At(look) == ' ') ++look;
                const bool number = IsDigit(At(look)) || (At(look) == '.' && IsDigit(At(look + 1)));
                if (last == 2 || !number) break;
                at_ = look;
                if (!digits(false)) break;
                const int mark = SexagesimalMark(At(at_), At(at_ + 1));
                if (mark >= 0 && mark <= last) {
                    return Fail("The marks go degrees (hours), minutes, seconds", at_ + 1, error,
                                errorColumn);
                }
                // Without a mark the part is the one after the last: in "5' 30" the 30 is seconds.
                // last is below 2 here, so the index stays within parts.
                const int part = mark >= 0 ? mark : last + 1;
                parts[part] = std::move(t.keys);
                t.keys.clear();
                if (mark >= 0) {
                    marked[part] = true;
                    ++at_;
                }
                last = part;
                if (mark < 0) break;
            }
            // Puts the parts back in order and fills the gaps. 15" becomes 0, mark, 0, mark, 1, 5,
            // mark, and typed goes from 2 to 10: two zeros and three marks at 2 each. All three
            // marks are the same key, so the zeros are what keep 15 in the seconds.
            for (int p = 0; p <= last; ++p) {
                if (parts[p].empty()) {
                    parts[p].push_back(kCmdDigit0);
                    ++typed;
                }
                t.keys.insert(t.keys.end(), parts[p].begin(), parts[p].end());
                if (p < last || marked[p]) {
                    t.keys.push_back(kCmdDegreesHours);
                    typed += 2;  // the mark and its space
                }
            }
        }
    }
    // One part cannot hold two points, so this catches numbers such as 1.5º 2.5', with a point in
    // each of two parts.
    if (points > 1) {
        return Fail("A number has one point at most", start + 1, error, errorColumn);
    }
    // The exponent: E, its sign, its digits (an "e" without digits is no exponent).
    const char e = At(at_);
    // look runs ahead and at_ stays until a digit is found, so in "2exp(1)" the e is left to the
    // name exp. "1.5e-3" gives six keys and typed 6; a plus sign gives its key but is not counted.
    if ((e == 'e' || e == 'E') && !marks) {
        size_t look = at_ + 1;
        const char sign = At(look);
        if (sign == '+' || sign == '-') ++look;
        if (IsDigit(At(look))) {
            t.keys.push_back(kCmdExponent);
            ++typed;
            if (sign == '-') {
                t.keys.push_back(kCmdMinus);
                ++typed;
            } else if (sign == '+') {
                t.keys.push_back(kCmdPlus);
            }
            at_ = look;
            while (IsDigit(At(at_))) {
                t.keys.push_back(kCmdDigit0 + (At(at_) - '0'));
                ++typed;
                ++at_;
            }
        }
    }
    // Tested last, so that added zeros, marks and the exponent count too; a number of exactly
    // kEntryTypedMax passes.
    if (typed > static_cast<size_t>(kEntryTypedMax)) {
        return Fail("Number too long", start + 1, error, errorColumn);
    }
    return true;
}

// A failure shows only in error: the token returned may be an End, or a Number with some of its
// keys. Next does not clear error, so the caller must pass it empty and look at it before the
// kind.
Token Lexer::Next(bool groups, std::string& error, size_t& errorColumn) {
    Token t;
    while (At(at_) == ' ' || At(at_) == '\t') ++at_;
    t.column = at_ + 1;
    // The End token's column is one past the text, a place for messages about something missing at
    // the end.
    if (at_ >= text_.size()) return t;
    const char c = text_[at_];
    const auto single = [&](Token::Kind kind) {
        ++at_;
        t.kind = kind;
        return t;
    };
    switch (c) {
        case '(':
            return single(Token::Open);
        case ')':
            return single(Token::Close);
        case ',':
            return single(Token::Comma);
        case '=':
            return single(Token::Equals);
        case '[':
            Fail("An array cannot be typed", at_ + 1, error, errorColumn);
            return t;
        case '{': {
            // A constant of the database by its name, which may hold spaces.
            const size_t close = text_.find('}', at_ + 1);
            if (close == std::string_view::npos) {
                Fail("Missing \"}\"", text_.size() + 1, error, errorColumn);
                return t;
            }
            const std::string_view name = text_.substr(at_ + 1, close - at_ - 1);
            if (name.find_first_not_of(' ') == std::string_view::npos) {
                Fail("Missing the constant's name", at_ + 2, error, errorColumn);
                return t;
            }
            // The name is kept as written, with any blanks next to the braces.
            t.kind = Token::Constant;
            t.text = std::string(name);
            at_ = close + 1;
            return t;
        }
        default:
            break;
    }
    size_t length = 0;
    const ExpressionName* spelled = Spelled(at_, length);
    // A word: a name, or in the base modes the digits of a number.
    size_t end = at_;
    while (IsWordChar(At(end))) ++end;
    const bool word = end > at_;
    const bool baseMode = IsBaseMode(mode_);
    // A word that starts with a digit is a number here even when a later digit is wrong, so that
    // BaseNumber can name that digit: "19" in binary is refused for its 9.
    if (baseMode && word && IsDigit(c)) {
        t.kind = Token::Number;
        BaseNumber(end, t, error, errorColumn);
        return t;
    }
    // Names come before numbers: in base 36 "or" is the key, and "0or" is the way to type those
    // digits. In the decimal modes the face "1/x" is read whole, not as 1 divided by something.
    if (spelled && InMode(*spelled)) {
        at_ += length;
        t.kind = Token::Name;
        t.name = spelled;
        return t;
    }
    // This must come before the refusal of names from other modes: "ddb" is a decimal name, but in
    // hex it is the number DDB.
    if (baseMode && word &&
        std::all_of(text_.begin() + static_cast<long>(at_), text_.begin() + static_cast<long>(end),
                    [&](char d) { return DigitValue(d) < radix_; })) {
        t.kind = Token::Number;
        BaseNumber(end, t, error, errorColumn);
        return t;
    }
    if (spelled) {
        const std::string what = Quoted(text_.substr(at_, length));
        Fail(what + (baseMode ? " does not work in the binary, octal, hex and base-N modes"
                              : " works only in the binary, octal, hex and base-N modes"),
             at_ + 1, error, errorColumn);
        return t;
    }
    if (!baseMode && (IsDigit(c) || c == '.')) {
        t.kind = Token::Number;
        // Inside a function's arguments groups must be false: with it true, nCr(10,300) would lose
        // its comma and read 10300.
        DecimalNumber(groups, t, error, errorColumn);
        return t;
    }
    if (word && !IsDigit(c)) {
        Fail("Unknown name " + Quoted(text_.substr(at_, end - at_)), at_ + 1, error, errorColumn);
        return t;
    }
    Fail(Quoted(text_.substr(at_, 1)) + " is not part of an expression", at_ + 1, error,
         errorColumn);
    return t;
}

}  // namespace nbx::expression_reading
