/*
 * Writes the employee profile to the Employee table and to its companion tables empjoin and
 * emptrials, with one method for each profile page. Each save builds named parameters from the
 * record with the helpers below. It then checks their text lengths through TTextWidths, using
 * labels taken from TEmployeeSet's captions, and runs its statements. Rows in empjoin and
 * emptrials are looked up by EmpId first, then inserted when missing and updated otherwise, so a
 * save also creates the companion row. StoreJoining and StoreSalary share UpsertEmpjoin, which
 * takes the employee lock inside its transaction and commits only when exactly one row changed.
 */
#include "personnel/EmployeeStore.h"
#include "data/DataSet.h"
#include "data/Database.h"
#include "data/Prompts.h"
#include "data/SaveSteps.h"
#include "data/Transaction.h"
#include "personnel/EmployeeLock.h"
#include "personnel/EmployeeSet.h"
#include "personnel/TextWidths.h"
#include <QLocale>
#include <cmath>

namespace {

// Table names handed to the width check, so that each parameter is measured against the column of
// the table it is written to.
const QString kEmpjoin = QStringLiteral("empjoin");
const QString kEmployee = QStringLiteral("employee");

// Parameter names match the placeholders of both WriteBasic statements. Id is read from the record
// when this list is built, so for an insert the caller must assign the new key before building it.
TDBParameters BasicParams(const REmployee& r) {
    return {MakeParam(QStringLiteral("Name"), r.Name),         MakeParam(QStringLiteral("NickName"), r.NickName),
            MakeParam(QStringLiteral("Sex"), r.Sex),           MakeParam(QStringLiteral("IsMry"), r.IsMry),
            MakeParam(QStringLiteral("Folk"), r.Folk),         MakeParam(QStringLiteral("Diploma"), r.Diploma),
            MakeParam(QStringLiteral("Party"), r.Party),       MakeParam(QStringLiteral("JobTitle"), r.JobTitle),
            MakeParam(QStringLiteral("Native"), r.Native),     MakeParam(QStringLiteral("BirthPlace"), r.BirthPlace),
            MakeParam(QStringLiteral("IdCode"), r.IdCode),     MakeParam(QStringLiteral("Birthday"), r.Birthday),
            MakeParam(QStringLiteral("Tel"), r.Tel),           MakeParam(QStringLiteral("Hukou"), r.Hukou),
            MakeParam(QStringLiteral("Address"), r.Address),   MakeParam(QStringLiteral("Id"), r.Id)};
}

// EmpId carries the employee's own Id, which is the key of his empjoin row. The columns are those
// of the second step of StoreEmployee.
TDBParameters EmploymentParams(const REmployee& r) {
    return {MakeParam(QStringLiteral("Code"), r.Code),         MakeParam(QStringLiteral("JoinDate"), r.JoinDate),
            MakeParam(QStringLiteral("DutyDate"), r.DutyDate), MakeParam(QStringLiteral("DutyDeptId"), r.DutyDeptId),
            MakeParam(QStringLiteral("DutyName"), r.DutyName), MakeParam(QStringLiteral("EmpId"), r.Id)};
}

// Serves only the update in StoreOthers; the insurance numbers belong to empjoin and are bound
// separately there.
TDBParameters OthersParams(const REmployee& r) {
    return {MakeParam(QStringLiteral("Milivice"), r.Milivice),
            MakeParam(QStringLiteral("Stature"), r.Stature),
            MakeParam(QStringLiteral("Bloodtype"), r.Bloodtype),
            MakeParam(QStringLiteral("Religion"), r.Religion),
            MakeParam(QStringLiteral("School"), r.School),
            MakeParam(QStringLiteral("GraduateDate"), r.GraduateDate),
            MakeParam(QStringLiteral("Degree"), r.Degree),
            MakeParam(QStringLiteral("Specialty"), r.Specialty),
            MakeParam(QStringLiteral("Biography"), r.Biography),
            MakeParam(QStringLiteral("SocialRelation"), r.SocialRelation),
            MakeParam(QStringLiteral("Rewards"), r.Rewards),
            MakeParam(QStringLiteral("Techtitles"), r.Techtitles),
            MakeParam(QStringLiteral("Training"), r.Training),
            MakeParam(QStringLiteral("Id"), r.Id)};
}

// The loops name the parameters after the members in the same order, e.g. index 0 of texts becomes
// S1 bound to r.S1, and index 2 of dates becomes D3 bound to r.D3.
TDBParameters ExtrasParams(const REmployee& r) {
    TDBParameters params{MakeParam(QStringLiteral("OtherNote"), r.OtherNote)};
    const QString texts[] = {r.S1, r.S2, r.S3, r.S4, r.S5, r.S6, r.S7, r.S8, r.S9, r.S10, r.S11, r.S12};
    for (int i = 0; i < 12; ++i)
        params << MakeParam(QStringLiteral("S%1").arg(i + 1), texts[i]);
    const std::optional<double> numbers[] = {r.F1, r.F2, r.F3};
    const QDate dates[] = {r.D1, r.D2, r.D3};
    for (int i = 0; i < 3; ++i)
        params << MakeParam(QStringLiteral("F%1").arg(i + 1), numbers[i]);
    for (int i = 0; i < 3; ++i)
        params << MakeParam(QStringLiteral("D%1").arg(i + 1), dates[i]);
    params << MakeParam(QStringLiteral("Id"), r.Id);
    return params;
}

// Covers only the joining columns; the employment and salary columns of the same empjoin row are
// left to their own saves.
TDBParameters JoiningParams(const REmpjoin& r) {
    return {MakeParam(QStringLiteral("Code"), r.Code),
            MakeParam(QStringLiteral("JoinDate"), r.JoinDate),
            MakeParam(QStringLiteral("JoinDeptId"), r.JoinDeptId),
            MakeParam(QStringLiteral("JoinDuty"), r.JoinDuty),
            MakeParam(QStringLiteral("Joinmarks"), r.Joinmarks),
            MakeParam(QStringLiteral("EmployType"), r.EmployType),
            MakeParam(QStringLiteral("ComeFrom"), r.ComeFrom),
            MakeParam(QStringLiteral("EmpId"), r.EmpId)};
}

} // namespace

