// The edit dialogs, opened from the conversion dialogs as a user opens them, and on their own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/calculator.h"
#include "dialogs/edit_constants_dialog.h"
#include "dialogs/edit_name_dialog.h"
#include "dialogs/edit_properties_dialog.h"
#include "dialogs/edit_units_dialog.h"
#include "unit/dialogs/units_fixture.h"

namespace nbx {
namespace {

using testing::UnitsDialogTest;

// Exercises adding, renaming, deleting and changing values in the edit dialogs, and checks the
// database, the message boxes and the dialog that opened them. Scripts nest: an outer script
// queues the inner one, and a name for the name dialog where needed, before the click that opens
// it. Edits reach the records at once, so closing or cancelling does not take them back. The
// modified flag tells the opener whether to refill its combos, and the engine's remembered
// property and unit must be cleared when their records are deleted.
class EditDialogs : public UnitsDialogTest {
protected:
    // Runs the Edit Properties dialog from the Units Convert dialog.
    void EditPropertiesFromUnits(DialogScript script, DialogScript after = nullptr) {
        // The inner script is queued before the click, because the edit dialog runs to its end
        // inside it. By the time the optional second script is called, the edit dialog has closed
        // and the Units Convert dialog has had its chance to refill.
        Units([&](HeadlessDialog& d) {
            Script(script);
            d.Click(kPropertyEdit);
            if (after) after(d);
        });
    }
};

TEST_F(EditDialogs, DeletingAngleWithOthersDeletesTheOthers) {
    const int before = Database().Count();
    EditPropertiesFromUnits(
        [&](HeadlessDialog& e) {
            EXPECT_EQ(e.title, "Edit Properties");
            // Entries are selected by their full display names, and the doubled backslash is a
            // single one in the text. One protected property is mixed with two ordinary ones to
            // show that the refusal does not stop the rest.
            Select(e, kList, {"angle", "temperature", "velocity\\speed"});
            e.Click(kDelete);
            EXPECT_FALSE(Has(Entries(e, kList), "temperature"));
            EXPECT_TRUE(Has(Entries(e, kList), "angle"));
            // Cancel comes after the deletions and must not restore them; the counts below stay
            // two lower.
            e.Click(kIdCancel);
        },
        [&](HeadlessDialog& d) {
            // The opener refilled: the deleted properties are gone from its combo.
            EXPECT_FALSE(Has(Entries(d, kPropertyCombo), "temperature"));
            EXPECT_EQ(d.ItemCount(kPropertyCombo), before - 2);
        });
    EXPECT_EQ(Database().Count(), before - 2);
    EXPECT_EQ(Prop("temperature"), nullptr);
    EXPECT_EQ(Prop("velocity"), nullptr);
    EXPECT_NE(Prop("angle"), nullptr);
    EXPECT_EQ(BoxCount("Can't delete Angle!"), 1);
    const auto* question = Box("Are you sure you want to delete Properties?");
    // The pointer is asserted before it is used, since Box gives null when no box with that text
    // was shown.
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->caption, "Warning");
    EXPECT_EQ(question->style, static_cast<unsigned>(kMbYesNoCancel | kMbIconQuestion));
    const auto* refusal = Box("Can't delete Angle!");
    EXPECT_EQ(refusal->caption, "Warning");
    // The mask keeps only the icon bits of the message box style, so the button bits do not matter
    // here.
    EXPECT_EQ(refusal->style & 0xF0u, static_cast<unsigned>(kMbIconInformation));
}

TEST_F(EditDialogs, ProtectedPropertiesRefuseDeleteAndRename) {
    struct Case {
        const char* entry;
        const char* deleteMessage;
        const char* renameMessage;
    };
    // The second entry carries an alias after the backslash, so protection has to work on the name
    // in front of it.
    const Case cases[] = {
        {"angle", "Can't delete Angle!", "Can't rename Angle!"},
        {"dimensionless\\number", "Can't delete Dimensionless!", "Can't rename Dimensionless!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // The boxes of the previous case are dropped because BoxTexts is compared as a whole list
        // below.
        platform.boxes.clear();
        const int before = Database().Count();
        EditPropertiesDialog dialog(mainWindow, nullptr);
        Script([&](HeadlessDialog& e) {
            Select(e, kList, {c.entry});
            e.Click(kDelete);
            e.Click(kRename);
            e.Click(kIdOk);
        });
        EXPECT_EQ(dialog.DoModal(dialogs), kIdOk);
        EXPECT_EQ(Database().Count(), before);
        // The question comes first and protection is checked only after it. No answer is queued
        // here, and the refusal that follows shows that the question then counts as accepted.
        // Rename is refused without a question.
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Are you sure you want to delete Property?",
                                                        c.deleteMessage, c.renameMessage}));
        EXPECT_EQ(Box(c.renameMessage)->caption, "");
        // Only the question and refusals: no name dialog opened.
        EXPECT_EQ(dialogs.opened.back().templateId, 221);
    }
}

