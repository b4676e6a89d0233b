// The two keypads: grids of up to 36 push buttons placed straight on the main window, with one
// tooltip control each. A button's control id is always the command of the face it shows, so
// pressing it sends that command to the main window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "files/log_font.h"
#include "keys/accelerators.h"
#include "platform/platform.h"

namespace nbx {

class KeypadPage;
// Defined with the page, so that this header needs only its name.
struct KeypadPageDeleter {
    void operator()(KeypadPage* page) const;
};

constexpr int kKeyCount = 36;
constexpr int kLabelMax = 16;
constexpr int kTooltipMax = 32;
constexpr int kKeypadRecordSize = 92;
constexpr int kBlankCommand = 102;

// One key position: a normal face and a shifted face (label, command, tooltip).
struct KeyDef {
    Window* button = nullptr;  // the push button, null until created
    int32_t shifted = 0;       // shows its shifted face
    char label[kLabelMax + 1] = {};
    char shiftedLabel[kLabelMax + 1] = {};
    int32_t command = kBlankCommand;
    int32_t shiftedCommand = kBlankCommand;  // 0 or 102: no shifted face
    Tooltip* tooltipWindow = nullptr;        // the keypad's tooltip control once the button exists
    char tooltip[kTooltipMax + 1] = {};
    char shiftedTooltip[kTooltipMax + 1] = {};

    bool HasShiftedFace() const { return shiftedCommand != 0 && shiftedCommand != kBlankCommand; }
};

// What the two keypads' records have different defaults for.
struct KeypadLook {
    int32_t columns;
    int32_t buttonWidth;
    int32_t buttonHeight;
    int32_t fontHeight;
    const char* face;
};

class KeypadWindow {
public:
    KeypadWindow();
    virtual ~KeypadWindow();  // writes the record under sectionName
    KeypadWindow(const KeypadWindow&) = delete;
    KeypadWindow& operator=(const KeypadWindow&) = delete;

    // The faces follow the number mode, base and precedence their holder (the engine) keeps;
    // the holder outlives the keypad. Until told, a keypad follows Decimal and algebraic.
    void FollowModes(const int32_t& mode, const int32_t& base, const int32_t& precedence);
    int32_t Mode() const { return *mode_; }
    int32_t Base() const { return *base_; }
    int32_t Precedence() const { return *precedence_; }
    // Writes the key tables of the modes in force (the subclasses' tables).
    virtual void ShowMode() {}
    virtual void SetFont(const LogFont& newLogFont);
    // Sends the command the key shows to the parent (posted to its event loop).
    virtual void Press(int index);

    // Creates the tooltip control, reads the record, builds the buttons and applies the font
    // and tooltip settings. parent is the main window.
    void Create(Platform& platform, Window* newParent);
    void SetOrigin(int x, int y);
    void SetGeometry(int32_t newRows, int32_t newColumns, int32_t width, int32_t height,
                     int32_t newHSpacing, int32_t newVSpacing);
    void ActivateTooltips(int32_t on);
    void SetTooltipDelay(int32_t milliseconds);
    void SetShift(int32_t state);
    void LayoutButtons();
    // The tips name the keyboard keys of this meaning of Ctrl+C.
    void SetCtrlCKey(CtrlCKey ctrlC);

    // Null label or tooltip leaves the stored text alone. Labels are cut to 16 characters,
    // tooltips to 32. A command of 0 leaves the normal face alone; a shifted command of 0 or
    // 102 removes the shifted face.
    void SetKey(int index, int32_t newCommand, const char* newLabel, const char* newTooltip,
                int32_t newShiftedCommand, const char* newShiftedLabel,
                const char* newShiftedTooltip);
    // The normal face of one key alone, as SetKey writes it.
    void SetKeyFace(int index, int32_t newCommand, const char* newLabel, const char* newTooltip) {
        SetKeyFace(keys_[index], newCommand, newLabel, newTooltip);
    }