// Builds a throwaway TEmployeeSet only to read the display label of a column name, so the width
// check can name the field to the user. An unknown column yields an empty string.
QString TEmployeeStore::Caption(const QString& column) {
    const TEmployeeSet captions;
    const TField* field = captions.DataSet().FindField(column);
    return field ? field->DisplayLabel() : QString();
}

void TEmployeeStore::CheckWidths(const QString& table, const TDBParameters& params) {
    TTextWidths::Check(table, params, &TEmployeeStore::Caption);
}

// Works on a copy so that the new key WriteBasic assigns reaches only written; record.Id is
// updated only when the steps together report success.
bool TEmployeeStore::StoreEmployee(REmployee& record) {
    REmployee written = record;
    const bool stored = RunSaveSteps({
        [&] {
            // Widths for both tables are checked before the first write. For a new employee
            // written.Id is still 0 here, which does not matter because only lengths are compared.
            CheckWidths(kEmployee, BasicParams(written));
            CheckWidths(kEmpjoin, EmploymentParams(written));
            // Each step succeeds only when exactly one row changed. The steps must run in this
            // order, because the second and third use the Id the first one assigns to a new
            // employee.
            return WriteBasic(Db(), written) == 1;
        },
        [&] { return WriteEmployment(Db(), written) == 1; },
        [&] { return WriteProbationEnd(Db(), written) == 1; },
    });
    if (stored)
        record.Id = written.Id;
    return stored;
}

int TEmployeeStore::WriteBasic(TDatabase& db, REmployee& record) {
    // A positive Id means an existing row, updated in place. The update leaves JoutId, the spare
    // fields and the other pages' columns untouched.
    if (record.Id > 0)
        return db.ExecSQL(QStringLiteral("update Employee set Name=:Name,NickName=:NickName,Sex=:Sex,IsMry=:IsMry,"
                                         "Folk=:Folk,Diploma=:Diploma,Party=:Party,JobTitle=:JobTitle,Native=:Native,"
                                         "BirthPlace=:BirthPlace,IdCode=:IdCode,Birthday=:Birthday,Tel=:Tel,"
                                         "Hukou=:Hukou, Address=:Address where Id=:Id"),
                          BasicParams(record));
    // The key must be taken before BasicParams is evaluated in the call below, since that list
    // reads record.Id for the :Id placeholder.
    record.Id = db.NewKey(kEmployee);
    // A new row starts with JoutId and the three numeric and three date spare fields set to null.
    return db.ExecSQL(QStringLiteral("insert into Employee(JoutId, Name,NickName,Sex,IsMry,Folk,Diploma,Party,JobTitle,"
                                     "Native,BirthPlace,IdCode,Birthday,Tel, Hukou, Address, F1, F2, F3, D1, D2, D3,"
                                     "Id)values(null, :Name,:NickName,:Sex,:IsMry,:Folk,:Diploma,:Party,:JobTitle,"
                                     ":Native,:BirthPlace,:IdCode,:Birthday,:Tel,:Hukou,:Address,null, null, null, "
                                     "null, null, null, :Id)"),
                      BasicParams(record));
}