TEST_F(EditDialogs, NoOrCancelToTheQuestionDeletesNothing) {
    for (int answer : {kIdNo, kIdCancel}) {
        const int before = Database().Count();
        // The answer must be waiting before the dialog runs, because the question is asked in the
        // middle of the script.
        platform.boxAnswers.push_back(answer);
        EditPropertiesDialog dialog(mainWindow, nullptr);
        Script([](HeadlessDialog& e) {
            Select(e, kList, {"temperature"});
            e.Click(kDelete);
        });
        dialog.DoModal(dialogs);
        EXPECT_EQ(Database().Count(), before);
        EXPECT_NE(Prop("temperature"), nullptr);
    }
}

TEST_F(EditDialogs, OpensOnTheGivenPropertyWithButtonsFollowingTheSelection) {
    EditPropertiesDialog dialog(mainWindow, Prop("temperature"));
    Script([](HeadlessDialog& e) {
        const auto selected = e.SelectedIndices(kList);
        ASSERT_EQ(selected.size(), 1u);
        EXPECT_EQ(e.ItemString(kList, selected[0]), "temperature");
        // The list is also scrolled so that the selected property is its first visible row.
        EXPECT_EQ(e.Find(kList)->top, selected[0]);
        EXPECT_TRUE(e.IsEnabled(kRename));
        EXPECT_TRUE(e.IsEnabled(kDelete));
        // Rename needs exactly one selected entry, while Delete works with one or more.
        Select(e, kList, {"angle", "temperature"});
        EXPECT_FALSE(e.IsEnabled(kRename));
        EXPECT_TRUE(e.IsEnabled(kDelete));
        Select(e, kList, {});
        EXPECT_FALSE(e.IsEnabled(kDelete));
        e.Choose(kList, 0);
        EXPECT_TRUE(e.IsEnabled(kRename));
    });
    dialog.DoModal(dialogs);
    // Moving the selection is not a change: the flag stays false and the property handed in is
    // still the result.
    EXPECT_FALSE(dialog.modified);
    EXPECT_EQ(dialog.property, Prop("temperature"));
}

TEST_F(EditDialogs, AddReusesAnExistingPropertyByDisplayName) {
    const int before = Database().Count();
    Property* angle = Prop("angle");
    EditPropertiesDialog dialog(mainWindow, nullptr);
    Script([&](HeadlessDialog& e) {
        // The part before the backslash already names a property, so Add creates no record: the
        // count stays the same while the list gains a second entry for the same one.
        Name("angle\\turn");
        e.Click(kAdd);
        EXPECT_EQ(dialogs.opened.back().title, "Enter name of new property....");
        EXPECT_TRUE(Has(Entries(e, kList), "angle\\turn"));
        EXPECT_TRUE(Has(Entries(e, kList), "angle"));
        // The entry stands for the built-in angle property, which stays protected.
        Select(e, kList, {"angle\\turn"});
        // The refusal depends on the record behind the entry, not on the entry's text.
        e.Click(kRename);
        e.Click(kIdOk);
    });
    dialog.DoModal(dialogs);
    EXPECT_EQ(Database().Count(), before);
    EXPECT_EQ(dialog.property, angle);
    EXPECT_STREQ(angle->Name(), "angle");
    // Reusing a record still counts as a change, even though the database has no new property.
    EXPECT_TRUE(dialog.modified);
    EXPECT_EQ(BoxCount("Can't rename Angle!"), 1);
}

