/*
 * Gives the read-only picker boxes their shared behaviour: Clear empties the text, Tag and Hint
 * and emits RecordChanged, Pick runs the kind's picker through RunCommand, and NewPickButton makes
 * a "..." button that calls Pick.
 */
#include "ui/zqPickEdit.h"
#include "data/CommandGuard.h"
#include <QPushButton>

TzqPickEdit::TzqPickEdit(QWidget* parent) : TzqEdit(parent) {
    setReadOnly(true);
}

void TzqPickEdit::Clear() {
    clear();
    FTag = 0;
    FHint.clear();
    Q_EMIT RecordChanged();
}

bool TzqPickEdit::Pick() {
    bool picked = false;
    // If RunPicker throws, the assignment never happens, so picked stays false and the pick reads
    // as no choice.
    RunCommand([this, &picked] { picked = RunPicker(); });
    return picked;
}

QPushButton* TzqPickEdit::NewPickButton(QWidget* parent, const QString& objectName) {
    auto* button = new QPushButton(QStringLiteral("..."), parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    connect(button, &QPushButton::clicked, this, [this] { Pick(); });
    return button;
}
