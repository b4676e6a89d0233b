// Builds a template's controls into a dialog host's client widget.
#pragma once

#include <cmath>
#include <cstddef>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/qt/qt_dialog_host.h"

class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace nbx {

// Puts a template's controls into Qt layouts: a vertical layout per group (the dialog or a
// group box), a horizontal layout per row, rows in ascending order, controls of a row in
// template order.
class QtDialogBuilder {
public:
    QtDialogBuilder(QtDialogHost& host, std::shared_ptr<QtDialogHost*> self)
        : host_(host), items_(host.items_), self_(std::move(self)) {}

    void Build(QWidget* client);

private:
    int IndexOf(int id) const;
    int GroupOf(size_t i) const;
    bool IsAttachedUpDown(size_t i) const;
    bool ExpandsDown(size_t i, int depth = 0) const;
    void BuildGroup(QWidget* parent, QVBoxLayout* layout, int group);
    void AddRows(QWidget* parent, QVBoxLayout* layout, std::vector<size_t> members);
    QWidget* Make(size_t i, QWidget* parent);
    QWidget* MakeUpDown(size_t i, QWidget* parent, QLineEdit* buddy);
    void WatchFocus(QWidget* field, int id);
    void AssignBuddies();
    void NameControls();
    void SetTabOrder();
    int Scaled(int pixels) const { return static_cast<int>(std::lround(pixels * host_.scale_)); }

    QtDialogHost& host_;
    std::vector<QtDialogHost::Item>& items_;
    std::shared_ptr<QtDialogHost*> self_;
    std::vector<bool> built_;
    std::map<int, int> upDownOf_;  // index of an edit -> index of the up-down driving it
};

}  // namespace nbx
