// The expression language's reading of a text into tokens: numbers in the mode's own syntax
// as the keys that type them, the table's names and symbols, the constants in braces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/expression.h"

namespace nbx::expression_reading {

struct Token {
    enum Kind { End, Number, Name, Open, Close, Comma, Equals, Constant };
    Kind kind = End;
    size_t column = 0;  // 1-based
    const ExpressionName* name = nullptr;
    std::vector<int> keys;  // a number's keys
    std::string text;       // a constant's name
};

// Turns the text into tokens, one at a time; an unreadable text sets error.
class Lexer {
public:
    Lexer(std::string_view text, int32_t mode, int32_t base);

    // groups: a comma may group the digits of a number (not inside a function's arguments).
    Token Next(bool groups, std::string& error, size_t& errorColumn);

private:
    char At(size_t i) const { return i < text_.size() ? text_[i] : '\0'; }
    bool InMode(const ExpressionName& e) const;
    // A name, a face or a symbol of the table that starts here, the longest there is.
    const ExpressionName* Spelled(size_t at, size_t& length) const;
    bool BaseNumber(size_t end, Token& t, std::string& error, size_t& errorColumn);
    bool DecimalNumber(bool groups, Token& t, std::string& error, size_t& errorColumn);
    bool Fail(std::string text, size_t column, std::string& error, size_t& errorColumn) {
        error = std::move(text) + " at " + std::to_string(column);
        errorColumn = column;
        return false;
    }

    std::string_view text_;
    int32_t mode_;
    int radix_;
    size_t at_ = 0;
};

// A letter, a digit or "_": what a name is made of.
bool IsWordChar(char c);
// text in double quotes, as the messages name what they refuse.
std::string Quoted(std::string_view text);

}  // namespace nbx::expression_reading
