// The expression language: the reading of its tokens into a tree, and the compilation of the
// tree into keys.
#include "engine/expression.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/commands.h"
#include "engine/entry_line.h"
#include "engine/expression_lexer.h"
#include "math/random.h"
#include "numtext/number_format.h"

namespace nbx {
namespace {

using R = ExpressionRole;
using B = ExpressionBinding;
using expression_reading::IsWordChar;
using expression_reading::Lexer;
using expression_reading::Quoted;
using expression_reading::Token;

// ---------------------------------------------------------------- the tree

struct Node {
    // Parentheses written by the user stay in the tree as Group, so the compiler can key them as
    // they stand and need not work out whether they were necessary.
    enum Kind { Number, Value, Recall, Constant, Function, Negative, Postfix, Binary, Group };
    Kind kind = Number;
    const ExpressionName* name = nullptr;  // Value, Recall, Function, Postfix, Binary
    // Children are places in the parser's node list, not pointers, because the list may move as it
    // grows; -1 means no child.
    int left = -1;                         // the operand; Binary's left; Constant: its name's place
    int right = -1;
    size_t column = 0;
    std::vector<int> keys;  // Number
};

// More than this many operands inside one another is deeper than any stack.
constexpr int kParseNestingMax = 200;

// A recursive descent with one token of look-ahead. Sum calls Product, then Signed, Power,
// PostfixOf and Primary, from the loosest binding to the tightest, and Primary returns to Sum
// inside parentheses. Each level leaves token_ on the first token it did not use and returns a
// node's place, or -1 once an error is set.
class Parser {
public:
    Parser(std::string_view text, int32_t mode, int32_t base) : lexer_(text, mode, base) {}

    // The root node, or -1 with error set.
    int Parse();
    const std::vector<Node>& Nodes() const { return nodes_; }
    bool percent = false;
    std::vector<std::string> constants;
    std::string error;
    size_t errorColumn = 0;
    size_t endColumn = 0;

private:
    // The lexer is told whether a two-operand call is open, and it can set the error itself. That
    // is why Failed() is tested after tokens are read and not only after Fail.
    void Advance() { token_ = lexer_.Next(calls_ == 0, error, errorColumn); }
    bool Failed() const { return !error.empty(); }
    int Fail(const std::string& text, size_t column) {
        // The first error stays: the levels above a failure may report again on the way out, and
        // their later column would mislead the user.
        if (!Failed()) {
            error = text + " at " + std::to_string(column);
            errorColumn = column;
        }
        return -1;
    }
    bool IsInfix(B binding) const {
        return token_.kind == Token::Name && token_.name->role == R::Infix &&
               token_.name->binding == binding;
    }
    bool IsSymbol(int command) const {
        return token_.kind == Token::Name && token_.name->command == command &&
               token_.name->role == R::Infix;
    }
    // Operands are added before the node that uses them, so a parent's left and right always point
    // to earlier places in the list.
    int Add(Node n) {
        nodes_.push_back(std::move(n));
        return static_cast<int>(nodes_.size()) - 1;
    }
    int Sum();
    int Product();
    int Signed();
    int Power();
    int PostfixOf();
    int Primary();
    // Fails for what stands where an operand must.
    int MissingOperand();
    // Fails for what stands where ")" must.
    int MissingClose();