int TEmployeeStore::WriteEmployment(TDatabase& db, const REmployee& record) {
    const TDBParameters params = EmploymentParams(record);
    // Chooses insert or update by whether an empjoin row exists for this EmpId. Either statement
    // returns the number of rows changed, which the caller compares with 1.
    const bool exists = !db.Select(QStringLiteral("select EmpId from empjoin where EmpId=:EmpId"),
                                   {MakeParam(QStringLiteral("EmpId"), record.Id)})
                             .IsEmpty();
    return db.ExecSQL(exists ? QStringLiteral("update empjoin set Code=:Code,JoinDate=:JoinDate,DutyDate=:DutyDate, "
                                              "DutyDeptId=:DutyDeptId, DutyName=:DutyName where EmpId=:EmpId")
                             : QStringLiteral("insert into empjoin(Code, JoinDate, DutyDate, DutyDeptId, DutyName, "
                                              "EmpId)values(:Code,:JoinDate,:DutyDate,:DutyDeptId,:DutyName,:EmpId)"),
                      params);
}

// Writes only TestDate, the end of probation; no other emptrials column is set on insert or
// changed on update.
int TEmployeeStore::WriteProbationEnd(TDatabase& db, const REmployee& record) {
    const TDBParameters params{MakeParam(QStringLiteral("TestDate"), record.TestDate),
                               MakeParam(QStringLiteral("EmpId"), record.Id)};
    const bool exists = !db.Select(QStringLiteral("select EmpId from emptrials where EmpId=:EmpId"),
                                   {MakeParam(QStringLiteral("EmpId"), record.Id)})
                             .IsEmpty();
    return db.ExecSQL(exists ? QStringLiteral("update emptrials set TestDate=:TestDate where EmpId=:EmpId")
                             : QStringLiteral("insert into emptrials(TestDate, EmpId)values(:TestDate, :EmpId)"),
                      params);
}

bool TEmployeeStore::StoreOthers(const REmployee& record) {
    const TDBParameters others = OthersParams(record);
    const TDBParameters insurance{MakeParam(QStringLiteral("YangBaoId"), record.YangBaoId),
                                  MakeParam(QStringLiteral("YiBaoId"), record.YiBaoId),
                                  MakeParam(QStringLiteral("EmpId"), record.Id)};
    // Both parameter lists are width-checked before the transaction begins and before any
    // statement runs.
    CheckWidths(kEmployee, others);
    CheckWidths(kEmpjoin, insurance);
    TTransaction transaction;
    const int changed = Db().ExecSQL(
        QStringLiteral("update Employee set Milivice=:Milivice, Stature=:Stature, Bloodtype=:Bloodtype, "
                       "Religion=:Religion,School=:School,GraduateDate=:GraduateDate,Degree=:Degree,"
                       "Specialty=:Specialty, Biography=:Biography,SocialRelation=:SocialRelation, Rewards=:Rewards,"
                       "Techtitles=:Techtitles,Training=:Training where Id=:Id"),
        others);
    // A count other than 1 means no Employee row has this Id. The method then returns before the
    // empjoin update and before Commit.
    if (changed != 1)
        return false;
    // Its row count is not checked, so the answer depends only on the Employee update. When the
    // employee has no empjoin row, this update changes nothing and the save still answers true.
    Db().ExecSQL(QStringLiteral("update empjoin set YangBaoId=:YangBaoId, YiBaoId=:YiBaoId where EmpId=:EmpId"),
                 insurance);
    transaction.Commit();
    return true;
}

// A single update with no transaction or lock; true only when exactly one Employee row changed.
bool TEmployeeStore::StoreExtras(const REmployee& record) {
    const TDBParameters params = ExtrasParams(record);
    CheckWidths(kEmployee, params);
    return Db().ExecSQL(QStringLiteral("update Employee set OtherNote=:OtherNote, S1=:S1, S2=:S2, S3=:S3, S4=:S4, "
                                       "S5=:S5, S6=:S6, S7=:S7, S8=:S8,S9=:S9, S10=:S10, S11=:S11, S12=:S12, F1=:F1, "
                                       "F2=:F2, F3=:F3, D1=:D1, D2=:D2, D3=:D3 where Id=:Id"),
                        params) == 1;
}

