/*
 * Builds the employee list query and converts its rows to and from REmployee. The Declare methods
 * add every column through Column, which also collects each column's select expression, so
 * SelectSql selects exactly the declared columns from employee left-joined with empjoin, the
 * current empjout, department and emptrials. Columns without a source are filled by CalcFields.
 * BindRecord builds two field maps: FWrite for what a basic save writes back, and FRead for that
 * plus the list-only columns. OpenWhere adds the operator's department restriction and the filter,
 * while LoadEmployee, FetchEmployees and LoadEmpjoin read single records with statements of their
 * own.
 */
#include "personnel/EmployeeSet.h"
#include "config/EmployeeLabels.h"
#include "config/Options.h"
#include "data/DataSet.h"
#include "data/Database.h"
#include "data/DbValue.h"
#include "operators/CurrentOperator.h"
#include "personnel/EmployeeWhere.h"
#include "personnel/EmpimgSet.h"
#include "personnel/PhotoSet.h"
#include <memory>

namespace {

// NULL stays an empty optional, so "no value" is kept apart from 0.
std::optional<int> OptionalInt(const QVariant& value) {
    return value.isNull() ? std::nullopt : std::optional<int>(VarToInt(value));
}

std::optional<double> OptionalDouble(const QVariant& value) {
    return value.isNull() ? std::nullopt : std::optional<double>(VarToDouble(value));
}

// Keeps NULL as NULL and turns any other value into a double. This is the variant form REmpjoin's
// GangchiBZ and JinengBZ carry.
QVariant NumberOrNull(const QVariant& value) { return value.isNull() ? QVariant() : QVariant(VarToDouble(value)); }

} // namespace

// FThisYear is set here and again on each OpenWhere.
TEmployeeSet::TEmployeeSet(QObject* parent)
    : TRecordSet(parent), FWhere(new TEmployeeWhere(this)), FThisYear(QDate::currentDate().year()) {
    // The call order fixes both the field order and the order of FSelectList. RenewCaptions and
    // BindRecord need every field pointer, so they must follow the declarations.
    DeclarePerson();
    DeclareMemos();
    DeclareSpareFields();
    DeclareEmployment();
    DeclareDepartureAndProbation();
    RenewCaptions();
    BindRecord();
    // Age and AgeOfWork are computed again each time the data set asks for calculated fields.
    DataSet().SetOnCalcFields([this](TDataSet&) { CalcFields(); });
}

TEmployeeSet::~TEmployeeSet() = default;

// A non-empty source joins the select list in declaration order. An empty source makes the field
// calculated and keeps it out of the query, as with Age.
TField* TEmployeeSet::Column(TFieldType type, const QString& name, const QString& caption, bool visible, int size,
                             const QString& source) {
    TField* field = AddField(type, name, caption, visible, size);
    if (source.isEmpty())
        field->SetCalculated(true);
    else
        FSelectList << source;
    return field;
}