    Lexer lexer_;
    Token token_;
    std::vector<Node> nodes_;
    int calls_ = 0;
    int nesting_ = 0;
};

int Parser::Parse() {
    Advance();
    const int root = Sum();
    if (root < 0) return -1;
    if (token_.kind == Token::Name && token_.name->role == R::Percent) {
        percent = true;
        // The column is kept because Advance replaces the token, and the message should point at
        // the "%" and not at what follows it.
        const size_t at = token_.column;
        Advance();
        if (token_.kind != Token::End && token_.kind != Token::Equals && !Failed()) {
            return Fail("\"%\" only ends an expression", at);
        }
    }
    // One "=" may close the text, after a "%" too. A second one reaches the switch below and is
    // refused.
    if (token_.kind == Token::Equals) Advance();
    // An error of the lexer has to end the parse here, or an End token after it would return the
    // root as if all had gone well.
    if (Failed()) return -1;
    endColumn = token_.column;
    switch (token_.kind) {
        case Token::End:
            return root;
        case Token::Close:
            return Fail("Unexpected \")\"", token_.column);
        case Token::Comma:
            return Fail("Unexpected \",\"", token_.column);
        case Token::Equals:
            return Fail("Unexpected \"=\"", token_.column);
        default:
            if (token_.kind == Token::Name && token_.name->role == R::Percent) {
                return Fail("\"%\" only ends an expression", token_.column);
            }
            // A complete expression is followed by something that is no operator, as in "2(3)": a
            // product has to be written out.
            return Fail("Missing operator", token_.column);
    }
}

int Parser::Sum() {
    int left = Product();
    while (left >= 0 && IsInfix(B::Sum)) {
        // The node takes the operator's name and column before Advance overwrites the token.
        // Adding each result as the next left operand groups from the left: 8-3-2 is (8-3)-2,
        // which is 3.
        Node n{Node::Binary, token_.name, left, -1, token_.column, {}};
        Advance();
        n.right = Product();
        if (n.right < 0) return -1;
        left = Add(std::move(n));
    }
    return left;
}

int Parser::Product() {
    int left = Signed();
    while (left >= 0 && IsInfix(B::Product)) {
        Node n{Node::Binary, token_.name, left, -1, token_.column, {}};
        Advance();
        // Each factor is read by Signed, so a sign may directly follow the operator, as in 2*-3.
        n.right = Signed();
        if (n.right < 0) return -1;
        left = Add(std::move(n));
    }
    return left;
}

// A sign takes the whole power after it: -2^2 is -(2^2), which is -4. A plus leaves no node
// behind.
int Parser::Signed() {
    // Nesting counts levels still open, so a long flat sum costs nothing. A parenthesis counts
    // twice, here and in Primary: 99 of them around a number reach exactly 200, and one more is
    // refused. This bounds the recursion before the stack depth is even looked at.
    if (++nesting_ > kParseNestingMax) return Fail("Expression nested too deeply", token_.column);
    int result;
    if (IsSymbol(kCmdMinus)) {
        Node n{Node::Negative, nullptr, -1, -1, token_.column, {}};
        Advance();
        n.left = Signed();
        result = n.left < 0 ? -1 : Add(std::move(n));
    } else if (IsSymbol(kCmdPlus)) {
        Advance();
        result = Signed();
    } else {
        result = Power();
    }
    --nesting_;
    return result;
}

int Parser::Power() {
    const int base = PostfixOf();
    if (base < 0 || !IsInfix(B::Power)) return base;
    Node n{Node::Binary, token_.name, base, -1, token_.column, {}};
    Advance();
    // The exponent may carry a sign, and is itself a power: 2^3^2 is 2^(3^2).
    n.right = Signed();
    if (n.right < 0) return -1;
    return Add(std::move(n));
}

int Parser::PostfixOf() {
    int operand = Primary();
    // Postfix keys pile up from the inside out, so 3!! is (3!)!.
    while (operand >= 0 && token_.kind == Token::Name && token_.name->role == R::Postfix) {
        Node n{Node::Postfix, token_.name, operand, -1, token_.column, {}};
        Advance();
        operand = Add(std::move(n));
    }
    return operand;
}

int Parser::MissingOperand() {
    if (Failed()) return -1;
    if (token_.kind == Token::Name && token_.name->role == R::Percent) {
        return Fail("\"%\" only ends an expression", token_.column);
    }
    return Fail("Missing number", token_.column);
}

// A "%" gets its own message, since in "(5%)" the misplaced "%" is the trouble and not a missing
// parenthesis.
int Parser::MissingClose() {
    if (Failed()) return -1;
    if (token_.kind == Token::Name && token_.name->role == R::Percent) {
        return Fail("\"%\" only ends an expression", token_.column);
    }
    return Fail("Missing \")\"", token_.column);
}

// Reads one operand and nothing after it, except for what a function without parentheses takes.
// The result stays -1 on each path that breaks early, and the error has been set by then.
int Parser::Primary() {
    if (Failed()) return -1;
    if (++nesting_ > kParseNestingMax) return Fail("Expression nested too deeply", token_.column);
    int result = -1;
    const size_t column = token_.column;
    switch (token_.kind) {
        case Token::Number: {
            Node n{Node::Number, nullptr, -1, -1, column, std::move(token_.keys)};
            Advance();
            result = Add(std::move(n));
            break;
        }
        case Token::Constant: {
            // A name used twice is stored twice; each node's index leads to its own copy.
            constants.push_back(std::move(token_.text));
            const int index = static_cast<int>(constants.size()) - 1;
            Advance();
            result = Add(Node{Node::Constant, nullptr, index, -1, column, {}});
            break;
        }
        case Token::Open: {
            Advance();
            const int inner = Sum();
            if (inner < 0) break;
            if (token_.kind != Token::Close) {
                MissingClose();
                break;
            }
            Advance();
            result = Add(Node{Node::Group, nullptr, inner, -1, column, {}});
            break;
        }
        case Token::Name: {
            const ExpressionName* name = token_.name;
            switch (name->role) {
                case R::Value:
                case R::Memory:
                case R::Answer:
                    Advance();
                    result = Add(Node{name->role == R::Value ? Node::Value : Node::Recall,
                                      name,
                                      -1,
                                      -1,
                                      column,
                                      {}});
                    break;
                case R::Function: {
                    Advance();
                    // sin(30) takes the group alone, so that sin(30)! is (sin 30)!; without
                    // parentheses the operand is a signed one, as the tape writes it
                    // ("sin -30", "sin 3!").
                    if (token_.kind == Token::Open) {
                        const int group = Primary();
                        if (group >= 0) {
                            result = Add(Node{Node::Function, name, group, -1, column, {}});
                        }
                        break;
                    }
                    // The signs are gathered first and applied from the last to the first, so the
                    // one nearest the operand becomes the innermost Negative and keeps its own
                    // column. The operand stops short of a power: "sin 2^3" is (sin 2)^3.
                    std::vector<size_t> signs;
                    while (IsSymbol(kCmdMinus) || IsSymbol(kCmdPlus)) {
                        if (IsSymbol(kCmdMinus)) signs.push_back(token_.column);
                        Advance();
                    }
                    int operand = PostfixOf();
                    for (auto s = signs.rbegin(); operand >= 0 && s != signs.rend(); ++s) {
                        operand = Add(Node{Node::Negative, nullptr, operand, -1, *s, {}});
                    }
                    if (operand < 0) break;
                    result = Add(Node{Node::Function, name, operand, -1, column, {}});
                    break;
                }
                case R::Infix: {
                    // An operator spelled with a symbol, or one that binds as a sum, cannot start
                    // an operand, so a number is missing here. Only a key named by a word can be
                    // written as a call.
                    if (name->binding == B::Sum || !IsWordChar(name->name[0])) {
                        MissingOperand();
                        break;
                    }
                    // A two-operand key as a function: nCr(10,3).
                    Advance();
                    if (token_.kind != Token::Open) {
                        Fail("Missing \"(\" after " + Quoted(name->name), token_.column);
                        break;
                    }
                    // The count goes up before the first token inside is read and comes down
                    // before the one after ")", because Advance hands it to the lexer. After a
                    // failure it is not lowered, which does no harm as the parse ends there.
                    ++calls_;
                    Advance();
                    Node n{Node::Binary, name, -1, -1, column, {}};
                    n.left = Sum();
                    if (n.left < 0) break;
                    if (token_.kind != Token::Comma) {
                        if (!Failed()) Fail("Missing \",\"", token_.column);
                        break;
                    }
                    Advance();
                    n.right = Sum();
                    if (n.right < 0) break;
                    if (token_.kind != Token::Close) {
                        MissingClose();
                        break;
                    }
                    --calls_;
                    Advance();
                    // Its operands and its neighbours get parentheses where they bind less
                    // tightly than the key does.
                    result = Add(std::move(n));
                    break;
                }
                default:
                    MissingOperand();
                    break;
            }
            break;
        }
        default:
            MissingOperand();
            break;
    }
    --nesting_;
    return result;
}

// ---------------------------------------------------------------- compilation

// The stack's depth as the engine's Algebraic precedence takes it, followed key by key, so that
// an expression too deep for the stack is refused before it runs.
class DepthModel {
public:
    // False when the key would take the stack deeper than an expression may go.
    bool Binary(B incoming) {
        // Takes off the operators that are evaluated before the incoming one can wait. In 2+3*4-1
        // the plus and the times wait at depth 2; the minus evaluates both and then waits alone at
        // depth 1. Equal powers go on waiting, so 2^3^2 takes two levels. A group stops the loop,
        // since nothing outside its parenthesis may be evaluated yet.
        for (;;) {
            const Level& top = levels_[depth_];
            const bool evaluate =
                top.waiting > incoming || (top.waiting == incoming && incoming != B::Power);
            if (!evaluate || top.group || depth_ == 0) break;
            const B waiting = top.waiting;
            --depth_;
            // Below a waiting sum there is only a group or the bottom, because a sum that came
            // before it would already have been evaluated.
            if (waiting == B::Sum) break;
        }
        return Push({incoming, false});
    }
    bool Open() { return Push({B::Sum, true}); }
    void Close() {
        // The closing parenthesis evaluates all that waits inside it, so the depth falls to just
        // below the group's own level.
        int opened = depth_;
        while (opened > 0 && !levels_[opened].group) --opened;
        if (opened == 0) {
            if (depth_ > 0) --depth_;
        } else {
            depth_ = opened - 1;
        }
    }
    void Finish() { depth_ = 0; }
    int Deepest() const { return deepest_; }

private:
    struct Level {
        B waiting = B::Sum;  // no operator binds as a sum does
        bool group = false;
    };
    bool Push(Level level) {
        // Level 0 is the empty bottom, which is why the array has one place more than the limit. A
        // refused push leaves the model unchanged.
        if (depth_ + 1 > kExpressionDepthMax) return false;
        levels_[++depth_] = level;
        deepest_ = std::max(deepest_, depth_);
        return true;
    }
    std::array<Level, kExpressionDepthMax + 1> levels_{};
    int depth_ = 0;
    int deepest_ = 0;
};

// Walks the tree and writes the keys in the order a user would press them, adding parentheses
// where the tree's grouping would otherwise be lost. Operators and parentheses are also fed to the
// depth model, in the same order as the keys. The nodes and the output are held by reference and
// must outlive it.
class Compiler {
public:
    explicit Compiler(const std::vector<Node>& nodes, CompiledExpression& out)
        : nodes_(nodes), out_(out) {}
    void Emit(int n);
    void Finish(bool percent, size_t column) {
        Key(percent ? kCmdPercent : kCmdEquals, column);
        model_.Finish();
        out_.depth = model_.Deepest();
    }

private:
    // All but a Binary node count as a finished operand: they end as one value, and a Group brings
    // its own parentheses.
    B BindingOf(int n) const {
        const nbx::Node& node = nodes_[n];
        return node.kind == nbx::Node::Binary ? node.name->binding : B::Operand;
    }
    void Key(int command, size_t column) {
        out_.steps.push_back({ExpressionStep::Key, command, column});
    }
    void Open(size_t column) {
        // The key is written even when the model refuses it; CompileExpression drops all steps
        // once an error is set.
        if (!model_.Open()) TooDeep(column);
        Key(kCmdLeftParen, column);
    }
    void Close(size_t column) {
        model_.Close();
        Key(kCmdRightParen, column);
    }
    void TooDeep(size_t column) {
        if (!out_.error.empty()) return;
        out_.error = "Expression nested too deeply at " + std::to_string(column);
        out_.errorColumn = column;
    }
    // The operand in parentheses when it binds less tightly than it must.
    void Operand(int n, bool wrap) {
        if (!wrap) return Emit(n);
        Open(nodes_[n].column);
        Emit(n);
        Close(nodes_[n].column);
    }