    // The 92-byte settings record.
    void WriteRecord(uint8_t* record) const;  // kKeypadRecordSize bytes
    void ApplyRecord(const uint8_t* record);  // kKeypadRecordSize bytes, validated
    // The closing save's write of the record, made before the window goes so that a failure
    // can be reported (*error: the system's error number). Nothing else writes it.
    bool SaveRecord(int* error = nullptr);

    // Grid positions that have buttons: rows × columns, at most 36 (0 for no rows).
    int PositionCount() const;

    // --- what the keypad is now ---
    // This keypad's options page, made when the options sheet first needs it.
    KeypadPage& OptionsPage();
    bool HasOptionsPage() const { return keypadPage_ != nullptr; }
    const char* PageTitle() const { return pageTitle_; }
    int32_t ButtonWidth() const { return buttonWidth_; }
    int32_t ButtonHeight() const { return buttonHeight_; }
    int32_t HSpacing() const { return hSpacing_; }
    int32_t VSpacing() const { return vSpacing_; }
    const LogFont& Font() const { return logFont_; }
    int32_t TooltipsOn() const { return tooltipsOn_; }
    int32_t TooltipDelay() const { return tooltipDelay_; }
    Tooltip* TooltipControl() const { return tooltipControl_; }
    int32_t Rows() const { return rows_; }
    int32_t Columns() const { return columns_; }
    int32_t ShiftState() const { return shiftState_; }
    // The settings value of the keypad's record.
    const char* SectionName() const { return sectionName_; }
    int32_t OriginX() const { return originX_; }
    int32_t OriginY() const { return originY_; }
    Window* Parent() const { return parent_; }
    const KeyDef (&Keys() const)[kKeyCount] { return keys_; }

    // Limits a record or the options page may set; larger values only come from damage.
    static constexpr int32_t kMaxButtonSize = 2000;
    static constexpr int32_t kMaxSpacing = 1000;
    static constexpr int32_t kMaxTooltipDelay = 60000;

protected:
    // The subclasses' page title and record name.
    void Name(const char* pageTitle, const char* sectionName);
    KeyDef& KeyAt(int index) { return keys_[index]; }

    static constexpr int32_t kOwnMode = 0;
    static constexpr int32_t kOwnBase = 10;
    static constexpr int32_t kOwnPrecedence = 1;
    const int32_t* mode_ = &kOwnMode;
    const int32_t* base_ = &kOwnBase;
    const int32_t* precedence_ = &kOwnPrecedence;

    // Gives the record's fields this keypad's defaults.
    void UseLook(const KeypadLook& look);
    // The record's defaults; a damaged font height falls back to the look's.
    const KeypadLook* look_ = nullptr;
    // Counts the changes to each key's stored faces, so that a subclass can tell that faces
    // it wrote are still there untouched.
    uint64_t faceRevisions_[kKeyCount] = {};
    // The changes to keys first ... first + count - 1 together. The counts only grow, so an
    // unchanged sum means none of those keys changed.
    uint64_t FaceRevision(int first, int count) const {
        uint64_t sum = 0;
        for (int i = first; i < first + count; ++i) sum += faceRevisions_[i];
        return sum;
    }

private:
    // The record's field table names the fields below.
    friend struct KeypadRecord;

    void SetKeyFace(KeyDef& key, int32_t newCommand, const char* newLabel, const char* newTooltip);
    void SetKeyShiftedFace(KeyDef& key, int32_t newCommand, const char* newLabel,
                           const char* newTooltip);

    // --- fields, in declaration order ---
    // Those the keypad's record holds get their defaults from its field table.
    std::unique_ptr<KeypadPage, KeypadPageDeleter> keypadPage_;
    char pageTitle_[32] = "Keypad";
    int32_t buttonWidth_;
    int32_t buttonHeight_;
    int32_t hSpacing_;
    int32_t vSpacing_;
    LogFont logFont_;
    int32_t tooltipsOn_;
    int32_t tooltipDelay_;
    Tooltip* tooltipControl_ = nullptr;
    int32_t rows_;
    int32_t columns_;
    int32_t shiftState_ = 0;
    const char* sectionName_ = "Keypad";
    int32_t originX_ = 0;
    int32_t originY_ = 0;
    Window* parent_ = nullptr;
    KeyDef keys_[kKeyCount];

