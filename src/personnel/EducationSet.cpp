/*
 * Sets up the record set over the education table. Each field gets a type, a column name, a
 * caption and a flag, plus a length for the three text columns; the flag is false only for Id and
 * EmpId, which also have no caption. After all fields exist, the table is declared with IdFld, and
 * each field is bound to the TEducationData member of the same name.
 */
#include "personnel/EducationSet.h"

TEducationSet::TEducationSet(QObject* parent) : TEmpRecordSet(parent) {
    IdFld = AddField(TFieldType::Integer, QStringLiteral("Id"), QString(), false);
    EmpIdFld = AddField(TFieldType::Integer, QStringLiteral("EmpId"), QString(), false);
    BeginDateFld = AddField(TFieldType::Date, QStringLiteral("BeginDate"), QStringLiteral("开始日期"), true);
    EndDateFld = AddField(TFieldType::Date, QStringLiteral("EndDate"), QStringLiteral("截止日期"), true);
    SchoolFld = AddField(TFieldType::Text, QStringLiteral("School"), QStringLiteral("所在学校"), true, 50);
    MajorFld = AddField(TFieldType::Text, QStringLiteral("Major"), QStringLiteral("学历"), true, 50);
    AttesterFld = AddField(TFieldType::Text, QStringLiteral("Attester"), QStringLiteral("证明人"), true, 30);
    NoteFld = AddField(TFieldType::Memo, QStringLiteral("Note"), QStringLiteral("备注"), true);
    DeclareTable(QStringLiteral("education"), IdFld);
    Bind(IdFld, &TEducationData::Id);
    Bind(EmpIdFld, &TEducationData::EmpId);
    Bind(BeginDateFld, &TEducationData::BeginDate);
    Bind(EndDateFld, &TEducationData::EndDate);
    Bind(SchoolFld, &TEducationData::School);
    Bind(MajorFld, &TEducationData::Major);
    Bind(AttesterFld, &TEducationData::Attester);
    Bind(NoteFld, &TEducationData::Note);
}