void TEmployeeSet::DeclarePerson() {
    using T = TFieldType;
    // Takes its column from employee. For example, "Name" is selected as "e.Name".
    auto person = [this](T type, const char* name, const char* caption, int size = -1) {
        const QString column = QLatin1String(name);
        return Column(type, column, QString::fromUtf8(caption), true, size, QStringLiteral("e.") + column);
    };
    // Id and JoutId are hidden, yet both are selected because rows are located by Id and the
    // departure is read through JoutId.
    IdFld = Column(T::Integer, QStringLiteral("Id"), QStringLiteral("Id"), false, -1, QStringLiteral("e.Id"));
    JoutIdFld = Column(T::Integer, QStringLiteral("JoutId"), QString(), false, -1, QStringLiteral("e.JoutId"));
    CompellationFld = person(T::Text, "Name", "姓名", 30);
    NickNameFld = person(T::Text, "NickName", "曾用名", 30);
    SexFld = person(T::Text, "Sex", "性别", 4);
    BirthPlaceFld = person(T::Text, "BirthPlace", "出生地", 50);
    BirthdayFld = person(T::Date, "Birthday", "出生日期");
    NativeFld = person(T::Text, "Native", "籍贯", 40);
    HukouFld = person(T::Text, "Hukou", "户口地址", 50);
    AddressFld = person(T::Text, "Address", "居住地址", 50);
    MiliviceFld = person(T::Text, "Milivice", "兵役状况", 20);
    IsMryFld = person(T::Text, "IsMry", "婚否", 4);
    StatureFld = person(T::Integer, "Stature", "身高");
    BloodtypeFld = person(T::Text, "Bloodtype", "血型", 10);
    ReligionFld = person(T::Text, "Religion", "宗教信仰", 20);
    FolkFld = person(T::Text, "Folk", "民族", 20);
    DiplomaFld = person(T::Text, "Diploma", "学历", 10);
    DegreeFld = person(T::Text, "Degree", "学位", 10);
    // Its empty caption is filled from the configured labels by RenewCaptions, as are those of
    // Code, EmployType and DutyName.
    PartyFld = person(T::Text, "Party", "", 20);
    JobTitleFld = person(T::Text, "JobTitle", "职称", 20);
    IdCodeFld = person(T::Text, "IdCode", "身份证号", 50);
    // No source, so both are calculated from the birthday and joining date.
    AgeFld = Column(T::Integer, QStringLiteral("Age"), QStringLiteral("年龄"), true, -1, QString());
    AgeOfWorkFld = Column(T::Integer, QStringLiteral("AgeOfWork"), QStringLiteral("工龄"), true, -1, QString());
    TelFld = person(T::Text, "Tel", "联系电话", 50);
    SchoolFld = person(T::Text, "School", "毕业学校", 50);
    GraduateDateFld = person(T::Date, "GraduateDate", "毕业日期");
    SpecialtyFld = person(T::Text, "Specialty", "所学专业", 50);
}

// The long texts are selected but hidden from the list's columns.
void TEmployeeSet::DeclareMemos() {
    auto memo = [this](const char* name, const char* caption) {
        const QString column = QLatin1String(name);
        return Column(TFieldType::Memo, column, QString::fromUtf8(caption), false, -1, QStringLiteral("e.") + column);
    };
    BiographyFld = memo("Biography", "个人简历");
    SocialRelationFld = memo("SocialRelation", "社会关系");
    RewardsFld = memo("Rewards", "奖惩记录");
    TechtitlesFld = memo("Techtitles", "职称评定");
    TrainingFld = memo("Training", "培训记录");
    OtherNoteFld = memo("OtherNote", "备注");
}

// S1 to S12 are texts of width 50, while F1 to F3 and D1 to D3 are numbers and dates. For example,
// i = 0 gives "S1", "F1" and "D1". Their captions come from the labels.
void TEmployeeSet::DeclareSpareFields() {
    auto spare = [this](TFieldType type, const QString& column, int size) {
        return Column(type, column, QString(), true, size, QStringLiteral("e.") + column);
    };
    for (int i = 0; i < 12; ++i)
        SFld[i] = spare(TFieldType::Text, QStringLiteral("S%1").arg(i + 1), 50);
    for (int i = 0; i < 3; ++i)
        FFld[i] = spare(TFieldType::Float, QStringLiteral("F%1").arg(i + 1), -1);
    for (int i = 0; i < 3; ++i)
        DFld[i] = spare(TFieldType::Date, QStringLiteral("D%1").arg(i + 1), -1);
}

void TEmployeeSet::DeclareEmployment() {
    using T = TFieldType;
    // Takes its column from empjoin under the alias j.
    auto join = [this](T type, const char* name, const char* caption, int size = -1) {
        const QString column = QLatin1String(name);
        return Column(type, column, QString::fromUtf8(caption), true, size, QStringLiteral("j.") + column);
    };
    CodeFld = join(T::Text, "Code", "", 20);
    YangBaoIdFld = join(T::Text, "YangBaoId", "养保帐号", 50);
    YiBaoIdFld = join(T::Text, "YiBaoId", "医保帐号", 50);
    JoindateFld = join(T::Date, "Joindate", "入职日期");
    EmployTypeFld = join(T::Text, "EmployType", "", 20);
    ComeFromFld = join(T::Text, "ComeFrom", "聘用来源", 50);
    // The department columns are renamed with "as" so they get names of their own, apart from
    // employee and empjoin columns.
    DeptIdFld = Column(T::Integer, QStringLiteral("DeptId"), QString(), false, -1, QStringLiteral("a.Id as DeptId"));
    DutyDeptCodeFld = Column(T::Text, QStringLiteral("DutyDeptCode"), QString(), false, 50,
                             QStringLiteral("a.Code as DutyDeptCode"));
    DutyDeptNameFld = Column(T::Text, QStringLiteral("DutyDeptName"), QStringLiteral("部门"), true, 50,
                             QStringLiteral("a.Name as DutyDeptName"));
    DutyNameFld = join(T::Text, "DutyName", "", 50);
    BankIdFld = join(T::Text, "BankId", "工资帐号", 50);
}

