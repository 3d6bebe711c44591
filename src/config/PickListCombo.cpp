/*
 * Fills combo boxes from pick lists and records the list id as a dynamic property on each combo.
 * That property also marks the combo as connected, so the refill on PickListsChanged is hooked up
 * once per combo. Refill reads the list inside RunCommand and keeps the shown text.
 */
#include "config/PickListCombo.h"
#include "config/Options.h"
#include "config/OptionsNotifier.h"
#include "config/PickListSet.h"
#include "data/CommandGuard.h"
#include <QComboBox>
#include <QRegularExpression>

namespace {

const char* const kListIdProperty = "zqPickListId";

// A list id at or past the store's count leaves the items empty, so the combo ends up cleared.
void Refill(QComboBox* combo) {
    const int listId = PickListIdOf(combo);
    const QString text = combo->currentText();
    const int index = combo->currentIndex();
    QStringList items;
    RunCommand([&items, listId] {
        if (listId < PickLists().Count())
            items = PickListItems(PickLists().GetList(listId));
    });
    combo->clear();
    combo->addItems(items);
    // A typed text stays as it was; in a drop-down list the same entry stays chosen when it is
    // still offered, and none is chosen otherwise.
    combo->setCurrentIndex(index < 0 ? -1 : int(items.indexOf(text)));
    if (combo->isEditable())
        combo->setEditText(text);
}

} // namespace

void FillPickListCombo(QComboBox* combo, int listId) {
    // Checked before the property is set: a combo filled a second time keeps its single connection
    // and only switches list.
    const bool connected = PickListIdOf(combo) >= 0;
    combo->setProperty(kListIdProperty, listId);
    combo->clear();
    Refill(combo);
    if (!connected)
        QObject::connect(&OptionsNotifier(), &TOptionsNotifier::PickListsChanged, combo,
                         [combo] { Refill(combo); });
}

int PickListIdOf(const QComboBox* combo) {
    const QVariant id = combo->property(kListIdProperty);
    return id.isValid() ? id.toInt() : -1;
}

QStringList PickListItems(const QString& text) {
    // Any of CR LF, CR or LF ends a line and SkipEmptyParts drops blank lines, so a text with a
    // blank line between a and b gives the two items a and b.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    return text.split(lineBreak, Qt::SkipEmptyParts);
}
