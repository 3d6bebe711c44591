/*
 * Holds the employee finder's criteria as one row of hidden, unbound fields and turns the filled
 * ones into SQL conditions for the employee list. AddConditions runs the groups in a fixed order.
 * Each helper appends to the TWhereBuilder only for fields that carry a value, so an empty
 * criterion leaves its column unrestricted. Column references use the prefixes e, j, a, d and t,
 * which the select receiving these conditions must define. Date-based state conditions read the
 * clock through the SQL dialect's now function, so they follow the database server's time.
 */
#include "personnel/EmployeeWhere.h"
#include "config/KeyValue2.h"
#include "config/Options.h"
#include "data/DataSet.h"
#include "data/Database.h"
#include "data/Field.h"

namespace {

// The options holding the reminder days of contracts and certificates.
constexpr int kContractReminderDays = 122;
constexpr int kCertificateReminderDays = 123;

// Exact match on the field's text; a field that HasValue rejects adds nothing.
void AddSameIf(TWhereBuilder& where, const QString& column, const TField* field) {
    if (TCustomWhere::HasValue(field))
        where.AddSame(column, field->AsString());
}

// Substring match on the field's text, built by the builder.
void AddContainsIf(TWhereBuilder& where, const QString& column, const TField* field) {
    if (TCustomWhere::HasValue(field))
        where.AddContains(column, field->AsString());
}

// Compares the column with the field's raw value, so it keeps its integer or date type. Range
// criteria call it once for each bound.
void AddValueIf(TWhereBuilder& where, const QString& column, const QString& op, const TField* field) {
    if (TCustomWhere::HasValue(field))
        where.AddValue(column, op, field->Value());
}

} // namespace

// The order of these calls fixes each field's index, which Assign relies on when it copies values
// position by position between two filters. Text sizes limit what the finder can enter. Reset runs
// only after every field exists.
TEmployeeWhere::TEmployeeWhere(QObject* parent) : TCustomWhere(parent) {
    using T = TFieldType;
    Age1Fld = Add(T::Integer, "Age1");
    Age2Fld = Add(T::Integer, "Age2");
    BirthMonthFld = Add(T::Integer, "BirthMonth");
    BirthDayFld = Add(T::Integer, "BirthDay");
    DeptIdFld = Add(T::Integer, "DeptId");
    DeptCodeFld = Add(T::Text, "DeptCode", 50);
    EmpIdFld = Add(T::Integer, "EmpId");
    CodeFld = Add(T::Text, "Code", 30);
    NameFld = Add(T::Text, "Name", 30);
    WorkAge1Fld = Add(T::Integer, "WorkAge1");
    WorkAge2Fld = Add(T::Integer, "WorkAge2");
    DutyFld = Add(T::Text, "Duty", 30);
    DiplomaFld = Add(T::Text, "Diploma", 30);
    SexFld = Add(T::Text, "Sex", 30);
    FolkFld = Add(T::Text, "Folk", 30);
    TelFld = Add(T::Text, "Tel", 50);
    SchoolFld = Add(T::Text, "School", 50);
    MarryFld = Add(T::Text, "Marry", 30);
    NativeFld = Add(T::Text, "Native", 50);
    IdCodeFld = Add(T::Text, "IdCode", 50);
    ComeFromFld = Add(T::Text, "ComeFrom", 30);
    EmployTypeFld = Add(T::Text, "EmployType", 50);
    PartyFld = Add(T::Text, "Party", 30);
    StatusFld = Add(T::Text, "Status", 30);
    KeywordFld = Add(T::Text, "Keyword", 30);
    MiliviceFld = Add(T::Text, "Milivice", 50);
    Stature1Fld = Add(T::Integer, "Stature1");
    Stature2Fld = Add(T::Integer, "Stature2");
    BloodtypeFld = Add(T::Text, "Bloodtype", 20);
    ReligionFld = Add(T::Text, "Religion", 50);
    GraduateDate1Fld = Add(T::Date, "GraduateDate1");
    GraduateDate2Fld = Add(T::Date, "GraduateDate2");
    DegreeFld = Add(T::Text, "Degree", 50);
    JobTitleFld = Add(T::Text, "JobTitle", 50);
    Joindate1Fld = Add(T::Date, "Joindate1");
    Joindate2Fld = Add(T::Date, "Joindate2");
    BankIdFld = Add(T::Text, "BankId", 50);
    YangBaoIdFld = Add(T::Text, "YangBaoId", 50);
    YiBaoIdFld = Add(T::Text, "YiBaoId", 50);
    DisyesFld = Add(T::Boolean, "Disyes");
    DisMonthFld = Add(T::Integer, "DisMonth");
    DisDate1Fld = Add(T::Date, "DisDate1");
    DisDate2Fld = Add(T::Date, "DisDate2");
    DisTypeFld = Add(T::Text, "DisType", 20);
    DismanFld = Add(T::Text, "Disman", 20);
    DismarksFld = Add(T::Text, "Dismarks", 250);
    TryingFld = Add(T::Boolean, "Trying");
    ContractHintFld = Add(T::Boolean, "ContractHint");
    CertHintFld = Add(T::Boolean, "CertHint");
    TryMonthFld = Add(T::Integer, "TryMonth");
    Reset();
}