TEST_F(EditDialogs, AddAndRenameAProperty) {
    EditPropertiesDialog dialog(mainWindow, nullptr);
    Script([&](HeadlessDialog& e) {
        Name("flux\\flow");
        e.Click(kAdd);
        Select(e, kList, {"flux\\flow"});
        // The name is queued ahead of the double click, which acts like the Rename button and
        // opens the name dialog.
        Name("flow rate");
        e.DoubleClick(kList, e.SelectedIndices(kList)[0]);
        EXPECT_EQ(dialogs.opened.back().title, "Edit name of property ....");
        EXPECT_TRUE(Has(Entries(e, kList), "flow rate"));
        EXPECT_FALSE(Has(Entries(e, kList), "flux\\flow"));
        // The renamed entry must stay selected, so that a following Rename or Delete acts on the
        // same property.
        const auto selected = e.SelectedIndices(kList);
        ASSERT_EQ(selected.size(), 1u);
        EXPECT_EQ(e.ItemString(kList, selected[0]), "flow rate");
    });
    dialog.DoModal(dialogs);
    ASSERT_NE(dialog.property, nullptr);
    EXPECT_STREQ(dialog.property->Name(), "flow rate");
    // The old name is gone because the record itself was renamed; no second property was made
    // beside it.
    EXPECT_EQ(Prop("flux"), nullptr);
    EXPECT_EQ(Prop("flow rate"), dialog.property);
}

TEST_F(EditDialogs, RenamedToAngleCanNoLongerBeDeleted) {
    Property* mass = Prop("mass");
    ASSERT_NE(mass, nullptr);
    const std::string massName = mass->Name();
    EditPropertiesDialog dialog(mainWindow, mass);
    Script([&](HeadlessDialog& e) {
        // The new name begins with the protected word, so from here on the deletion check treats
        // this ordinary property like the built-in one.
        Name("angle\\other");
        e.Click(kRename);
        Select(e, kList, {"angle\\other"});
        e.Click(kDelete);
    });
    dialog.DoModal(dialogs);
    EXPECT_STREQ(mass->Name(), "angle\\other");
    EXPECT_EQ(Database().IndexOf(mass) >= 0, true);
    EXPECT_EQ(BoxCount("Can't delete Angle!"), 1);
    // Look-ups still find the built-in angle, which comes first.
    EXPECT_EQ(Database().FindProperty("angle", true), Database().At(1));
    EXPECT_NE(Database().FindProperty("angle", true), mass);
}

TEST_F(EditDialogs, UntouchedDialogReportsNoChangeAndTheOpenerDoesNotRefill) {
    Units([&](HeadlessDialog& d) {
        d.ChooseText(kPropertyCombo, "temperature");
        Script([](HeadlessDialog& e) {
            // Behind the dialog's back: nothing the dialog did, so no refresh.
            Database().AddProperty("sneaky")->AddUnit("s", 1, 0);
            e.Click(kIdOk);
        });
        d.Click(kPropertyEdit);
        // The new property exists in the database, but the combo is refilled only when the dialog
        // reports a change.
        EXPECT_FALSE(Has(Entries(d, kPropertyCombo), "sneaky"));
        EXPECT_EQ(d.ItemText(kPropertyCombo), "temperature");
    });
}