int TEmployeeStore::UpsertEmpjoin(int empId, const QString& insertSql, const QString& updateSql,
                                  const TDBParameters& params) {
    CheckWidths(kEmpjoin, params);
    // The lock is taken after the transaction has begun. When TEmployeeLock::Hold fails, the
    // method answers 0 without running a statement or committing. The existence check follows the
    // lock, so it sees the row as it stands while the lock is held.
    TTransaction transaction;
    if (!TEmployeeLock::Hold(Db(), empId))
        return 0;
    const bool exists = !Db().Select(QStringLiteral("select EmpId from empjoin where EmpId=:EmpId"),
                                     {MakeParam(QStringLiteral("EmpId"), empId)})
                             .IsEmpty();
    const int changed = Db().ExecSQL(exists ? updateSql : insertSql, params);
    // Only a count of exactly one leads to Commit; any other count is returned without committing.
    if (changed == 1)
        transaction.Commit();
    return changed;
}

// True only when UpsertEmpjoin changed exactly one row, so a failed lock also answers false.
bool TEmployeeStore::StoreJoining(const REmpjoin& record) {
    return UpsertEmpjoin(record.EmpId,
                         QStringLiteral("insert into empjoin(Code, JoinDate, JoinDeptId, JoinDuty, Joinmarks, "
                                        "EmployType, ComeFrom, EmpId)values(:Code,:JoinDate,:JoinDeptId, :JoinDuty, "
                                        ":Joinmarks, :EmployType,:ComeFrom,:EmpId)"),
                         QStringLiteral("update empjoin set Code=:Code,JoinDate=:JoinDate,JoinDeptId=:JoinDeptId,"
                                        "JoinDuty=:JoinDuty,Joinmarks=:Joinmarks,EmployType=:EmployType,"
                                        "ComeFrom=:ComeFrom  where EmpId=:EmpId"),
                         JoiningParams(record)) == 1;
}

std::optional<QVariant> TEmployeeStore::SalaryStandard(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return QVariant();
    bool ok = false;
    double number = 0;
    if (value.typeId() != QMetaType::QString) {
        number = value.toDouble(&ok);
    } else {
        const QString text = value.toString().trimmed();
        // E.g. "  " trims to empty and gives NULL, " 12.5 " gives 12.5, and "12,5" or "abc" fails
        // to parse and gives nullopt.
        if (text.isEmpty())
            return QVariant();
        number = QLocale::c().toDouble(text, &ok);
    }
    return ok && std::isfinite(number) ? std::optional<QVariant>(number) : std::nullopt;
}

bool TEmployeeStore::StoreSalary(const REmpjoin& record) {
    const std::optional<QVariant> gangchi = SalaryStandard(record.GangchiBZ);
    const std::optional<QVariant> jineng = SalaryStandard(record.JinengBZ);
    // Both standards are converted before anything is written. The message names GangchiBZ with
    // its text whenever that one fails, even when both fail; it names JinengBZ only when GangchiBZ
    // passes.
    if (!gangchi || !jineng) {
        ShowInfo(QStringLiteral("%1必须是数字, \"%2\"不是数字, 没有保存.")
                     .arg(gangchi ? QStringLiteral("技能标准") : QStringLiteral("岗次标准"),
                          (gangchi ? record.JinengBZ : record.GangchiBZ).toString()));
        return false;
    }
    // The converted standards are bound instead of the raw values, so an empty text reaches the
    // database as NULL and a numeric text as a number.
    const TDBParameters params{MakeParam(QStringLiteral("BankId"), record.BankId),
                               MakeParam(QStringLiteral("Gangchi"), record.Gangchi),
                               MakeParam(QStringLiteral("GangchiBZ"), *gangchi),
                               MakeParam(QStringLiteral("Jineng"), record.Jineng),
                               MakeParam(QStringLiteral("JinengBZ"), *jineng),
                               MakeParam(QStringLiteral("EmpId"), record.EmpId)};
    // Same lock and single-row rule as StoreJoining; a newly inserted empjoin row receives only
    // the salary columns.
    return UpsertEmpjoin(record.EmpId,
                         QStringLiteral("insert into empjoin(BankId, Gangchi, GangchiBZ, Jineng, JinengBZ, "
                                        "EmpId)values(:BankId,:Gangchi,:GangchiBZ,:Jineng,:JinengBZ,:EmpId)"),
                         QStringLiteral("update empjoin set BankId=:BankId,Gangchi=:Gangchi, GangchiBZ=:GangchiBZ, "
                                        "Jineng=:Jineng, JinengBZ=:JinengBZ where EmpId=:EmpId"),
                         params) == 1;
}