void TEmployeeSet::DeclareDepartureAndProbation() {
    using T = TFieldType;
    // The alias is passed in, because departure columns come from d and probation columns from t.
    auto from = [this](const char* alias, T type, const char* name, const char* caption, int size = -1) {
        const QString column = QLatin1String(name);
        return Column(type, column, QString::fromUtf8(caption), true, size, QLatin1String(alias) + column);
    };
    DisDateFld = from("d.", T::Date, "DisDate", "离职日期");
    DisTypeFld = from("d.", T::Text, "DisType", "离职原因", 20);
    DismarksFld = from("d.", T::Memo, "Dismarks", "离职描述");
    DismanFld = from("d.", T::Text, "Disman", "离职批准人", 20);
    // Taken from t.EmpId, so it is NULL when he has no probation row; it fills REmpTrial's TryId.
    TryIdFld = Column(T::Integer, QStringLiteral("TryId"), QString(), false, -1, QStringLiteral("t.EmpId as TryId"));
    TryJobFld = from("t.", T::Text, "TryJob", "试用职位", 50);
    TryDate1Fld = from("t.", T::Date, "TryDate1", "试用日期");
    TryDate2Fld = from("t.", T::Date, "TryDate2", "试用截止");
    TryWageFld = from("t.", T::Float, "TryWage", "试用工资");
    TryPlanFld = from("t.", T::Memo, "TryPlan", "试用计划");
    TestDateFld = from("t.", T::Date, "TestDate", "转正日期");
    TestmanFld = from("t.", T::Text, "Testman", "考核人", 30);
    TryResultFld = from("t.", T::Memo, "TryResult", "考核结果");
}

// Overwrites the captions given at declaration for the political, code, employment and post
// columns and for all the spare fields.
void TEmployeeSet::RenewCaptions() {
    const TEmployeeLabels& labels = EmployeeLabels();
    PartyFld->SetDisplayLabel(labels.PoliticalCaption());
    CodeFld->SetDisplayLabel(labels.CodeCaption());
    EmployTypeFld->SetDisplayLabel(labels.EmploymentCaption());
    DutyNameFld->SetDisplayLabel(labels.PostCaption());
    for (int i = 0; i < 12; ++i)
        SFld[i]->SetDisplayLabel(labels.S[i]);
    for (int i = 0; i < 3; ++i) {
        FFld[i]->SetDisplayLabel(labels.F[i]);
        DFld[i]->SetDisplayLabel(labels.D[i]);
    }
}