TEST_F(EditDialogs, CloseAfterDeletionsStillReportsTheChange) {
    Property* p = Database().AddProperty("doomed");
    p->AddUnit("d", 1, 0);
    // Opening on this property selects it, which is why the script can press Delete without
    // choosing anything.
    EditPropertiesDialog dialog(mainWindow, p);
    Script([](HeadlessDialog& e) {
        e.Click(kDelete);
        e.Click(kIdCancel);  // "Close"
    });
    // The result code says Cancel, so a caller has to look at the modified flag to learn about the
    // deletion.
    EXPECT_EQ(dialog.DoModal(dialogs), kIdCancel);
    EXPECT_TRUE(dialog.modified);
    // The pointer is cleared along with the record; otherwise the caller would be handed a deleted
    // property.
    EXPECT_EQ(dialog.property, nullptr);
    EXPECT_EQ(Prop("doomed"), nullptr);
    EXPECT_NE(Box("Are you sure you want to delete Property?"), nullptr);
}

// ---------------------------------------------------------------- units

TEST_F(EditDialogs, FactorZeroIsRefusedAndOtherValuesApply) {
    Unit* mph = UnitOf("velocity", "mph");
    const double oldFactor = mph->factor;
    EditUnitsDialog dialog(mainWindow, Prop("velocity"), mph);
    Script([&](HeadlessDialog& e) {
        EXPECT_EQ(e.title, "Edit Units");
        // One mile per hour is 0.44704 metres per second, and the factor field shows that
        // multiplier to the SI unit.
        EXPECT_EQ(e.ItemText(151), "0.44704");
        EXPECT_EQ(e.ItemText(150), "0.");
        // Zero cannot serve as a factor, because turning a stored value into the unit divides by
        // it. The field falls back to 1.0, but the unit keeps its old factor until an accepted
        // value is typed.
        e.Type(151, "0");
        EXPECT_EQ(e.ItemText(151), "1.0");
        EXPECT_EQ(mph->factor, oldFactor);
        e.Type(151, "0.5");
        e.Type(150, "3");
        e.Click(kIdOk);
    });
    dialog.DoModal(dialogs);
    // Both numbers have exact binary forms, so plain equality is enough.
    EXPECT_EQ(mph->factor, 0.5);
    EXPECT_EQ(mph->offset, 3.0);
    EXPECT_TRUE(dialog.modified);
    const auto* box = Box("Invalid value for factor");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->caption, "Sorry");
    EXPECT_EQ(box->style & 0xF0u, static_cast<unsigned>(kMbIconExclamation));
}

// The fields show ten digits; leaving one without typing must not round the stored number.
TEST_F(EditDialogs, LeavingAFieldUntouchedKeepsEveryDigit) {
    Unit* gr = UnitOf("angle", "gr");
    const double factor = gr->factor;
    EditUnitsDialog units(mainWindow, Prop("angle"), gr);
    Script([](HeadlessDialog& e) {
        // Typing the displayed text back stands for leaving the field unchanged. If that text were
        // parsed and stored, the digits beyond the tenth would be lost, and the exact comparison
        // below would fail.
        e.Type(151, e.ItemText(151));
        e.Type(150, e.ItemText(150));
    });
    units.DoModal(dialogs);
    EXPECT_EQ(gr->factor, factor);
    EXPECT_FALSE(units.modified);

    Property* p = Prop("dimensionless");
    Constant* avogadro = p->FindConstant("Avogadro Constant", true);
    const double value = avogadro->value;
    EditConstantsDialog constants(mainWindow, p);
    Script([](HeadlessDialog& e) {
        // The constant has to be selected first, as the value field belongs to the selected entry.
        Select(e, kList, {"Avogadro Constant"});
        e.Type(139, e.ItemText(139));
    });
    constants.DoModal(dialogs);
    EXPECT_EQ(avogadro->value, value);
    EXPECT_FALSE(constants.modified);
}

