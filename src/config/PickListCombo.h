#pragma once
#include <QStringList>

class QComboBox;

// Fills the combo with the lines of a pick list (by its position, PickListIds) and remembers the
// list: whenever the option editor saves the pick lists the combo refills itself, keeping the text
// it shows. A list the store does not hold gives an empty combo.
void FillPickListCombo(QComboBox* combo, int listId);
// The list the combo was filled from; -1 when it was never filled.
int PickListIdOf(const QComboBox* combo);
// The items of a pick list's text: one a line, empty lines left out.
QStringList PickListItems(const QString& text);
