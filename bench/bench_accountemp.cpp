// Account membership at 20,000 employees (each with his joining row, 110 departments, five account
// sets): opening the membership list the first time (every employee's membership row inserted
// first) and again, and saving a batch change of 5,000 memberships. Prints the seconds of each on
// both engines; the budgets are 0.5 s for the first open and 1 s for the batch save.
#include "config/Options.h"
#include "data/DataSet.h"
#include "data/Database.h"
#include "operators/CurrentOperator.h"
#include "payroll/gzAccountempSet.h"
#include "support/BenchFigures.h"
#include "support/TestDatabase.h"
#include <QElapsedTimer>
#include <cstdio>
#include <stdexcept>

namespace {

// Twenty thousand ids from 1, so every fourth id (4, 8, …, 20000) gives exactly 5,000 employees,
// the kBatch the save must write.
constexpr int kEmployees = 20000;
constexpr int kBatch = 5000;
constexpr int kSets = 5;

// Rows 1 to count in a column i. The server uses generate_series; the other engine uses a
// recursive common table expression. Both yield the same numbers, so the employee and empjoin
// inserts need one text each.
QString Numbers(bool server, int count) {
    return server ? QStringLiteral("select i from generate_series(1, %1) as g(i)").arg(count)
                  : QStringLiteral("with recursive s(i) as (select 1 union all select i+1 from s where i < %1) "
                                   "select i from s")
                        .arg(count);
}

void Fill(bool server) {
    // Ids 1 to 110 with codes zero-padded to four digits, so id 7 gets "0007".
    for (int id = 1; id <= 110; ++id)
        Db().ExecSQL(QStringLiteral("insert into department(Id, Code, Name) values (:Id, :Code, :Name)"),
                     {MakeParam(QStringLiteral("Id"), id),
                      MakeParam(QStringLiteral("Code"), QStringLiteral("%1").arg(id, 4, 10, QChar(u'0'))),
                      MakeParam(QStringLiteral("Name"), QStringLiteral("部门%1").arg(id))});
    // Five active account sets, Ids 1 to 5, the values SetAccountOfCurrent is given below.
    for (int id = 1; id <= kSets; ++id)
        Db().ExecSQL(QStringLiteral("insert into gz_account(Id, AcountName, Acountable, Active) values (:Id, :Name, "
                                    ":Table, :Active)"),
                     {MakeParam(QStringLiteral("Id"), id), MakeParam(QStringLiteral("Name"), QStringLiteral("账套%1").arg(id)),
                      MakeParam(QStringLiteral("Table"), QStringLiteral("gz_accoutable%1").arg(id)),
                      MakeParam(QStringLiteral("Active"), true)});
    const QString numbers = Numbers(server, kEmployees);
    Db().Execute(QStringLiteral("insert into employee(Id, Name, Sex, Diploma, JobTitle, Tel) select i, '职员' || i, "
                                "case when i % 2 = 0 then '女' else '男' end, '本科', '中级', '138' || i from (%1) n")
                     .arg(numbers));
    // Department 1 + i % 110 spreads the employees over all 110 departments: i = 1 goes to 2, i =
    // 109 to 110 and i = 110 to 1.
    Db().Execute(QStringLiteral("insert into empjoin(EmpId, Code, DutyDeptId, DutyName, EmployType, BankId, Gangchi, "
                                "GangchiBZ) select i, 'E' || i, 1 + i % 110, '职员', '正式工', '6222' || i, '一岗', "
                                "1000 from (%1) n")
                     .arg(numbers));
    // Refreshes the engine's statistics after the bulk inserts, before any timed query runs.
    Db().Execute(QStringLiteral("analyze"));
}

void Measure(const char* engine) {
    // The engine name goes into the environment before the fresh database is made.
    qputenv("ZQHRM_TEST_ENGINE", engine);
    TFreshDatabase fresh;
    if (!Db().Connect(fresh.ConnectionString()))
        throw std::runtime_error("the bench database did not connect");
    LoadOptions();
    CurrentOperator().LoginId = QStringLiteral("sa");
    Fill(Db().IsServer());

    QElapsedTimer timer;
    TgzAccountempSet list;
    timer.start();
    int rows = list.OpenEmployees(0);
    const double first = LapSeconds(timer);
    std::printf("accountemp %-8s first-open-with-insert  rows=%d seconds=%.3f (budget 0.5)\n", engine, rows, first);
    rows = list.OpenEmployees(-1);
    // Read from the same timer through LapSeconds, with no restart between the two opens.
    std::printf("accountemp %-8s open-again              rows=%d seconds=%.3f\n", engine, rows, LapSeconds(timer));

    // Every fourth employee into a set: the changes a clerk makes with a batch update.
    TDataSet& ds = list.DataSet();
    int changed = 0;
    // Stops at kBatch changes or at the end of the list, whichever comes first.
    for (ds.First(); !ds.Eof() && changed < kBatch; ds.Next()) {
        if (list.EmpIdFld->AsInteger() % 4 != 0)
            continue;
        // Sets cycle 1 to 5: the first change goes to set 1, the fifth to 5, the sixth back to 1.
        list.SetAccountOfCurrent(1 + changed % kSets);
        ++changed;
    }
    timer.restart();
    const int written = list.SaveAccounts();
    std::printf("accountemp %-8s save-batch              rows=%d seconds=%.3f (budget 1.0)\n", engine, written,
                LapSeconds(timer));
    // A save that writes any other count than kBatch ends the run with an exception instead of a
    // printed figure.
    if (written != kBatch)
        throw std::runtime_error("the batch was not saved whole");
    std::fflush(stdout);
    // Options and the connection are dropped, so this call of Measure leaves neither behind.
    ResetOptions();
    Db().SetConnected(false);
}

} // namespace

int main(int argc, char* argv[]) { return RunOnBothEngines(argc, argv, "bench_accountemp", Measure); }