// Each criterion is added hidden and with an empty caption, then given its size.
TField* TEmployeeWhere::Add(TFieldType type, const char* name, int size) {
    TField* field = AddField(type, QLatin1String(name), QString(), false);
    field->SetSize(size);
    return field;
}

// Copies another filter's values into this one. Both datasets are activated first, and other's
// pending edits are applied, so the values read are the ones the user typed. The copy is by index,
// which holds because both filters are built by the same constructor. This filter is left in edit
// mode with the copied values.
void TEmployeeWhere::Assign(TEmployeeWhere& other) {
    if (!other.DataSet().Active())
        other.Reset();
    other.ApplyEdits();
    if (!DataSet().Active())
        Reset();
    if (!DataSet().IsEditing())
        DataSet().Edit();
    for (int i = 0; i < DataSet().FieldCount(); ++i)
        DataSet().Field(i)->SetValue(other.DataSet().Field(i)->Value());
}

// The order of these calls is the order in which the conditions are appended to the builder.
void TEmployeeWhere::AddConditions(TWhereBuilder& where) const {
    AddPersonConditions(where);
    AddEmploymentConditions(where);
    AddKeyword(where);
    AddMoreConditions(where);
    AddStateConditions(where);
    AddDepartureConditions(where);
}

void TEmployeeWhere::AddPersonConditions(TWhereBuilder& where) const {
    const TSqlDialect& sql = Db().Dialect();
    // Age is the dialect's whole years since the birthday, and both bounds are inclusive. E.g.
    // Age1 30 and Age2 40 keep employees aged 30 through 40; either bound alone leaves the other
    // side open.
    const QString age = sql.YearsSinceExpr(QStringLiteral("e.Birthday"));
    AddValueIf(where, age, QStringLiteral(">="), Age1Fld);
    AddValueIf(where, age, QStringLiteral("<="), Age2Fld);
    AddValueIf(where, sql.MonthOfExpr(QStringLiteral("e.Birthday")), QStringLiteral("="), BirthMonthFld);
    AddValueIf(where, sql.DayOfExpr(QStringLiteral("e.Birthday")), QStringLiteral("="), BirthDayFld);
    // Matched as a prefix of a.Code, so a parent department's code also selects every department
    // whose code begins with it.
    if (HasValue(DeptCodeFld))
        where.AddPrefix(QStringLiteral("a.Code"), DeptCodeFld->AsString());
    // Tested with IsNull rather than HasValue, and bound as an integer.
    if (!EmpIdFld->IsNull())
        where.AddValue(QStringLiteral("e.Id"), QStringLiteral("="), EmpIdFld->AsInteger());
    AddContainsIf(where, QStringLiteral("j.Code"), CodeFld);
    if (HasValue(NameFld)) {
        const QString name = NameFld->AsString();
        // The two text tests form one parenthesised or, so a match on e.Name or on e.NickName
        // passes without loosening the conditions around it.
        const QString current = where.ContainsText(QStringLiteral("e.Name"), name);
        const QString former = where.ContainsText(QStringLiteral("e.NickName"), name);
        where.AddCondition(QStringLiteral("(%1 or %2)").arg(current, former));
    }
}