TEST_F(EditDialogs, FieldsFollowTheSelection) {
    EditUnitsDialog dialog(mainWindow, Prop("temperature"), nullptr);
    Script([&](HeadlessDialog& e) {
        // Opened on the current unit, K.
        EXPECT_EQ(e.ItemString(kList, e.SelectedIndices(kList).at(0)), "K");
        Select(e, kList, {"C"});
        EXPECT_EQ(e.ItemText(151), "1.");
        EXPECT_EQ(e.ItemText(150), "-273.15");
        EXPECT_TRUE(e.IsEnabled(151));
        // Two units have no common factor or offset, so the fields go back to the neutral 1 and 0
        // and are disabled. An empty selection is treated the same way further down.
        Select(e, kList, {"C", "F"});
        EXPECT_EQ(e.ItemText(151), "1.");
        EXPECT_EQ(e.ItemText(150), "0.");
        EXPECT_FALSE(e.IsEnabled(151));
        EXPECT_FALSE(e.IsEnabled(kRename));
        EXPECT_TRUE(e.IsEnabled(kDelete));
        e.Click(kAdd);  // cancelled name dialog: nothing added
        // The four entries are the property's units, the same number that the next test counts.
        EXPECT_EQ(e.ItemCount(kList), 4);
        Select(e, kList, {});
        EXPECT_EQ(e.ItemText(151), "1.");
        EXPECT_EQ(e.ItemText(150), "0.");
        EXPECT_FALSE(e.IsEnabled(151));
        EXPECT_FALSE(e.IsEnabled(150));
        EXPECT_FALSE(e.IsEnabled(kRename));
        EXPECT_FALSE(e.IsEnabled(kDelete));
    });
    dialog.DoModal(dialogs);
    EXPECT_FALSE(dialog.modified);
}

TEST_F(EditDialogs, AddingAnExistingUnitResetsItAndMakesItCurrent) {
    Property* t = Prop("temperature");
    Unit* c = UnitOf("temperature", "C");
    EditUnitsDialog dialog(mainWindow, t, nullptr);
    Script([&](HeadlessDialog& e) {
        // The name belongs to an existing unit. Add gives that unit the starting values of a new
        // one, factor 1 and offset 0, so its offset of -273.15 is lost.
        Name("C");
        e.Click(kAdd);
        EXPECT_EQ(dialogs.opened.back().title, "Enter name of new units....");
        EXPECT_EQ(e.ItemCount(kList), 5);  // listed twice now
    });
    dialog.DoModal(dialogs);
    // Only the list shows the unit twice; the property still owns four.
    EXPECT_EQ(t->UnitCount(), 4);
    EXPECT_EQ(c->factor, 1.0);
    EXPECT_EQ(c->offset, 0.0);
    EXPECT_EQ(t->CurrentUnit(), c);
}

TEST_F(EditDialogs, DeletingTheCurrentUnitFallsBackToTheSiUnit) {
    Property* time = Prop("time");
    Unit* hr = time->FindUnit("hr", true);
    ASSERT_NE(hr, nullptr);
    // No unit is passed to the dialog, so it opens on the property's current one. Setting hr here
    // decides what Delete will remove.
    time->SetCurrentUnit(hr);
    EditUnitsDialog dialog(mainWindow, time, nullptr);
    Script([](HeadlessDialog& e) {
        e.Click(kDelete);  // the current unit is the selection
    });
    dialog.DoModal(dialogs);
    EXPECT_EQ(time->FindUnit("hr", true), nullptr);
    EXPECT_EQ(time->CurrentUnit(), time->FindUnit("s", true));
    EXPECT_NE(Box("Are you sure you want to delete Units?"), nullptr);
    EXPECT_EQ(Box("Are you sure you want to delete Units?")->caption, "");

    // Without its SI unit, the first remaining unit.
    time->SetCurrentUnit(time->FindUnit("s", true));
    EditUnitsDialog again(mainWindow, time, nullptr);
    Script([](HeadlessDialog& e) { e.Click(kDelete); });
    again.DoModal(dialogs);
    EXPECT_EQ(time->CurrentUnit(), time->UnitAt(0));
    // The comparison above would also hold if both sides were null, so this line proves that a
    // unit is left.
    EXPECT_NE(time->CurrentUnit(), nullptr);
}

