#pragma once
#include <QMetaType>
#include <QString>

// One wage item as it travels between the item set and the item dialog. FieldName ("f" and the Id)
// is the item's column in its set's wage table.
struct RgzAccountfield {
    int Id = 0;
    int AcountId = 0;
    QString TableName;
    QString FieldName;
    int FieldType = 0; // 0 number, 1 text
    QString FieldLabel;
    int FieldIndex = 0;
    QString FieldFormula;
    QString FieldNote;
    bool IsTotal = false;
    int Xiaoshu = 0;
};

Q_DECLARE_METATYPE(RgzAccountfield)
