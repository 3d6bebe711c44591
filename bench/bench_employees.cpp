// The employee register at 20,000 employees (each with his joining and probation rows, 110
// departments): opening
// the whole list, a department with everything below it, a name fragment and a three-condition
// finder query, and saving one employee, new and changed. Prints the median seconds of each on
// both engines.
#include "config/Options.h"
#include "data/DataSet.h"
#include "data/Database.h"
#include "operators/CurrentOperator.h"
#include "personnel/EmployeeSet.h"
#include "personnel/EmployeeStore.h"
#include "personnel/EmployeeWhere.h"
#include "support/BenchFigures.h"
#include "support/TestDatabase.h"
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kEmployees = 20000;
constexpr int kListRuns = 5;
constexpr int kSaves = 50;

// Ten top-level departments with ten below each; Ids 1 to 110 in code order.
void FillDepartments() {
    int id = 0;
    for (int top = 0; top < 10; ++top) {
        const QString code = QStringLiteral("%1").arg(top, 2, 10, QChar(u'0'));
        for (int child = -1; child < 10; ++child)
            Db().ExecSQL(QStringLiteral("insert into department(Id, Code, Name) values (:Id, :Code, :Name)"),
                         {MakeParam(QStringLiteral("Id"), ++id),
                          MakeParam(QStringLiteral("Code"),
                                    child < 0 ? code : code + QStringLiteral("%1").arg(child, 2, 10, QChar(u'0'))),
                          MakeParam(QStringLiteral("Name"), QStringLiteral("部门%1").arg(id))});
    }
}

// The numbers 1 to kEmployees as rows of a column i, in each engine's words.
QString Numbers(bool server) {
    return server ? QStringLiteral("select i from generate_series(1, %1) as g(i)").arg(kEmployees)
                  : QStringLiteral("with recursive s(i) as (select 1 union all select i+1 from s where i < %1) "
                                   "select i from s")
                        .arg(kEmployees);
}

void FillEmployees(bool server) {
    const QString days = server ? QStringLiteral("date '1960-01-01' + (i % 14000)")
                                : QStringLiteral("date('1960-01-01', '+' || (i % 14000) || ' days')");
    const QString joined = server ? QStringLiteral("date '1995-01-01' + (i % 10000)")
                                  : QStringLiteral("date('1995-01-01', '+' || (i % 10000) || ' days')");
    const QString numbers = Numbers(server);
    // "i % n" keeps a space after the %, so arg() never takes it for a marker.
    const QString employees = QStringLiteral(
        "insert into employee(Id, Name, Sex, Birthday, Diploma, Folk, Tel, IdCode, Native, School, Address, Hukou, "
        "IsMry, Party) select i, '职员' || i, case when i % 2 = 0 then '女' else '男' end, %1, case i % 4 when 0 then "
        "'本科' when 1 then '大专' when 2 then '硕士研究生' else '高中' end, '汉族', '138' || i, '3201011980' || i, "
        "'江苏', '南京大学', '长江路' || i || '号', '江苏省南京市', '已婚', '群众' from (%2) n");
    Db().Execute(employees.arg(days, numbers));
    const QString joins = QStringLiteral(
        "insert into empjoin(EmpId, Code, JoinDate, DutyDeptId, DutyName, EmployType, ComeFrom) select i, 'E' || i, "
        "%1, 1 + i % 110, '职员', '正式工', '社会招聘' from (%2) n");
    Db().Execute(joins.arg(joined, numbers));
    // Every employee saved through the profile has a probation row.
    Db().Execute(QStringLiteral("insert into emptrials(EmpId, TestDate) select EmpId, JoinDate from empjoin"));
}

// Opens the list with the filter the setter fills; the median seconds and the rows of the last run.
void MeasureList(const char* engine, const char* what, const std::function<void(TEmployeeWhere&)>& fill) {
    QList<double> seconds;
    int rows = 0;
    for (int run = 0; run < kListRuns; ++run) {
        TEmployeeSet list;
        fill(*list.Where());
        QElapsedTimer timer;
        timer.start();
        rows = list.OpenWhere();
        seconds << timer.nsecsElapsed() / 1e9;
    }
    std::printf("employees-open %-8s %-22s rows=%d seconds=%.3f\n", engine, what, rows, Median(seconds));
    std::fflush(stdout);
}

void MeasureSaves(const char* engine) {
    QList<double> inserts, updates;
    for (int i = 0; i < kSaves; ++i) {
        REmployee r;
        r.Name = QStringLiteral("新职员%1").arg(i);
        r.Sex = QStringLiteral("男");
        r.Code = QStringLiteral("N%1").arg(i);
        r.DutyDeptId = 5;
        r.JoinDate = QDate::currentDate();
        QElapsedTimer timer;
        timer.start();
        if (!TEmployeeStore::StoreEmployee(r))
            throw std::runtime_error("a new employee was not saved");
        inserts << timer.nsecsElapsed() / 1e9;
        r.Tel = QStringLiteral("139%1").arg(i);
        timer.restart();
        if (!TEmployeeStore::StoreEmployee(r))
            throw std::runtime_error("an employee was not saved again");
        updates << timer.nsecsElapsed() / 1e9;
    }
    std::printf("employees-save %-8s new-employee           saves=%d milliseconds=%.2f\n", engine, kSaves,
                Median(inserts) * 1000);
    std::printf("employees-save %-8s changed-employee       saves=%d milliseconds=%.2f\n", engine, kSaves,
                Median(updates) * 1000);
    std::fflush(stdout);
}

void Measure(const char* engine) {
    qputenv("ZQHRM_TEST_ENGINE", engine);
    TFreshDatabase fresh;
    if (!Db().Connect(fresh.ConnectionString()))
        throw std::runtime_error("the bench database did not connect");
    LoadOptions();
    CurrentOperator().LoginId = QStringLiteral("sa");
    FillDepartments();
    FillEmployees(Db().IsServer());
    Db().Execute(QStringLiteral("analyze"));

    MeasureList(engine, "whole-list", [](TEmployeeWhere&) {});
    MeasureList(engine, "department-subtree", [](TEmployeeWhere& w) { w.DeptCodeFld->SetValue(QStringLiteral("03")); });
    MeasureList(engine, "name-fragment", [](TEmployeeWhere& w) { w.NameFld->SetValue(QStringLiteral("123")); });
    MeasureList(engine, "three-conditions", [](TEmployeeWhere& w) {
        w.SexFld->SetValue(QStringLiteral("女"));
        w.DiplomaFld->SetValue(QStringLiteral("本科"));
        w.Joindate1Fld->SetValue(QDate(2010, 1, 1));
    });
    MeasureSaves(engine);
    ResetOptions();
    Db().SetConnected(false);
}

} // namespace

int main(int argc, char* argv[]) { return RunOnBothEngines(argc, argv, "bench_employees", Measure); }