// Each field is bound in both maps, so whatever a basic save writes is also read back into the
// record.
void TEmployeeSet::BindRecord() {
    // What a basic save changes, both read from the row and written back into it.
    for (TFieldMap<REmployee>* map : {&FRead, &FWrite}) {
        map->Bind(IdFld, &REmployee::Id);
        map->Bind(CompellationFld, &REmployee::Name);
        map->Bind(NickNameFld, &REmployee::NickName);
        map->Bind(SexFld, &REmployee::Sex);
        map->Bind(IsMryFld, &REmployee::IsMry);
        map->Bind(FolkFld, &REmployee::Folk);
        map->Bind(DiplomaFld, &REmployee::Diploma);
        map->Bind(DegreeFld, &REmployee::Degree);
        map->Bind(PartyFld, &REmployee::Party);
        map->Bind(JobTitleFld, &REmployee::JobTitle);
        map->Bind(NativeFld, &REmployee::Native);
        map->Bind(BirthPlaceFld, &REmployee::BirthPlace);
        map->Bind(BirthdayFld, &REmployee::Birthday);
        map->Bind(HukouFld, &REmployee::Hukou);
        map->Bind(AddressFld, &REmployee::Address);
        map->Bind(IdCodeFld, &REmployee::IdCode);
        map->Bind(TelFld, &REmployee::Tel);
        map->Bind(OtherNoteFld, &REmployee::OtherNote);
        QString REmployee::* const texts[] = {&REmployee::S1, &REmployee::S2, &REmployee::S3,  &REmployee::S4,
                                              &REmployee::S5, &REmployee::S6, &REmployee::S7,  &REmployee::S8,
                                              &REmployee::S9, &REmployee::S10, &REmployee::S11, &REmployee::S12};
        for (int i = 0; i < 12; ++i)
            map->Bind(SFld[i], texts[i]);
        std::optional<double> REmployee::* const numbers[] = {&REmployee::F1, &REmployee::F2, &REmployee::F3};
        QDate REmployee::* const dates[] = {&REmployee::D1, &REmployee::D2, &REmployee::D3};
        for (int i = 0; i < 3; ++i) {
            map->Bind(FFld[i], numbers[i]);
            map->Bind(DFld[i], dates[i]);
        }
        map->Bind(CodeFld, &REmployee::Code);
        map->Bind(YangBaoIdFld, &REmployee::YangBaoId);
        map->Bind(YiBaoIdFld, &REmployee::YiBaoId);
        map->Bind(ComeFromFld, &REmployee::ComeFrom);
        map->Bind(EmployTypeFld, &REmployee::EmployType);
        map->Bind(JoindateFld, &REmployee::JoinDate);
        // DeptId is bound to DutyDeptId and holds the department's own Id from the join.
        map->Bind(DeptIdFld, &REmployee::DutyDeptId);
        map->Bind(DutyDeptCodeFld, &REmployee::DutyDeptCode);
        map->Bind(DutyDeptNameFld, &REmployee::DutyDeptName);
        map->Bind(DutyNameFld, &REmployee::DutyName);
        map->Bind(TestDateFld, &REmployee::TestDate);
    }
    // What the list shows beyond that.
    FRead.Bind(StatureFld, &REmployee::Stature);
    FRead.Bind(BloodtypeFld, &REmployee::Bloodtype);
    FRead.Bind(ReligionFld, &REmployee::Religion);
    FRead.Bind(MiliviceFld, &REmployee::Milivice);
    FRead.Bind(GraduateDateFld, &REmployee::GraduateDate);
    FRead.Bind(SchoolFld, &REmployee::School);
    FRead.Bind(SpecialtyFld, &REmployee::Specialty);
    FRead.Bind(BiographyFld, &REmployee::Biography);
    FRead.Bind(SocialRelationFld, &REmployee::SocialRelation);
    FRead.Bind(RewardsFld, &REmployee::Rewards);
    FRead.Bind(TechtitlesFld, &REmployee::Techtitles);
    FRead.Bind(TrainingFld, &REmployee::Training);
    // AgeOfWork is read only, since it is calculated and not stored.
    FRead.Bind(AgeOfWorkFld, &REmployee::AgeOfWork);
}

// From the local clock: an employee who joined this year has one year of service.
void TEmployeeSet::CalcFields() {
    // Counts years only and ignores month and day. A birthday 30 years before FThisYear gives 30,
    // and a missing date gives NULL.
    const QDate birthday = BirthdayFld->AsDate();
    AgeFld->SetValue(birthday.isValid() ? QVariant(FThisYear - birthday.year()) : QVariant());
    const QDate joined = JoindateFld->AsDate();
    // The + 1 counts the joining year itself, so joining in FThisYear gives 1.
    AgeOfWorkFld->SetValue(joined.isValid() ? QVariant(FThisYear - joined.year() + 1) : QVariant());
}

// Left joins keep an employee with no joining, departure, department or probation row, with NULLs
// in those columns. Joining on e.JoutId picks only his current departure.
QString TEmployeeSet::SelectSql() const {
    return QStringLiteral("select %1 from ((((employee e left join empjoin j on e.Id=j.EmpId) left join empjout d "
                          "on e.JoutId=d.Id) left join department a on a.Id=j.DutyDeptId) left join emptrials t on "
                          "e.Id=t.EmpId)")
        .arg(FSelectList.join(QStringLiteral(", ")));
}