TEST_F(EditDialogs, AngleUnitsAreProtected) {
    Property* angle = Prop("angle");
    // The count is taken before turn is added. Deleting all four selected units must bring it back
    // to this number, because only turn can go.
    const int count = angle->UnitCount();
    angle->AddUnit("turn", 6.283185307179586, 0);
    EditUnitsDialog dialog(mainWindow, angle, nullptr);
    Script([&](HeadlessDialog& e) {
        Select(e, kList, {"deg", "radians", "gr", "turn"});
        e.Click(kDelete);
        for (const char* name : {"deg", "radians", "gr"}) {
            // Rename works on a single entry, so the three protected units are tried one after
            // another.
            Select(e, kList, {name});
            e.Click(kRename);
        }
    });
    dialog.DoModal(dialogs);
    EXPECT_EQ(angle->UnitCount(), count);
    EXPECT_EQ(angle->FindUnit("turn", true), nullptr);
    for (const char* text :
         {"Can't delete Degrees!", "Can't delete Radians!", "Can't delete Gradients!",
          "Can't rename Degrees!", "Can't rename Radians!", "Can't rename Gradients!"}) {
        SCOPED_TRACE(text);
        // Exactly one box for each text shows that every protected unit was refused once for each
        // action.
        EXPECT_EQ(BoxCount(text), 1);
        EXPECT_EQ(Box(text)->caption, "");
    }
    EXPECT_NE(Box("Are you sure you want to delete sets of Units?"), nullptr);
}

TEST_F(EditDialogs, UnitEditFromUnitsConvertRefreshesTheCombos) {
    Units([&](HeadlessDialog& d) {
        d.ChooseText(kPropertyCombo, "velocity");
        d.ChooseText(kFromCombo, "mph");
        Script([&](HeadlessDialog& e) {
            // Opened on the From unit.
            EXPECT_EQ(e.ItemString(kList, e.SelectedIndices(kList).at(0)), "mph");
            // The name waits in the queue until Rename opens the name dialog from inside the edit
            // dialog.
            Name("miles an hour");
            e.Click(kRename);
            e.Click(kIdOk);
        });
        // The edit dialog and the name dialog inside it both finish during this click, so the
        // combos can be checked straight afterwards.
        d.Click(1135);
        EXPECT_TRUE(Has(Entries(d, kFromCombo), "miles an hour"));
        EXPECT_FALSE(Has(Entries(d, kFromCombo), "mph"));
        EXPECT_EQ(dialogs.opened.back().templateId, 148);
        EXPECT_EQ(dialogs.opened.back().title, "Edit name of units....");
    });
}

// ---------------------------------------------------------------- constants

TEST_F(EditDialogs, ValueTypedInCelsiusIsStoredInKelvin) {
    Constants([&](HeadlessDialog& d) {
        ASSERT_TRUE(d.ChooseText(kPropertyCombo, "temperature"));
        ASSERT_TRUE(d.ChooseText(kUnitCombo, "C"));
        Script([&](HeadlessDialog& e) {
            EXPECT_EQ(e.title, "Edit Constants");
            EXPECT_EQ(e.ItemText(1180), "C");
            // Nothing is selected when the dialog opens, so there is no constant for the value
            // field to edit.
            EXPECT_FALSE(e.IsEnabled(139));
            Name("Room");
            e.Click(kAdd);
            EXPECT_EQ(dialogs.opened.back().title, "Enter name of new constant....");
            Select(e, kList, {"Room"});
            // Stored 1 K shows as 1 - 273.15 C.
            EXPECT_EQ(e.ItemText(139), "-272.15");
            // The typed number is taken as Celsius and the offset is removed before storing: 20 +
            // 273.15 gives 293.15 K.
            e.Type(139, "20");
            e.Click(kIdOk);
        });
        d.Click(kConstantEdit);
        EXPECT_TRUE(Has(Entries(d, kConstantCombo), "Room"));
        ASSERT_TRUE(d.ChooseText(kConstantCombo, "Room"));
        EXPECT_EQ(d.ItemText(kValueField), "20.");
        // The delivered number is the one in the chosen unit, 20, although the record holds
        // 293.15.
        d.Click(kIdOk);
    });
    const Constant* room = Prop("temperature")->FindConstant("Room", true);
    ASSERT_NE(room, nullptr);
    EXPECT_DOUBLE_EQ(room->value, 293.15);
    EXPECT_DOUBLE_EQ(Top(), 20.0);
}

