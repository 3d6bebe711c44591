/*
 * Declares the program's own database schema as numbered steps, each adding tables and optionally
 * seeding rows. BuildSteps assembles versions 1 to 5 from the table builders below.
 * SystemSchemaSteps builds that list once and keeps it, LatestSchemaVersion reads the last step's
 * number, and SystemTable merges one table's definition across all steps. Each table is a chain of
 * TTableDef calls, with columns in call order followed by the key, indexes, unique sets and
 * references. Every table that a reference names is declared in an earlier step or earlier in the
 * same list.
 */
#include "data/SystemSchema.h"
#include "data/Database.h"
#include <QRegularExpression>

namespace {

// These are step 1's settings tables. Each declares a single key column, except backup, which
// declares none, and link, whose Id comes from AutoIntKey rather than an Int named in Key.
QList<TTableDef> SettingsTables() {
    QList<TTableDef> tables;
    tables << TTableDef(QStringLiteral("keyvalue"))
                  .Int(QStringLiteral("KeyId"), true)
                  .Int(QStringLiteral("Vint"))
                  .Memo(QStringLiteral("Vstr"))
                  .Float(QStringLiteral("Vfloat"))
                  .Bool(QStringLiteral("Vbool"))
                  .Key({QStringLiteral("KeyId")});
    tables << TTableDef(QStringLiteral("options"))
                  .Int(QStringLiteral("Key"), true)
                  .Text(QStringLiteral("Label"), 50)
                  .Memo(QStringLiteral("List"))
                  .Key({QStringLiteral("Key")});
    // operator is keyed by its text LoginId of width 20, the same width the wage rights tables
    // below give their LoginId columns.
    tables << TTableDef(QStringLiteral("operator"))
                  .Text(QStringLiteral("LoginId"), 20, true)
                  .Text(QStringLiteral("Password"), 255)
                  .Text(QStringLiteral("Name"), 30)
                  .Text(QStringLiteral("Contact"), 50)
                  .Text(QStringLiteral("Note"), 100)
                  .Memo(QStringLiteral("Rights"))
                  .Memo(QStringLiteral("XRights"))
                  .Key({QStringLiteral("LoginId")});
    // UseCount is the only column in this file declared through the general Column call, which
    // gives it the default text "0".
    tables << TTableDef(QStringLiteral("Company"))
                  .Int(QStringLiteral("Id"), true)
                  .Text(QStringLiteral("CompanyName"), 100)
                  .Text(QStringLiteral("Manager"), 30)
                  .Text(QStringLiteral("Tel"), 30)
                  .Text(QStringLiteral("Fax"), 30)
                  .Text(QStringLiteral("Address"), 100)
                  .Text(QStringLiteral("Zip"), 10)
                  .Memo(QStringLiteral("Profile"))
                  .Column(QStringLiteral("UseCount"), TColumnType::Integer, 0, false, QStringLiteral("0"))
                  .Bool(QStringLiteral("Updated"))
                  .Key({QStringLiteral("Id")});
    // report indexes GrpId in addition to its Id key and keeps Fr3File as a blob.
    tables << TTableDef(QStringLiteral("report"))
                  .Int(QStringLiteral("Id"), true)
                  .Int(QStringLiteral("GrpId"))
                  .Text(QStringLiteral("Title"), 100)
                  .Blob(QStringLiteral("Fr3File"))
                  .Key({QStringLiteral("Id")})
                  .Index({QStringLiteral("GrpId")});
    tables << TTableDef(QStringLiteral("syscols"))
                  .Int(QStringLiteral("F02"), true)
                  .Memo(QStringLiteral("F06"))
                  .Key({QStringLiteral("F02")});
    // This table has no key; SeedVersion1 inserts the single row it starts with.
    tables << TTableDef(QStringLiteral("backup"))
                  .Int(QStringLiteral("TypeId"))
                  .Text(QStringLiteral("BackDir"), 255);
    tables << TTableDef(QStringLiteral("link"))
                  .AutoIntKey(QStringLiteral("Id"))
                  .Int(QStringLiteral("GroupId"))
                  .Text(QStringLiteral("Title"), 50)
                  .Text(QStringLiteral("lpFile"), 255)
                  .Text(QStringLiteral("lpParameters"), 255)
                  .Text(QStringLiteral("Note"), 100);
    return tables;
}

// Code is unique, so no two departments share a code; Id is the key that gz_month.DeptId refers
// to.
TTableDef DepartmentTable() {
    // Widths equal the department store's field sizes, so an edit never writes a value back cut.
    return TTableDef(QStringLiteral("department"))
        .Int(QStringLiteral("Id"), true)
        .Text(QStringLiteral("Code"), 50, true)
        .Text(QStringLiteral("Name"), 30)
        .Text(QStringLiteral("Manager"), 30)
        .Text(QStringLiteral("Tel"), 30)
        .Text(QStringLiteral("Fax"), 30)
        .Text(QStringLiteral("Address"), 50)
        .Text(QStringLiteral("Note"), 50)
        .Key({QStringLiteral("Id")})
        .Unique({QStringLiteral("Code")});
}

// Fills the tables that step 1 creates: the built-in operator sa with empty password, rights and
// extra rights, one options row per entry of SeedPickLists, one backup row with TypeId 0 and no
// folder, and the two keyvalue rows below.
void SeedVersion1(TDatabase& db) {
    db.ExecSQL(QStringLiteral("insert into [operator](LoginId,[Password],Name,Contact,[Note],Rights,XRights)"
                              "values(:LoginId,:Password,:Name,:Contact,:Note,:Rights,:XRights)"),
               {MakeParam(QStringLiteral("LoginId"), QStringLiteral("sa")),
                MakeParam(QStringLiteral("Password"), QString()),
                MakeParam(QStringLiteral("Name"), QStringLiteral("系统管理员")),
                MakeParam(QStringLiteral("Contact"), QString()),
                MakeParam(QStringLiteral("Note"), QStringLiteral("内置管理员,拥有全部权限")),
                MakeParam(QStringLiteral("Rights"), QString()),
                MakeParam(QStringLiteral("XRights"), QString())});

    // An entry's position fixes its Key: index 0 becomes Key 1, and the 29 entries, empty
    // placeholders included, become Keys 1 to 29. Each list's lines are stored joined by CR LF,
    // one choice per line. Inserting or reordering an entry changes the Key of every entry after
    // it.
    const auto& lists = SeedPickLists();
    for (int i = 0; i < lists.size(); ++i)
        db.ExecSQL(QStringLiteral("insert into options([Key], [Label], List) values (:Key, :Label, :List)"),
                   {MakeParam(QStringLiteral("Key"), i + 1),
                    MakeParam(QStringLiteral("Label"), lists[i].Label),
                    MakeParam(QStringLiteral("List"), lists[i].Lines.join(QStringLiteral("\r\n")))});

    db.ExecSQL(QStringLiteral("insert into [backup](TypeId, BackDir) values (:TypeId, :BackDir)"),
               {MakeParam(QStringLiteral("TypeId"), 0), MakeParam(QStringLiteral("BackDir"), QString())});

    // Contract and certificate reminders start at 30 days.
    for (int key : {122, 123})
        db.ExecSQL(QStringLiteral("insert into keyvalue(KeyId, Vint, Vstr, Vfloat, Vbool) "
                                  "values (:KeyId, :Vint, :Vstr, :Vfloat, :Vbool)"),
                   {MakeParam(QStringLiteral("KeyId"), key), MakeParam(QStringLiteral("Vint"), 30),
                    MakeParam(QStringLiteral("Vstr"), QString()), MakeParam(QStringLiteral("Vfloat"), 0.0),
                    MakeParam(QStringLiteral("Vbool"), true)});
}

// Account sets, their items and memberships, and the wage months the account wage tables (created
// at run time, one per set) refer to. The employee table comes later, so EmpId carries no reference.
QList<TTableDef> PayrollTables() {
    // This is step 2. Column names must be used as spelled: gz_account and gz_accountfields write
    // Acount, while gz_accountemp writes AccountId, so each statement has to copy its own table's
    // spelling.
    QList<TTableDef> tables;
    tables << TTableDef(QStringLiteral("gz_account"))
                  .Int(QStringLiteral("Id"), true)
                  .Text(QStringLiteral("AcountName"), 50)
                  .Memo(QStringLiteral("AcountNotes"))
                  .Text(QStringLiteral("Acountable"), 50)
                  .Bool(QStringLiteral("Active"))
                  .Text(QStringLiteral("Architect"), 50)
                  .DateTime(QStringLiteral("Architime"))
                  .Key({QStringLiteral("Id")});
    // Items refer to their set through AcountId and are indexed by set and FieldIndex together.
    tables << TTableDef(QStringLiteral("gz_accountfields"))
                  .Int(QStringLiteral("Id"), true)
                  .Int(QStringLiteral("AcountId"), true)
                  .Int(QStringLiteral("FieldType"))
                  .Text(QStringLiteral("FieldLabel"), 50)
                  .Int(QStringLiteral("FieldIndex"))
                  .Memo(QStringLiteral("FieldFormula"))
                  .Memo(QStringLiteral("FieldNote"))
                  .Bool(QStringLiteral("IsTotal"))
                  .Int(QStringLiteral("Xiaoshu"))
                  .Key({QStringLiteral("Id")})
                  .Index({QStringLiteral("AcountId"), QStringLiteral("FieldIndex")})
                  .References({QStringLiteral("AcountId")}, QStringLiteral("gz_account"),
                              {QStringLiteral("Id")});
    // Keyed by EmpId, so an employee belongs to at most one account set; the reference ties
    // AccountId to gz_account.Id.
    tables << TTableDef(QStringLiteral("gz_accountemp"))
                  .Int(QStringLiteral("EmpId"), true)
                  .Int(QStringLiteral("AccountId"))
                  .Key({QStringLiteral("EmpId")})
                  .Index({QStringLiteral("AccountId")})
                  .References({QStringLiteral("AccountId")}, QStringLiteral("gz_account"),
                              {QStringLiteral("Id")});
    // DeptId refers to department, created in step 1. Its own index on DeptId arrives only with
    // SeedVersion4 in step 4, while YearX and MonthX are indexed from the start.
    tables << TTableDef(QStringLiteral("gz_month"))
                  .Int(QStringLiteral("Id"), true)
                  .Int(QStringLiteral("YearX"))
                  .Int(QStringLiteral("MonthX"))
                  .Text(QStringLiteral("Title"), 30)
                  .Int(QStringLiteral("DeptId"))
                  .Text(QStringLiteral("Billman"), 30)
                  .DateTime(QStringLiteral("BillTime"))
                  .Text(QStringLiteral("Checkman"), 30)
                  .DateTime(QStringLiteral("CheckTime"))
                  .Bool(QStringLiteral("Locked"))
                  .Key({QStringLiteral("Id")})
                  .Index({QStringLiteral("YearX"), QStringLiteral("MonthX")})
                  .References({QStringLiteral("DeptId")}, QStringLiteral("department"),
                              {QStringLiteral("Id")});
    // The employment data is frozen for the month, so it keeps the department's Id even after the
    // department is gone: EmpDeptId carries no reference.
    tables << TTableDef(QStringLiteral("gz_monthemp"))
                  .Int(QStringLiteral("Id"), true)
                  .Int(QStringLiteral("MonthId"), true)
                  .Int(QStringLiteral("EmpId"))
                  .Int(QStringLiteral("EmpDeptId"))
                  .Text(QStringLiteral("EmpDuty"), 50)
                  .Text(QStringLiteral("EmployType"), 50)
                  .DateTime(QStringLiteral("Joindate"))
                  .Text(QStringLiteral("Gangchi"), 50)
                  .Float(QStringLiteral("GangchiBZ"))
                  .Text(QStringLiteral("Jineng"), 50)
                  .Float(QStringLiteral("JinengBZ"))
                  .Float(QStringLiteral("Jijian"))
                  .Float(QStringLiteral("MonthTotal"))
                  .Float(QStringLiteral("MonthPayment"))
                  .Key({QStringLiteral("Id")})
                  .Index({QStringLiteral("MonthId")})
                  .Index({QStringLiteral("EmpId")})
                  .References({QStringLiteral("MonthId")}, QStringLiteral("gz_month"),
                              {QStringLiteral("Id")});
    return tables;
}

// The employee register. Widths equal the employee set's field sizes, so a value the list shows is
// a value the table holds on both engines. Department columns carry no reference: a department may
// be deleted while employees still name it (their lists then show no department). employee.JoutId
// carries none either: it is written together with its empjout row (set with the insert, cleared
// with the delete, in one transaction), and the register's erase removes the departures first.
TTableDef EmployeeTable() {
    // Declared through statements on t instead of one chain, because loops add the numbered
    // columns: S1 to S12 as text of width 50, F1 to F3 as floats and D1 to D3 as dates, after the
    // memo columns and before Status.
    TTableDef t(QStringLiteral("employee"));
    t.Int(QStringLiteral("Id"), true).Int(QStringLiteral("JoutId"));
    t.Text(QStringLiteral("Name"), 30).Text(QStringLiteral("NickName"), 30).Text(QStringLiteral("Sex"), 4);
    t.Text(QStringLiteral("BirthPlace"), 50).Date(QStringLiteral("Birthday")).Text(QStringLiteral("Native"), 40);
    t.Text(QStringLiteral("Hukou"), 50).Text(QStringLiteral("Address"), 50).Text(QStringLiteral("Milivice"), 20);
    t.Text(QStringLiteral("IsMry"), 4).Int(QStringLiteral("Stature")).Text(QStringLiteral("Bloodtype"), 10);
    t.Text(QStringLiteral("Religion"), 20).Text(QStringLiteral("Folk"), 20).Text(QStringLiteral("Diploma"), 10);
    t.Text(QStringLiteral("Degree"), 10).Text(QStringLiteral("Party"), 20).Text(QStringLiteral("JobTitle"), 20);
    t.Text(QStringLiteral("IdCode"), 50).Text(QStringLiteral("Tel"), 50).Text(QStringLiteral("School"), 50);
    t.Date(QStringLiteral("GraduateDate")).Text(QStringLiteral("Specialty"), 50);
    // The names are ASCII literals, so QLatin1String passes them on without a UTF-8 decode.
    for (const char* memo : {"Biography", "SocialRelation", "Rewards", "Techtitles", "Training", "OtherNote"})
        t.Memo(QLatin1String(memo));
    for (int i = 1; i <= 12; ++i)
        t.Text(QStringLiteral("S%1").arg(i), 50);
    for (int i = 1; i <= 3; ++i)
        t.Float(QStringLiteral("F%1").arg(i));
    for (int i = 1; i <= 3; ++i)
        t.Date(QStringLiteral("D%1").arg(i));
    t.Text(QStringLiteral("Status"), 30);
    // The key and index are declared last, once every column is in place; JoutId is indexed even
    // though it carries no reference.
    return t.Key({QStringLiteral("Id")}).Index({QStringLiteral("JoutId")});
}

// One row per employee at most: the employment data the register, payroll and the joining record
// share.
TTableDef EmpjoinTable() {
    // EmpId is both the key and the reference to employee.Id, which is what limits each employee
    // to one row; DutyDeptId and Code are indexed, and neither is unique.
    return TTableDef(QStringLiteral("empjoin"))
        .Int(QStringLiteral("EmpId"), true)
        .Text(QStringLiteral("Code"), 20)
        .Text(QStringLiteral("Jointype"), 20)
        .Date(QStringLiteral("JoinDate"))
        .Int(QStringLiteral("JoinDeptId"))
        .Text(QStringLiteral("JoinDuty"), 50)
        .Memo(QStringLiteral("Joinmarks"))
        .Text(QStringLiteral("EmployType"), 20)
        .Text(QStringLiteral("ComeFrom"), 50)
        .Date(QStringLiteral("DutyDate"))
        .Int(QStringLiteral("DutyDeptId"))
        .Text(QStringLiteral("DutyName"), 50)
        .Text(QStringLiteral("BankId"), 50)
        .Text(QStringLiteral("Gangchi"), 50)
        .Float(QStringLiteral("GangchiBZ"))
        .Text(QStringLiteral("Jineng"), 50)
        .Float(QStringLiteral("JinengBZ"))
        .Text(QStringLiteral("YangBaoId"), 50)
        .Text(QStringLiteral("YiBaoId"), 50)
        .Key({QStringLiteral("EmpId")})
        .Index({QStringLiteral("DutyDeptId")})
        .Index({QStringLiteral("Code")})
        .References({QStringLiteral("EmpId")}, QStringLiteral("employee"), {QStringLiteral("Id")});
}

// A table of rows hanging on one employee by the column, with its own integer key.
TTableDef EmployeeChild(const QString& name, const QString& key = QStringLiteral("Id"),
                        const QString& employee = QStringLiteral("EmpId")) {
    // Example: EmployeeChild("empjout") gives an Int key Id plus an indexed EmpId that refers to
    // employee.Id. EmployeeChild("photo", "EmpId") makes EmpId the key and the reference at once,
    // so each employee has at most one row and no extra index is needed.
    TTableDef t(name);
    t.Int(key, true);
    // Skipped when the key is the employee column, which would otherwise be declared twice.
    if (employee != key)
        t.Int(employee, true).Index({employee});
    return t.Key({key}).References({employee}, QStringLiteral("employee"), {QStringLiteral("Id")});
}

QList<TTableDef> PersonnelTables() {
    QList<TTableDef> tables;
    // employee is declared first in this step, so every child below refers to a table already in
    // the list; empjoin follows it for the same reason.
    tables << EmployeeTable() << EmpjoinTable();
    // Keyed by EmpId, so there is at most one trial record per employee.
    tables << EmployeeChild(QStringLiteral("emptrials"), QStringLiteral("EmpId"))
                  .Text(QStringLiteral("TryJob"), 50)
                  .Date(QStringLiteral("TryDate1"))
                  .Date(QStringLiteral("TryDate2"))
                  .Float(QStringLiteral("TryWage"))
                  .Memo(QStringLiteral("TryPlan"))
                  .Date(QStringLiteral("TestDate"))
                  .Text(QStringLiteral("Testman"), 30)
                  .Memo(QStringLiteral("TryResult"));
    // Departures have their own Id key, so an employee may have several; employee.JoutId and
    // empback.JoutId both hold such an Id.
    tables << EmployeeChild(QStringLiteral("empjout"))
                  .Date(QStringLiteral("OutDutyDate"))
                  .Int(QStringLiteral("OutDeptId"))
                  .Text(QStringLiteral("OutDuty"), 50)
                  .Date(QStringLiteral("DisDate"))
                  .Text(QStringLiteral("DisType"), 20)
                  .Text(QStringLiteral("Disman"), 20)
                  .Memo(QStringLiteral("Dismarks"));
    // The return from a departure, one per departure.
    tables << TTableDef(QStringLiteral("empback"))
                  .Int(QStringLiteral("JoutId"), true)
                  .Date(QStringLiteral("BackDate"))
                  .Int(QStringLiteral("BackDeptId"))
                  .Text(QStringLiteral("BackDuty"), 50)
                  .Text(QStringLiteral("Backman"), 20)
                  .Memo(QStringLiteral("Backmarks"))
                  .Key({QStringLiteral("JoutId")})
                  .References({QStringLiteral("JoutId")}, QStringLiteral("empjout"), {QStringLiteral("Id")});
    // photo holds one picture per employee, keyed by EmpId; empimages below holds any number per
    // employee, each row with its own Id and a Subject.
    tables << EmployeeChild(QStringLiteral("photo"), QStringLiteral("EmpId"))
                  .Text(QStringLiteral("Ext"), 10)
                  .Blob(QStringLiteral("Photo"));
    tables << EmployeeChild(QStringLiteral("empimages"))
                  .Text(QStringLiteral("Ext"), 10)
                  .Text(QStringLiteral("Subject"), 30)
                  .Blob(QStringLiteral("Photo"));
    // relationship, workstory and education are children that allow many rows per employee, each
    // with an Id key and an indexed EmpId.
    tables << EmployeeChild(QStringLiteral("relationship"))
                  .Text(QStringLiteral("Name"), 30)
                  .Text(QStringLiteral("Relation"), 20)
                  .Date(QStringLiteral("Birthday"))
                  .Text(QStringLiteral("CompanyDuty"), 150)
                  .Memo(QStringLiteral("Note"));
    tables << EmployeeChild(QStringLiteral("workstory"))
                  .Date(QStringLiteral("BeginDate"))
                  .Date(QStringLiteral("EndDate"))
                  .Text(QStringLiteral("Company"), 50)
                  .Text(QStringLiteral("Duty"), 50)
                  .Text(QStringLiteral("Attester"), 30)
                  .Memo(QStringLiteral("Note"));
    tables << EmployeeChild(QStringLiteral("education"))
                  .Date(QStringLiteral("BeginDate"))
                  .Date(QStringLiteral("EndDate"))
                  .Text(QStringLiteral("School"), 50)
                  .Text(QStringLiteral("Major"), 50)
                  .Text(QStringLiteral("Attester"), 30)
                  .Memo(QStringLiteral("Note"));
    // The rest of the personnel record family, with what the register's erase and its reminder
    // filters read: the key, the employee, and the end dates of contracts and certificates. The
    // family's own columns come with its records, as columns added by a later step.
    tables << EmployeeChild(QStringLiteral("contracts"), QStringLiteral("ContractId"))
                  .Date(QStringLiteral("Invalidate"));
    // certificates keeps the default Id key, while contracts above keys on ContractId.
    tables << EmployeeChild(QStringLiteral("certificates")).Date(QStringLiteral("ValidateTo"));
    // Each of these tables gets only an Id key and an indexed EmpId in this step.
    for (const char* table : {"postmove", "tests", "vacation", "rewards"})
        tables << EmployeeChild(QLatin1String(table));
    // Trains names its key TrnId and its employee column TrnEmpid; SystemTable matches names
    // ignoring case, so "trains" also finds this capitalized name.
    tables << EmployeeChild(QStringLiteral("Trains"), QStringLiteral("TrnId"), QStringLiteral("TrnEmpid"));
    // Zpapply is keyed by EmpId, so it holds at most one row per employee.
    tables << EmployeeChild(QStringLiteral("Zpapply"), QStringLiteral("EmpId"));
    return tables;
}

// Piece-work records: what an employee did on a day at the step's unit price. The wage sheet sums
// them per month, by a date range on BizDate.
QList<TTableDef> PieceworkTables() {
    QList<TTableDef> tables;
    // BizDate alone is indexed for date ranges across all employees, and (EmpId, BizDate) for one
    // employee's range; BizQty is an integer count and Price a float.
    tables << TTableDef(QStringLiteral("gz_jijians"))
                  .Int(QStringLiteral("Id"), true)
                  .Date(QStringLiteral("BizDate"))
                  .Int(QStringLiteral("EmpId"))
                  .Int(QStringLiteral("GongxuId"))
                  .Int(QStringLiteral("BizQty"))
                  .Float(QStringLiteral("Price"))
                  .Text(QStringLiteral("Notes"), 50)
                  .Key({QStringLiteral("Id")})
                  .Index({QStringLiteral("BizDate")})
                  .Index({QStringLiteral("EmpId"), QStringLiteral("BizDate")});
    return tables;
}

// Which wage sheets an operator may see: every department's, or those of the departments listed
// for him. A department may be deleted while listed (the rights window then drops it), so DeptId
// carries no reference.
QList<TTableDef> WageRightsTables() {
    QList<TTableDef> tables;
    // One row per operator LoginId, with width 20 as in operator; AllDepts stands for every
    // department at once.
    tables << TTableDef(QStringLiteral("gz_operatorights"))
                  .Text(QStringLiteral("LoginId"), 20, true)
                  .Bool(QStringLiteral("AllDepts"))
                  .Key({QStringLiteral("LoginId")});
    // Holds the listed departments, one row each with its own Id; the pair (LoginId, DeptId) is an
    // ordinary Index, not declared Unique the way department's Code is.
    tables << TTableDef(QStringLiteral("gz_operatordepts"))
                  .Int(QStringLiteral("Id"), true)
                  .Text(QStringLiteral("LoginId"), 20)
                  .Int(QStringLiteral("DeptId"))
                  .Key({QStringLiteral("Id")})
                  .Index({QStringLiteral("LoginId"), QStringLiteral("DeptId")});
    return tables;
}

// The sheet lists and their navigation pick sheets by department; deleting a sheet finds its rows
// in every wage table by MonthempId (also to check the reference to gz_monthemp).
void SeedVersion4(TDatabase& db) {
    // Without "if not exists", this statement fails when an index of that name is already there,
    // unlike the wage-table indexes below.
    db.Execute(QStringLiteral("create index ix_gz_month_DeptId on gz_month(DeptId)"));
    // Each Acountable value is taken as a table name and indexed only when it matches the pattern
    // and TableExists confirms it, so gz_accoutable3 would get ix_gz_accoutable3_MonthempId. The
    // pattern also limits what is placed into the statement text to that fixed shape of letters
    // and digits.
    for (const QVariantList& row : db.Select(QStringLiteral("select Acountable from gz_account")).Rows) {
        const QString table = row.value(0).toString();
        // Static, so the pattern is compiled once and reused on later calls.
        static const QRegularExpression wageTable(QStringLiteral("^gz_accoutable[0-9]+$"));
        if (wageTable.match(table).hasMatch() && db.TableExists(table))
            db.Execute(QStringLiteral("create index if not exists ix_%1_MonthempId on %1(MonthempId)").arg(table));
    }
}

// Versions run from 1 to 5 in list order, and LatestSchemaVersion reads the last step, so a new
// step goes at the end with the next number. Only steps 1 and 4 set a Seed; the others only add
// tables, and none here adds NewColumns.
QList<TSchemaStep> BuildSteps() {
    QList<TSchemaStep> steps;
    TSchemaStep first;
    first.Version = 1;
    first.NewTables = SettingsTables();
    first.NewTables << DepartmentTable();
    first.Seed = SeedVersion1;
    steps << first;
    TSchemaStep payroll;
    payroll.Version = 2;
    payroll.NewTables = PayrollTables();
    steps << payroll;
    TSchemaStep personnel;
    personnel.Version = 3;
    personnel.NewTables = PersonnelTables();
    steps << personnel;
    TSchemaStep wageRights;
    wageRights.Version = 4;
    wageRights.NewTables = WageRightsTables();
    wageRights.Seed = SeedVersion4;
    steps << wageRights;
    TSchemaStep piecework;
    piecework.Version = 5;
    piecework.NewTables = PieceworkTables();
    steps << piecework;
    return steps;
}

// Splits UTF-8 text at ASCII spaces and drops empty pieces, so "A  B" gives [A, B] and a text with
// no words gives an empty list.
QStringList Lines(const char* text) { return QString::fromUtf8(text).split(u' ', Qt::SkipEmptyParts); }

} // namespace