// Adds no condition when the operator may see everyone or has no departments listed. Otherwise it
// adds one prefix condition on the department code per listed department, OR-ed together; two
// departments give "(c1 or c2)".
void TEmployeeSet::AddRestriction(TWhereBuilder& where, const ROperatorRight& rights) {
    if (rights.EmpViewAll || rights.EmpDepts.isEmpty())
        return;
    QStringList departments;
    for (const RShortDept& dept : rights.EmpDepts)
        departments << where.PrefixText(QStringLiteral("a.Code"), dept.Code);
    where.AddCondition(u'(' + departments.join(QStringLiteral(" or ")) + u')');
}

int TEmployeeSet::OpenWhere() {
    // Refreshed at every open, so ages are computed against the year in which the list was opened.
    FThisYear = QDate::currentDate().year();
    TWhereBuilder where;
    AddRestriction(where, CurrentOperatorRights());
    FWhere->ComposeInto(where);
    // Ordered by e.Id, which is the order Prior and Next step through.
    return Open(SelectSql() + where.Where() + QStringLiteral(" order by e.Id"), where.Params());
}

// A closed or empty set yields a default record whose Id is 0.
REmployee TEmployeeSet::AsEmployee() const {
    REmployee record;
    if (DataSet().Active() && !DataSet().IsEmpty())
        FRead.Load(record);
    return record;
}

// Writes only the FWrite fields, so list-only columns such as the memos keep their values.
void TEmployeeSet::SetAsEmployee(const REmployee& record) { FWrite.Store(record); }

// The departure and probation parts come from the current row. The pictures and photo come from
// two further reads for that Id on every call.
REmployees TEmployeeSet::AsEmployees() const {
    REmployees records;
    records.Employee = AsEmployee();
    const int id = records.Employee.Id;
    REmpback& departure = records.Departure;
    departure.Id = JoutIdFld->AsInteger();
    departure.EmpId = id;
    departure.EmpCode = CodeFld->AsString();
    departure.EmpName = CompellationFld->AsString();
    departure.DisDate = DisDateFld->AsDate();
    departure.DisType = DisTypeFld->AsString();
    departure.Dismarks = DismarksFld->AsString();
    departure.Disman = DismanFld->AsString();
    REmpTrial& probation = records.Probation;
    probation.Id = id;
    probation.TryId = TryIdFld->AsInteger();
    probation.Code = CodeFld->AsString();
    probation.Name = CompellationFld->AsString();
    probation.TryJob = TryJobFld->AsString();
    probation.TryDate1 = TryDate1Fld->AsDate();
    probation.TryDate2 = TryDate2Fld->AsDate();
    probation.TryWage = TryWageFld->AsFloat();
    probation.TryPlan = TryPlanFld->AsString();
    probation.TestDate = TestDateFld->AsDate();
    probation.Testman = TestmanFld->AsString();
    probation.TryResult = TryResultFld->AsString();
    records.Images = TEmpimgSet::LoadImages(id);
    records.Photo = TPhotoSet::LoadPhoto(id);
    return records;
}

// Reads all the columns the list lacks in one statement, including payroll membership. Any row
// count but 1, including two account memberships, answers false and leaves the record untouched.
bool TEmployeeSet::LoadEmployee(int id, REmployee& record) {
    const TSqlRows rows = Db().Select(
        QStringLiteral("select e.*, j.*, a.Code as DutyDeptCode, a.Name as DutyDeptName, ae.AccountId, ac.AcountName, "
                       "d.Disdate, d.Distype, d.Disman, d.Dismarks, t.*, t.EmpId as TryId from ((((((employee e left "
                       "join empjoin j on e.Id=j.EmpId) left join empjout d on e.JoutId=d.Id) left join department a "
                       "on a.Id=j.DutyDeptId) left join emptrials t on e.Id=t.EmpId)  left join gz_accountemp ae on "
                       "ae.EmpId=e.Id)  left join gz_account ac on ac.Id=ae.AccountId)  where e.Id=:Id"),
        {MakeParam(QStringLiteral("Id"), id)});
    if (rows.Count() != 1)
        return false;
    TEmployeeSet set;
    // Loading the row into a temporary set lets FRead do the common conversions. Its fields pick
    // their columns by name out of e.*, j.* and t.*.
    set.DataSet().Load(rows);
    REmployee loaded = set.AsEmployee();
    // These columns have no field in the set, so they are read from the row directly, with NULL
    // numbers becoming empty optionals.
    loaded.JoutId = VarToInt(rows.Value(0, QStringLiteral("JoutId")));
    loaded.DutyDate = VarToDate(rows.Value(0, QStringLiteral("DutyDate")));
    loaded.DutyDeptId = OptionalInt(rows.Value(0, QStringLiteral("DutyDeptId")));
    loaded.BankId = VarToText(rows.Value(0, QStringLiteral("BankId")));
    loaded.Gangchi = VarToText(rows.Value(0, QStringLiteral("Gangchi")));
    loaded.GangchiBZ = OptionalDouble(rows.Value(0, QStringLiteral("GangchiBZ")));
    loaded.Jineng = VarToText(rows.Value(0, QStringLiteral("Jineng")));
    loaded.JinengBZ = OptionalDouble(rows.Value(0, QStringLiteral("JinengBZ")));
    loaded.AccountId = OptionalInt(rows.Value(0, QStringLiteral("AccountId")));
    // The column is named AcountName, as the select spells it.
    loaded.AccountName = VarToText(rows.Value(0, QStringLiteral("AcountName")));
    record = loaded;
    return true;
}