TEST_F(EditDialogs, ConstantsAreDeletedAndRenamedAndTheOpenerReloads) {
    Property* p = Prop("dimensionless");
    const int before = p->ConstantCount();
    // The script deletes two constants, so the property must have at least that many.
    ASSERT_GE(before, 2);
    Constants([&](HeadlessDialog& d) {
        Script([&](HeadlessDialog& e) {
            Select(e, kList, {"Avogadro Constant"});
            Name("Avogadro");
            e.Click(kRename);
            EXPECT_EQ(dialogs.opened.back().title, "Edit name of constant....");
            // The renamed constant is selected by its new name, together with the last entry, to
            // cover a deletion of several at once.
            Select(e, kList, {"Avogadro", e.ItemString(kList, e.ItemCount(kList) - 1)});
            e.Click(kDelete);
            EXPECT_EQ(e.ItemCount(kList), before - 2);
            // The dialog is left by Cancel on purpose: the opener has to reload because of the
            // changes, whichever button closed the dialog.
            e.Click(kIdCancel);
        });
        d.Click(kConstantEdit);
        EXPECT_FALSE(Has(Entries(d, kConstantCombo), "Avogadro"));
        EXPECT_EQ(d.ItemCount(kConstantCombo), before - 2);
        // The constant shown before was deleted, so the opener must select the first one that is
        // left.
        EXPECT_EQ(d.CurrentIndex(kConstantCombo), 0);
    });
    EXPECT_EQ(p->ConstantCount(), before - 2);
    EXPECT_EQ(p->FindConstant("Avogadro Constant", true), nullptr);
    EXPECT_NE(Box("Are you sure you want to delete Constants?"), nullptr);
}

TEST_F(EditDialogs, WithoutAPropertyEverythingIsDisabled) {
    EditConstantsDialog constants(mainWindow, nullptr);
    Script([](HeadlessDialog& e) {
        for (int id : {139, kAdd, kRename, kDelete}) EXPECT_FALSE(e.IsEnabled(id)) << id;
        // Pressing the disabled button must have no effect, and the modified flag below confirms
        // it.
        e.Click(kAdd);
    });
    constants.DoModal(dialogs);
    EXPECT_FALSE(constants.modified);
    EditUnitsDialog units(mainWindow, nullptr, nullptr);
    Script([](HeadlessDialog& e) {
        for (int id : {151, 150, kAdd, kRename, kDelete}) EXPECT_FALSE(e.IsEnabled(id)) << id;
    });
    units.DoModal(dialogs);
    EXPECT_FALSE(units.modified);
}

TEST_F(EditDialogs, NameDialogKeepsAtMost126Characters) {
    EditNameDialog dialog(mainWindow);
    dialog.title = "Title here";
    dialog.text = "start";
    Script([](HeadlessDialog& e) {
        EXPECT_EQ(e.title, "Title here");
        EXPECT_EQ(e.ItemText(kNameField), "start");
        // Of the 200 characters typed, the first 126 are kept and the remaining 74 are dropped
        // without an error.
        e.Type(kNameField, std::string(200, 'x'));
        e.Click(kIdOk);
    });
    EXPECT_EQ(dialog.DoModal(dialogs), kIdOk);
    EXPECT_EQ(dialog.text, std::string(126, 'x'));
}

// ---------------------------------------------------------------- remembered records

