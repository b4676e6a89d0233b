// A launched calculator with helpers for the properties dialogs: scripts for the dialogs in
// the order they open, the database's records by name, and what the message boxes said.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/commands.h"
#include "properties/property_database.h"
#include "resources/edit_list_ids.h"
#include "resources/edit_name_ids.h"
#include "resources/find_dialog_ids.h"
#include "resources/properties_dialog_ids.h"
#include "resources/property_picker_ids.h"
#include "resources/units_convert_ids.h"
#include "unit/support/calculator_fixture.h"

namespace nbx::testing {

class UnitsDialogTest : public CalculatorFixture {
protected:
    // Control ids the tests address, named by the templates' own id headers.
    static constexpr int kPropertyCombo = property_picker_ids::kPropertyCombo;
    static constexpr int kFromCombo = units_convert_ids::kFromCombo;
    static constexpr int kToCombo = units_convert_ids::kToCombo;
    static constexpr int kUnitCombo = properties_dialog_ids::kUnitCombo;
    static constexpr int kConstantCombo = properties_dialog_ids::kConstantCombo;
    static constexpr int kValueField = properties_dialog_ids::kValueField;
    static constexpr int kPropertyEdit = property_picker_ids::kPropertyEdit;
    // From "Edit" in Units Convert
    static constexpr int kUnitEdit = units_convert_ids::kFromEdit;
    // To "Edit" in Units Convert
    static constexpr int kConstantEdit = units_convert_ids::kToEdit;
    static constexpr int kFind = property_picker_ids::kFind;
    static constexpr int kFindNext = property_picker_ids::kFindNext;
    static constexpr int kSearchField = find_dialog_ids::kSearchField;
    static constexpr int kList = edit_list_ids::kList;
    static constexpr int kAdd = edit_list_ids::kAdd;
    static constexpr int kDelete = edit_list_ids::kDelete;
    static constexpr int kRename = edit_list_ids::kRename;
    static constexpr int kNameField = edit_name_ids::kNameField;

    void SetUp() override {
        CalculatorFixture::SetUp();
        // Only the dialogs a test opens (not the splash of start-up).
        dialogs.opened.clear();
    }

    void Script(DialogScript script) { dialogs.dialogScripts.push_back(std::move(script)); }
    void Units(DialogScript script) {
        Script(std::move(script));
        Key(kCmdUnits);
    }
    void Constants(DialogScript script) {
        Script(std::move(script));
        Key(kCmdConstants);
    }
    // The Find dialog, answered with text and OK.
    void Search(HeadlessDialog& owner, const std::string& text) {
        Script([text](HeadlessDialog& d) {
            d.Type(kSearchField, text);
            d.Click(kIdOk);
        });
        owner.Click(kFind);
    }
    // The Edit Name dialog, answered with text and OK.
    void Name(const std::string& text) {
        Script([text](HeadlessDialog& d) {
            d.Type(kNameField, text);
            d.Click(kIdOk);
        });
    }

    static Property* Prop(const char* name) { return Database().FindProperty(name, true); }
    static Unit* UnitOf(const char* property, const char* unit) {
        Property* p = Prop(property);
        return p ? p->FindUnit(unit, true) : nullptr;
    }
    static std::vector<std::string> Entries(const HeadlessDialog& d, int id) {
        std::vector<std::string> out;
        for (int i = 0; i < d.ItemCount(id); ++i) out.push_back(d.ItemString(id, i));
        return out;
    }
    static bool Has(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
    // Selects exactly these entries of a multi-selection list, as a user's click and
    // ctrl-clicks would: the list reports each change. No texts: nothing stays selected.
    static void Select(HeadlessDialog& d, int id, const std::vector<std::string>& texts) {
        for (int i = 0; i < d.ItemCount(id); ++i) d.SetSelected(id, i, false);
        if (texts.empty()) d.handler.OnCommand(d, id, kNotifySelChange);
        for (const std::string& t : texts) {
            const auto entries = Entries(d, id);
            const auto it = std::find(entries.begin(), entries.end(), t);
            ASSERT_NE(it, entries.end()) << t;
            const int index = static_cast<int>(it - entries.begin());
            d.SetSelected(id, index, true);
            d.SetCurrentIndex(id, index);
            d.handler.OnCommand(d, id, kNotifySelChange);
        }
    }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> out;
        for (const auto& b : platform.boxes) out.push_back(b.text);
        return out;
    }
    int BoxCount(const std::string& text) const {
        const auto texts = BoxTexts();
        return static_cast<int>(std::count(texts.begin(), texts.end(), text));
    }
    const HeadlessPlatform::BoxRecord* Box(const std::string& text) const {
        for (const auto& b : platform.boxes)
            if (b.text == text) return &b;
        return nullptr;
    }
};

}  // namespace nbx::testing