void TEmployeeWhere::AddEmploymentConditions(TWhereBuilder& where) const {
    // Years of service count from the empjoin JoinDate, with inclusive bounds like the age range.
    const QString workAge = Db().Dialect().YearsSinceExpr(QStringLiteral("j.JoinDate"));
    AddValueIf(where, workAge, QStringLiteral(">="), WorkAge1Fld);
    AddValueIf(where, workAge, QStringLiteral("<="), WorkAge2Fld);
    AddSameIf(where, QStringLiteral("j.DutyName"), DutyFld);
    AddSameIf(where, QStringLiteral("e.Diploma"), DiplomaFld);
    AddSameIf(where, QStringLiteral("e.Sex"), SexFld);
    AddContainsIf(where, QStringLiteral("e.Tel"), TelFld);
    AddSameIf(where, QStringLiteral("e.Folk"), FolkFld);
    AddContainsIf(where, QStringLiteral("e.Native"), NativeFld);
    AddContainsIf(where, QStringLiteral("e.School"), SchoolFld);
    AddContainsIf(where, QStringLiteral("e.IdCode"), IdCodeFld);
    AddSameIf(where, QStringLiteral("e.IsMry"), MarryFld);
    // Where the joining record writes it.
    AddSameIf(where, QStringLiteral("j.ComeFrom"), ComeFromFld);
    AddSameIf(where, QStringLiteral("j.EmployType"), EmployTypeFld);
    AddSameIf(where, QStringLiteral("e.Party"), PartyFld);
    AddSameIf(where, QStringLiteral("e.Degree"), DegreeFld);
}

// One match anywhere among the usual columns; the name matches when it ends with the keyword.
void TEmployeeWhere::AddKeyword(TWhereBuilder& where) const {
    if (!HasValue(KeywordFld))
        return;
    const QString keyword = KeywordFld->AsString();
    QStringList alternatives{where.ContainsText(QStringLiteral("j.Code"), keyword),
                             where.EndsWithText(QStringLiteral("e.Name"), keyword)};
    // The keyword is tried against j.Code, the end of e.Name and these seven columns. The
    // alternatives are joined by or inside parentheses, so the group counts as a single condition.
    for (const char* column : {"e.NickName", "e.Sex", "e.Tel", "e.Folk", "e.Native", "e.School", "e.IdCode"})
        alternatives << where.ContainsText(QLatin1String(column), keyword);
    where.AddCondition(u'(' + alternatives.join(QStringLiteral(" or ")) + u')');
}

void TEmployeeWhere::AddMoreConditions(TWhereBuilder& where) const {
    AddSameIf(where, QStringLiteral("e.Status"), StatusFld);
    AddSameIf(where, QStringLiteral("e.Milivice"), MiliviceFld);
    // Stature, graduation date and join date ranges are inclusive at both ends; a missing bound
    // leaves that side open.
    AddValueIf(where, QStringLiteral("e.Stature"), QStringLiteral(">="), Stature1Fld);
    AddValueIf(where, QStringLiteral("e.Stature"), QStringLiteral("<="), Stature2Fld);
    AddSameIf(where, QStringLiteral("e.Bloodtype"), BloodtypeFld);
    AddSameIf(where, QStringLiteral("e.Religion"), ReligionFld);
    AddValueIf(where, QStringLiteral("e.GraduateDate"), QStringLiteral(">="), GraduateDate1Fld);
    AddValueIf(where, QStringLiteral("e.GraduateDate"), QStringLiteral("<="), GraduateDate2Fld);
    AddSameIf(where, QStringLiteral("e.JobTitle"), JobTitleFld);
    AddValueIf(where, QStringLiteral("j.JoinDate"), QStringLiteral(">="), Joindate1Fld);
    AddValueIf(where, QStringLiteral("j.JoinDate"), QStringLiteral("<="), Joindate2Fld);
    // Account and insurance numbers are matched as substrings, not exactly.
    AddContainsIf(where, QStringLiteral("j.BankId"), BankIdFld);
    AddContainsIf(where, QStringLiteral("j.YangBaoId"), YangBaoIdFld);
    AddContainsIf(where, QStringLiteral("j.YiBaoId"), YiBaoIdFld);
}

