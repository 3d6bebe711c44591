/*
 * Maps the relationship table onto TRelationshipData. Each field is declared with its column name,
 * caption and text width, the table is declared with Id as its key, and each field is bound to the
 * member it fills.
 */
#include "personnel/RelationshipSet.h"

TRelationshipSet::TRelationshipSet(QObject* parent) : TEmpRecordSet(parent) {
    // Id and EmpId get no caption, unlike the fields the user edits.
    IdFld = AddField(TFieldType::Integer, QStringLiteral("Id"), QString(), false);
    EmpIdFld = AddField(TFieldType::Integer, QStringLiteral("EmpId"), QString(), false);
    NameFld = AddField(TFieldType::Text, QStringLiteral("Name"), QStringLiteral("姓名"), true, 30);
    RelationFld = AddField(TFieldType::Text, QStringLiteral("Relation"), QStringLiteral("关系"), true, 20);
    BirthdayFld = AddField(TFieldType::Date, QStringLiteral("Birthday"), QStringLiteral("出生日期"), true);
    CompanyDutyFld =
        AddField(TFieldType::Text, QStringLiteral("CompanyDuty"), QStringLiteral("工作单位及职务"), true, 150);
    NoteFld = AddField(TFieldType::Memo, QStringLiteral("Note"), QStringLiteral("备注"), true);
    // Comes after the AddField calls, since IdFld must already exist when it is named as the key.
    DeclareTable(QStringLiteral("relationship"), IdFld);
    Bind(IdFld, &TRelationshipData::Id);
    Bind(EmpIdFld, &TRelationshipData::EmpId);
    Bind(NameFld, &TRelationshipData::Name);
    Bind(RelationFld, &TRelationshipData::Relation);
    Bind(BirthdayFld, &TRelationshipData::Birthday);
    Bind(CompanyDutyFld, &TRelationshipData::CompanyDuty);
    Bind(NoteFld, &TRelationshipData::Note);
}