TEST_F(EditDialogs, DeletedRememberedPropertyIsNeverUsedAgain) {
    // OK is what makes the engine remember the From unit and its property; the two assertions
    // after this dialog make sure the deletion below hits remembered records.
    Units([](HeadlessDialog& d) {
        d.ChooseText(kPropertyCombo, "velocity");
        d.ChooseText(kFromCombo, "kph");
        d.Click(kIdOk);
    });
    ASSERT_EQ(calc->GetEngine().Remembered().property, Prop("velocity"));
    ASSERT_EQ(calc->GetEngine().Remembered().unit, UnitOf("velocity", "kph"));
    // The deletion is made from the Constants dialog, not the one that set the memory, so clearing
    // cannot depend on the dialog that did the remembering.
    Constants([&](HeadlessDialog& d) {
        Script([](HeadlessDialog& e) {
            Select(e, kList, {"velocity\\speed"});
            e.Click(kDelete);
            e.Click(kIdOk);
        });
        d.Click(kPropertyEdit);
        d.Click(kIdCancel);
    });
    // The placeholder takes the property's place and the unit becomes null, so no pointer to a
    // deleted record remains in the engine.
    EXPECT_EQ(calc->GetEngine().Remembered().property, PlaceholderProperty());
    EXPECT_EQ(calc->GetEngine().Remembered().unit, nullptr);
    Units([](HeadlessDialog& d) { EXPECT_EQ(d.ItemText(kPropertyCombo), "dimensionless"); });
    // Shutdown writes the remembered names; with a freed record this would read freed memory.
    Restart();
    Units([](HeadlessDialog& d) { EXPECT_EQ(d.ItemText(kPropertyCombo), "dimensionless"); });
}

TEST_F(EditDialogs, DeletedRememberedUnitIsNeverUsedAgain) {
    Units([](HeadlessDialog& d) {
        d.ChooseText(kPropertyCombo, "velocity");
        d.ChooseText(kFromCombo, "kph");
        d.ChooseText(kToCombo, "mph");
        d.Click(kIdOk);
    });
    ASSERT_EQ(calc->GetEngine().Remembered().unit, UnitOf("velocity", "kph"));
    Units([&](HeadlessDialog& d) {
        EXPECT_EQ(d.ItemText(kFromCombo), "kph");
        Script([](HeadlessDialog& e) {
            e.Click(kDelete);  // opened on the From unit, kph
            e.Click(kIdOk);
        });
        d.Click(1135);
        EXPECT_FALSE(Has(Entries(d, kFromCombo), "kph"));
        d.Click(kIdCancel);
    });
    EXPECT_EQ(UnitOf("velocity", "kph"), nullptr);
    // Only the unit was deleted, so the property is still remembered and the next dialog opens on
    // it.
    EXPECT_EQ(calc->GetEngine().Remembered().property, Prop("velocity"));
    EXPECT_EQ(calc->GetEngine().Remembered().unit, nullptr);
    Units([](HeadlessDialog& d) {
        EXPECT_EQ(d.ItemText(kPropertyCombo), "velocity");
        EXPECT_EQ(d.ItemText(kFromCombo), "mph");  // the property's current unit
    });
}

TEST_F(EditDialogs, DeletingThePropertyOfAFindMatchKeepsFindNextSafe) {
    Units([&](HeadlessDialog& d) {
        // The search leaves its current match on a unit of velocity, and the deletion below
        // removes the record that Find Next would continue from.
        Search(d, "knots");
        ASSERT_EQ(d.ItemText(kPropertyCombo), "velocity");
        Script([](HeadlessDialog& e) {
            Select(e, kList, {"velocity\\speed"});
            e.Click(kDelete);
        });
        d.Click(kPropertyEdit);
        // The chosen property no longer exists, so the combo is left blank and the search cannot
        // be continued.
        EXPECT_EQ(d.ItemText(kPropertyCombo), "");
        EXPECT_FALSE(d.IsEnabled(kFindNext));
        // A user cannot press it now; a search from the start still works.
        Search(d, "mph");
        EXPECT_NE(Box("Couldn't find Property or Unit"), nullptr);
        // Velocity owned the unit matched earlier. Whatever this search ends on, it must not bring
        // the deleted property back.
        Search(d, "knot");
        EXPECT_NE(d.ItemText(kPropertyCombo), "velocity");
    });
}

}  // namespace
}  // namespace nbx