    // The window system the buttons are made on; set by Create.
    Platform* platform_ = nullptr;
    CtrlCKey ctrlC_ = CtrlCKey::kHyperbolicCosine;
    // Shows the face the key's state calls for on its button.
    void ShowFace(KeyDef& key);
    // faceLabel and faceTooltip are fields of key: kLabelMax + 1 and kTooltipMax + 1 bytes.
    void SetButtonFace(KeyDef& key, int32_t faceCommand, const char* faceLabel,
                       const char* faceTooltip);

    // What a button shows, so that writing an unchanged face again makes no window-system
    // calls: the bookkeeping after every command rewrites faces that are mostly unchanged.
    struct ButtonShows {
        // Which face of its key is up to date on the button: kShowsNothing (a new button, or
        // the face changed since), kShowsNormal or kShowsShifted.
        int32_t face = 0;
        // The parts the button was last given; only valid once known is set.
        bool known = false;
        int32_t id = 0;
        char label[kLabelMax + 1] = {};
        char tooltip[kTooltipMax + 1] = {};
    };
    static constexpr int32_t kShowsNothing = 0;
    static constexpr int32_t kShowsNormal = 1;
    static constexpr int32_t kShowsShifted = 2;
    // -1 for a key that is not one of this keypad's (a caller's own KeyDef).
    int IndexOf(const KeyDef& key) const;
    // A foreign key gets a record that knows nothing, so that its button is told everything.
    ButtonShows& ShowsOf(const KeyDef& key);
    // A stored face of the key changed: counts it, and the button no longer shows that face
    // (kShowsNormal or kShowsShifted) as it now is.
    void FaceChanged(const KeyDef& key, int32_t face);

    // Tells the keypad when a button's window goes away with the main window, so that nothing
    // touches it afterwards.
    class ButtonWatch : public WindowHandler {
    public:
        void OnDestroy() override;
        KeyDef* key = nullptr;
        ButtonShows* shows = nullptr;
    };
    ButtonWatch watches_[kKeyCount];
    ButtonShows shows_[kKeyCount];
    ButtonShows foreign_;
    // One text buffer for the platform calls, so that relabelling allocates nothing once it
    // has grown to the longest tooltip.
    std::string text_;
};

class MainKeypad : public KeypadWindow {
public:
    MainKeypad();
    void ShowMode() override;
};

class FunctionKeypad : public KeypadWindow {
public:
    FunctionKeypad();
    void ShowMode() override;

    void SetHyperbolic(int32_t on);
    // step: the unit mark the unit key adds next (0, 1 or 2).
    void SetUnitStep(int32_t step);
    void SetParenthesisKeys(int open, int close);
    void SetCashFlowNumber(int n);
    // dims: the calculator's array dimensions; count of them are read.
    void SetMatrixKeys(const int32_t* dims, int count);

    // The switch and the step the faces were last written for.
    int32_t Hyperbolic() const { return hyperbolic_; }
    int32_t UnitStep() const { return unitStep_; }

private:
    int32_t hyperbolic_ = 0;
    int32_t unitStep_ = 0;
    // What the last writes of the hyperbolic and parenthesis keys wrote, and the face revision
    // right after them: the same write again while the revision is unchanged would change
    // nothing, and the bookkeeping after every command makes exactly that write.
    int32_t hyperbolicWritten_ = -1;
    uint64_t hyperbolicRevision_ = 0;
    bool parenthesisWritten_ = false;
    int parenthesisCounts_[2] = {0, 0};
    uint64_t parenthesisRevision_ = 0;
};

}  // namespace nbx
