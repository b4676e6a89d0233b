// The entry line: the small editor behind the number being typed, and the message state that
// stops the calculation until an All Clear.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

namespace nbx {

enum class EntryState : int32_t { Idle = 0, Editing = 1, Error = 2 };

// Typing never makes the entry longer than this; pasted text may reach kEntryTextMax.
constexpr int kEntryTypedMax = 64;
constexpr int kEntryTextSize = 114;
constexpr int kEntryTextMax = kEntryTextSize - 1;

class EntryLine {
public:
    static bool Accepts(int32_t mode, int32_t radix, char c);

    // The typed characters are read in the owner's number mode and base, which the owner holds
    // and keeps for the line's lifetime.
    EntryLine(const int32_t& mode, const int32_t& base) : mode_(mode), base_(base) {}
    // A line of its own, in Decimal mode.
    EntryLine() : EntryLine(kOwnMode, kOwnBase) {}
    EntryLine(const EntryLine&) = delete;
    EntryLine& operator=(const EntryLine&) = delete;

    // The decimal format (its Normal form gives a lone "E" a mantissa).
    void SetDecimalFormat(int32_t format) { decimalFormat_ = format; }
    int32_t Mode() const { return mode_; }
    int32_t Base() const { return base_; }

    void AddChar(char c);
    void Backspace();
    // 1 when the sign was handled in the entry, 0 when not editing.
    int ChangeSign();
    // The exponent's sign typed right after its mark, before any of its digits: minus sets it,
    // plus removes it. False (nothing changed) anywhere else, where the key is an operator.
    bool TypeExponentSign(bool negative);
    // Types the mark of the given unit step; returns the step the key offers next.
    int AddUnitMark(int step);
    // Starts typing "0" (the Clear of an entry, which its owner then commits).
    void StartZero();
    // A pasted number of the mode: the text is taken whole as the number being typed.
    void Take(std::string_view text);
    // Ends the typing: the typed value, or nothing when no number was being typed.
    std::optional<double> Commit();
    // Clears the message and ends any typing without a value.
    void Refresh();
    // text must outlive its display (a literal or a static text).
    void ShowMessage(const char* text);
    // Leaves the error state without touching the text or the message.
    void SetIdle() { state_ = EntryState::Idle; }
    // The text a copy of an idle cell leaves behind, as the entry's own buffer always did.
    void KeepText(std::string_view text);
    // The state and text a settings record brought back.
    void Restore(EntryState state, std::string_view text);

    // What the line shows, as an undo step keeps it.
    struct Snapshot {
        EntryState state = EntryState::Idle;
        const char* message = nullptr;
        char text[kEntryTextSize] = {};
        // The same line shown: state, message and, while typing, the text.
        bool SameAs(const Snapshot& other) const;
    };
    void Save(Snapshot& snapshot) const;
    // Puts a saved line back as it was, the text being typed included.
    void Load(const Snapshot& snapshot);

    EntryState State() const { return state_; }
    const char* Text() const { return text_; }
    const char* Message() const { return message_; }

    // Told after every change of what the line shows.
    void SetChanged(std::function<void()> told) { onChanged_ = std::move(told); }
    // Told when the number being typed was committed, given up or replaced by a paste, so
    // that the next one starts afresh.
    void SetFinished(std::function<void()> told) { onFinished_ = std::move(told); }

private:
    void Append(char c);
    void Finished();
    void Changed();

    static constexpr int32_t kOwnMode = 0;
    static constexpr int32_t kOwnBase = 10;

    const int32_t& mode_;
    const int32_t& base_;
    std::function<void()> onChanged_;
    std::function<void()> onFinished_;
    int32_t decimalFormat_ = 0;
    EntryState state_ = EntryState::Idle;
    const char* message_ = nullptr;
    char text_[kEntryTextSize] = "0";
};

}  // namespace nbx