// Departed or not, leaving this month, on probation, contracts and certificates running out; all
// measured by the server's clock.
void TEmployeeWhere::AddStateConditions(TWhereBuilder& where) const {
    const TSqlDialect& sql = Db().Dialect();
    const QString now = sql.NowFunction();
    // True keeps those whose departure date has arrived. False keeps those with no departure or
    // one still in the future, so an employee due to leave tomorrow counts as not departed.
    if (!DisyesFld->IsNull())
        where.AddCondition(DisyesFld->AsBoolean()
                               ? QStringLiteral("(d.DisDate<=%1)").arg(now)
                               : QStringLiteral("(d.DisDate is null or d.DisDate>%1)").arg(now));
    const QString thisYear = sql.YearOfExpr(now);
    // Selects departures in the chosen month of the current year; e.g. 3 gives this year's March
    // departures. The month is bound as a parameter, while the year comes from the server's now.
    if (HasValue(DisMonthFld))
        where.AddCondition(QStringLiteral("%1=%2 and %3=%4")
                               .arg(sql.YearOfExpr(QStringLiteral("d.DisDate")), thisYear,
                                    sql.MonthOfExpr(QStringLiteral("d.DisDate")), where.Bind(DisMonthFld->AsInteger())));
    // Only a true value adds a condition: probation started, since TryDate1 is set, and no
    // TestDate recorded yet. False adds nothing.
    if (!TryingFld->IsNull() && TryingFld->AsBoolean())
        where.AddCondition(QStringLiteral("(not t.TryDate1 is null) and (t.TestDate is null)"));
    // Works like DisMonth, applied to the probation's TryDate2.
    if (HasValue(TryMonthFld))
        where.AddCondition(QStringLiteral("%1=%2 and %3=%4")
                               .arg(sql.YearOfExpr(QStringLiteral("t.TryDate2")), thisYear,
                                    sql.MonthOfExpr(QStringLiteral("t.TryDate2")), where.Bind(TryMonthFld->AsInteger())));
    // The reminder windows are read from the options, so changing those settings changes which
    // contracts and certificates count as running out.
    if (!ContractHintFld->IsNull() && ContractHintFld->AsBoolean())
        where.AddCondition(EndsSoon(QStringLiteral("contracts"), QStringLiteral("Invalidate"),
                                    Options().GetInt(kContractReminderDays)));
    if (!CertHintFld->IsNull() && CertHintFld->AsBoolean())
        where.AddCondition(EndsSoon(QStringLiteral("certificates"), QStringLiteral("ValidateTo"),
                                    Options().GetInt(kCertificateReminderDays)));
}

// Builds a subquery of employees with at least one row in the table whose column lies after now
// and at most the given number of days ahead, using the dialect's day count between now and the
// column. E.g. with 30 days, a contract ending in 10 days matches, while one ending in 40 days or
// already ended does not. The four-argument arg fills %1 to %4 and the following arg fills %5.
QString TEmployeeWhere::EndsSoon(const QString& table, const QString& column, int days) {
    const TSqlDialect& sql = Db().Dialect();
    const QString now = sql.NowFunction();
    return QStringLiteral("e.Id in (select distinct EmpId from %1 where %2 > %3 and %4 <= %5)")
        .arg(table, column, now, sql.DaysBetweenExpr(now, column))
        .arg(days);
}

// Kept apart and last, in the finder's order of its departure page.
void TEmployeeWhere::AddDepartureConditions(TWhereBuilder& where) const {
    // Departure type and handler must match exactly, the remarks match as a substring, and the
    // departure date range is inclusive.
    AddSameIf(where, QStringLiteral("d.DisType"), DisTypeFld);
    AddValueIf(where, QStringLiteral("d.DisDate"), QStringLiteral(">="), DisDate1Fld);
    AddValueIf(where, QStringLiteral("d.DisDate"), QStringLiteral("<="), DisDate2Fld);
    AddContainsIf(where, QStringLiteral("d.Dismarks"), DismarksFld);
    AddSameIf(where, QStringLiteral("d.Disman"), DismanFld);
}
