// What screen readers find on the back-end's own widgets: the main window is a frame, and a
// self-drawn window reads as the role its owner gave it (a read-only text, a status bar, a
// list whose items its handler gives).
#pragma once

#include <QString>

namespace nbx {

class QtWindow;

// Makes Qt's accessibility ask here first for the back-end's frames and client areas. Safe to
// call more than once.
void InstallAccessibleFactory();
// A Text window's text went from before to after: readers hear it as a text change.
void TellAccessibleTextChanged(QtWindow& window, const QString& before, const QString& after);
// A List window's items or selection may have changed: readers hear the items that came or
// went and the line selected.
void TellAccessibleItemsChanged(QtWindow& window);

}  // namespace nbx
