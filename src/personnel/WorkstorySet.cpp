/*
 * Maps the workstory table onto TWorkstoryData. Each field is declared with its column name,
 * caption and text width, the table is declared with Id as its key, and each field is bound to the
 * member it fills.
 */
#include "personnel/WorkstorySet.h"

TWorkstorySet::TWorkstorySet(QObject* parent) : TEmpRecordSet(parent) {
    // Id and EmpId get no caption, unlike the fields the user edits.
    IdFld = AddField(TFieldType::Integer, QStringLiteral("Id"), QString(), false);
    EmpIdFld = AddField(TFieldType::Integer, QStringLiteral("EmpId"), QString(), false);
    BeginDateFld = AddField(TFieldType::Date, QStringLiteral("BeginDate"), QStringLiteral("开始日期"), true);
    EndDateFld = AddField(TFieldType::Date, QStringLiteral("EndDate"), QStringLiteral("截止日期"), true);
    // Company and Duty take up to 50 characters and Attester 30.
    CompanyFld = AddField(TFieldType::Text, QStringLiteral("Company"), QStringLiteral("工作单位"), true, 50);
    DutyFld = AddField(TFieldType::Text, QStringLiteral("Duty"), QStringLiteral("职务"), true, 50);
    AttesterFld = AddField(TFieldType::Text, QStringLiteral("Attester"), QStringLiteral("证明人"), true, 30);
    NoteFld = AddField(TFieldType::Memo, QStringLiteral("Note"), QStringLiteral("备注"), true);
    // Comes after the AddField calls, since IdFld must already exist when it is named as the key.
    DeclareTable(QStringLiteral("workstory"), IdFld);
    Bind(IdFld, &TWorkstoryData::Id);
    Bind(EmpIdFld, &TWorkstoryData::EmpId);
    Bind(BeginDateFld, &TWorkstoryData::BeginDate);
    Bind(EndDateFld, &TWorkstoryData::EndDate);
    Bind(CompanyFld, &TWorkstoryData::Company);
    Bind(DutyFld, &TWorkstoryData::Duty);
    Bind(AttesterFld, &TWorkstoryData::Attester);
    Bind(NoteFld, &TWorkstoryData::Note);
}