const QList<TSchemaStep>& SystemSchemaSteps() {
    // As a function-local static, the list is built on the first call, initialized only once even
    // with concurrent callers, and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<TSchemaStep> steps = BuildSteps();
    return steps;
}

// The result is 0 only for an empty step list; here it is the Version of the piecework step, 5.
int LatestSchemaVersion() { return SystemSchemaSteps().isEmpty() ? 0 : SystemSchemaSteps().last().Version; }

// Walks every step in order: a step that declares the table (names compared ignoring case)
// replaces whatever was found, and that step's NewColumns for it are then appended. The result is
// the table as the latest step leaves it. Columns added before a later redeclaration are dropped
// along with it, and an unknown name returns a default TTableDef.
TTableDef SystemTable(const QString& name) {
    TTableDef result;
    for (const auto& step : SystemSchemaSteps()) {
        for (const auto& table : step.NewTables)
            if (table.Name.compare(name, Qt::CaseInsensitive) == 0)
                result = table;
        for (const auto& added : step.NewColumns)
            if (added.first.compare(name, Qt::CaseInsensitive) == 0)
                result.Columns << added.second;
    }
    return result;
}

const QList<TSeedPickList>& SeedPickLists() {
    // Order matters: SeedVersion1 stores entry i as options Key i + 1. The eight {} entries keep
    // positions 18 to 25 with no label and no lines, and entries given {} lines, such as 批准人,
    // start as empty lists.
    static const QList<TSeedPickList> lists = {
        {QStringLiteral("民族"), Lines("汉族 满族 回族 蒙古族 壮族 藏族 维吾尔族 苗族 彝族 土家族 朝鲜族 其他")},
        {QStringLiteral("学历"), Lines("小学 初中 高中 中专 大专 本科 硕士研究生 博士研究生")},
        {QStringLiteral("职务"), Lines("总经理 副总经理 部门经理 主管 职员 工人")},
        {QStringLiteral("职称"), Lines("无 初级 中级 副高级 高级")},
        {QStringLiteral("婚姻"), Lines("未婚 已婚 离异 丧偶")},
        {QStringLiteral("来源"), Lines("社会招聘 校园招聘 内部推荐 劳务派遣 其他")},
        {QStringLiteral("政治面貌"), Lines("群众 共青团员 中共党员 民主党派")},
        {QStringLiteral("学位"), Lines("无 学士 硕士 博士")},
        {QStringLiteral("用工性质"), Lines("正式工 合同工 临时工 实习生 退休返聘")},
        {QStringLiteral("批准人"), {}},
        {QStringLiteral("调职原因"), Lines("工作需要 个人申请 岗位调整 晋升 降职")},
        {QStringLiteral("奖惩类型"), Lines("嘉奖 记功 记大功 警告 记过 记大过")},
        {QStringLiteral("考核类别"), Lines("月度考核 季度考核 年度考核")},
        {QStringLiteral("离职类型"), Lines("辞职 辞退 合同到期 退休 其他")},
        {QStringLiteral("考核等级"), Lines("优秀 良好 合格 不合格")},
        {QStringLiteral("休假类型"), Lines("年假 事假 病假 婚假 产假 丧假 调休")},
        {QStringLiteral("考核期间"), Lines("上半年 下半年 全年")},
        {}, {}, {}, {}, {}, {}, {}, {},
        {QStringLiteral("岗次"), Lines("一岗 二岗 三岗 四岗 五岗")},
        {QStringLiteral("岗次标准"), {}},
        {QStringLiteral("技能"), Lines("初级工 中级工 高级工 技师 高级技师")},
        {QStringLiteral("技能标准"), {}},
    };
    return lists;
}