// Direction 0 finds the same Id, 1 the next higher and 2 the next lower, each one row only. With
// Ids 3, 7 and 9, FetchEmployees(7, 1) finds 9 and FetchEmployees(7, 2) finds 3. Any other
// direction answers false.
bool TEmployeeSet::FetchEmployees(int id, int direction, REmployees& records) {
    static const QStringList conditions{QStringLiteral("e.Id=:Id"), QStringLiteral("e.Id>:Id order by e.Id"),
                                        QStringLiteral("e.Id<:Id order by e.Id desc")};
    if (direction < 0 || direction >= conditions.size())
        return false;
    const int found = VarToInt(Db().SelectValue(QStringLiteral("select e.Id from employee e where ") +
                                                    conditions[direction] + Db().RowLimitClause(1),
                                                {MakeParam(QStringLiteral("Id"), id)}));
    TEmployeeSet set;
    // Opened through OpenWhere, so the operator's department restriction still applies; an
    // employee hidden from him gives 0 rows and false.
    set.Where()->EmpIdFld->SetValue(found);
    if (set.OpenWhere() == 0)
        return false;
    records = set.AsEmployees();
    return true;
}

// Reads the joining record by EmpId together with the employee's name and the joining department's
// code and name. Any row count other than 1 answers false and leaves the record as it was.
bool TEmployeeSet::LoadEmpjoin(int empId, REmpjoin& record) {
    const TSqlRows rows = Db().Select(
        QStringLiteral("select j.*, e.Name as EmpName, d.Code as JoinDeptCode, d.Name as JoinDeptName from ((empjoin j "
                       "left join department d on j.JoinDeptId=d.Id) left join employee e on e.Id=j.EmpId)  where "
                       "j.EmpId=:EmpId"),
        {MakeParam(QStringLiteral("EmpId"), empId)});
    if (rows.Count() != 1)
        return false;
    auto text = [&rows](const char* column) { return VarToText(rows.Value(0, QLatin1String(column))); };
    REmpjoin loaded;
    loaded.EmpId = VarToInt(rows.Value(0, QStringLiteral("EmpId")));
    loaded.EmpName = text("EmpName");
    loaded.Code = text("Code");
    loaded.BankId = text("BankId");
    loaded.YangBaoId = text("YangBaoId");
    loaded.YiBaoId = text("YiBaoId");
    loaded.ComeFrom = text("ComeFrom");
    loaded.EmployType = text("EmployType");
    loaded.JoinDate = VarToDate(rows.Value(0, QStringLiteral("JoinDate")));
    loaded.JoinDeptId = OptionalInt(rows.Value(0, QStringLiteral("JoinDeptId")));
    loaded.JoinDeptCode = text("JoinDeptCode");
    loaded.JoinDeptName = text("JoinDeptName");
    loaded.JoinDuty = text("JoinDuty");
    loaded.Joinmarks = text("Joinmarks");
    loaded.Gangchi = text("Gangchi");
    loaded.Jineng = text("Jineng");
    // Kept as variants, as the salary editor's boxes expect, with NULL staying NULL.
    loaded.GangchiBZ = NumberOrNull(rows.Value(0, QStringLiteral("GangchiBZ")));
    loaded.JinengBZ = NumberOrNull(rows.Value(0, QStringLiteral("JinengBZ")));
    record = loaded;
    return true;
}