    const std::vector<nbx::Node>& nodes_;
    CompiledExpression& out_;
    DepthModel model_;
};

void Compiler::Emit(int n) {
    if (!out_.error.empty()) return;
    const nbx::Node& node = nodes_[n];
    switch (node.kind) {
        case nbx::Node::Number:
            // A number is typed digit by digit, and all its keys share the column where it starts.
            for (const int key : node.keys) Key(key, node.column);
            break;
        case nbx::Node::Value:
            // The mark tells the caller that this expression draws a random number when it runs.
            if (node.name->command == kCmdRandom) out_.draws = true;
            Key(node.name->command, node.column);
            break;
        case nbx::Node::Recall:
            out_.steps.push_back(
                {node.name->role == R::Memory ? ExpressionStep::Memory : ExpressionStep::Answer,
                 node.name->command, node.column});
            break;
        case nbx::Node::Constant:
            // The command field holds the place of the name in the list of constants here, not a
            // key.
            out_.steps.push_back({ExpressionStep::Constant, node.left, node.column});
            break;
        case nbx::Node::Group:
            Open(node.column);
            Emit(node.left);
            Close(node.column);
            break;
        case nbx::Node::Function: {
            // ( x ) f: the group's value is what the key then acts on.
            const nbx::Node& operand = nodes_[node.left];
            Open(node.column);
            // A group's inside is emitted without the group, so "sin(30)" gives ( 30 ) sin and not
            // a second pair of parentheses, which would cost one more stack level.
            Emit(operand.kind == nbx::Node::Group ? operand.left : node.left);
            Close(node.column);
            Key(node.name->command, node.column);
            break;
        }
        case nbx::Node::Postfix:
            // A binary operand without a group comes from the call form: nCr(10,3)! is keyed as (
            // 10 nCr 3 ) !.
            Operand(node.left, BindingOf(node.left) != B::Operand);
            Key(node.name->command, node.column);
            break;
        case nbx::Node::Negative:
            // The sign key signs the number being typed, or else negates the value shown.
            Operand(node.left, BindingOf(node.left) != B::Operand);
            Key(kCmdChangeSign, node.column);
            break;
        case nbx::Node::Binary: {
            const B b = node.name->binding;
            const B left = BindingOf(node.left);
            const B right = BindingOf(node.right);
            // The call form puts whole sums below a tighter key: nCr(5+5,3) becomes ( 5 + 5 ) nCr
            // 3. A power to the left of a power needs parentheses too, because unbracketed powers
            // group to the right.
            Operand(node.left, left < b || (b == B::Power && left == B::Power));
            // The model has to hear of the operator after the left operand and before the right
            // one, as the engine's stack will.
            if (!model_.Binary(b)) TooDeep(node.column);
            Key(node.name->command, node.column);
            // An equal binding on the right is wrapped, since the engine would otherwise group it
            // to the left. Powers already group to the right and need nothing.
            Operand(node.right, right < b || (b != B::Power && right == b));
            break;
        }
    }
}

}  // namespace

// The length is checked before any parsing, and its error points at the first character too many.
// After that the text becomes a tree and the tree becomes keys, and a failure in either stage is
// returned through error and errorColumn.
CompiledExpression CompileExpression(std::string_view text, int32_t numberMode, int32_t base) {
    CompiledExpression out;
    if (text.size() > kExpressionMax) {
        out.error = "Expression longer than " + std::to_string(kExpressionMax) + " characters at " +
                    std::to_string(kExpressionMax + 1);
        out.errorColumn = kExpressionMax + 1;
        return out;
    }
    Parser parser(text, numberMode, base);
    const int root = parser.Parse();
    if (root < 0) {
        out.error = parser.error;
        out.errorColumn = parser.errorColumn;
        return out;
    }
    // Moving the list keeps its order, so the indices stored in the Constant nodes still fit.
    out.constants = std::move(parser.constants);
    // Recalled, this constant draws as the rand key does.
    if (std::find(out.constants.begin(), out.constants.end(), kRandomNumberConstant) !=
        out.constants.end()) {
        out.draws = true;
    }
    Compiler compiler(parser.Nodes(), out);
    compiler.Emit(root);
    // The closing key is added only to a complete run of keys, at the column where the text ended.
    if (out.ok()) compiler.Finish(parser.percent, parser.endColumn);
    // A failure part of the way through has already written some keys; they are removed so that
    // half an expression cannot be run.
    if (!out.ok()) out.steps.clear();
    return out;
}

std::string_view TapeLineCalculation(std::string_view line) {
    // The last mark counts, with its spaces: "2 + 3 = 5" gives "2 + 3", and a line without one
    // comes back whole. The result is a view into the caller's text and lasts no longer than that.
    const size_t at = line.rfind(" = ");
    return at == std::string_view::npos ? line : line.substr(0, at);
}

}  // namespace nbx
