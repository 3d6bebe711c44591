// Wage months at 2,000 employees in two account sets (30 and 10 items) with a year of sheets
// behind them: a new sheet for the whole company with last month's values copied, and deleting it
// again. Prints the median seconds of each on both engines.
#include "data/Database.h"
#include "data/DbValue.h"
#include "operators/CurrentOperator.h"
#include "payroll/gzAccountSet.h"
#include "payroll/gzAccountfieldsSet.h"
#include "payroll/gzMonthSet.h"
#include "support/BenchFigures.h"
#include "support/TestDatabase.h"
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr int kEmployees = 2000;
constexpr int kRuns = 3;
constexpr int kHistoryMonths = 12;

// Both queries yield the numbers 1 to 2,000. generate_series is used on the server, and a
// recursive CTE on SQLite.
QString Numbers(bool server) {
    return server ? QStringLiteral("select i from generate_series(1, %1) as g(i)").arg(kEmployees)
                  : QStringLiteral("with recursive s(i) as (select 1 union all select i+1 from s where i < %1) "
                                   "select i from s")
                        .arg(kEmployees);
}

// The company has 10 departments, coded with two digits (3 becomes "03"), and two account sets
// with 30 and 10 items. Employee i goes to department 1 + i % 10.
void FillCompany(bool server) {
    for (int d = 1; d <= 10; ++d)
        Db().ExecSQL(QStringLiteral("insert into department(Id, Code, Name) values (:Id, :Code, :Name)"),
                     {MakeParam(QStringLiteral("Id"), d), MakeParam(QStringLiteral("Code"), QStringLiteral("%1").arg(d, 2, 10, QChar(u'0'))),
                      MakeParam(QStringLiteral("Name"), QStringLiteral("部门%1").arg(d))});
    TgzAccountSet sets;
    sets.Open();
    TgzAccountfieldsSet items;
    for (int s = 1; s <= 2; ++s) {
        RgzAccount a;
        a.AcountName = QStringLiteral("账套%1").arg(s);
        if (!sets.SaveRecord(a))
            throw std::runtime_error("account set not saved");
        // a.Id and a.Acountable are read right after SaveRecord, so the save must have filled them
        // for the items to point at the right set and table.
        items.OpenItems(a.Id);
        for (int i = 0; i < (s == 1 ? 30 : 10); ++i) {
            RgzAccountfield f;
            f.AcountId = a.Id;
            f.TableName = a.Acountable;
            f.FieldLabel = QStringLiteral("项目%1").arg(i + 1);
            f.Xiaoshu = 2;
            if (!items.SaveRecord(f))
                throw std::runtime_error("item not saved");
        }
    }
    const QString numbers = Numbers(server);
    Db().Execute(QStringLiteral("insert into employee(Id, Name) select i, '职员' || i from (%1) n").arg(numbers));
    Db().Execute(QStringLiteral("insert into empjoin(EmpId, Code, JoinDate, DutyDeptId, DutyName, EmployType, Gangchi, "
                                "GangchiBZ) select i, 'E' || i, '2005-03-01', 1 + i % 10, '职员', '正式工', '二岗', 800 "
                                "from (%1) n")
                     .arg(numbers));
    // Every fourth employee goes to set 2, so 500 employees are in set 2 and 1,500 in set 1. The
    // copy check below relies on the 1,500.
    Db().Execute(QStringLiteral("insert into gz_accountemp(EmpId, AccountId) select i, case when i % 4 = 0 then 2 "
                                "else 1 end from (%1) n")
                     .arg(numbers));
}

// A year of sheets, each with values in every item.
void FillHistory() {
    // A sheet is made for each month of 2011, so January 2012 has a December behind it to copy
    // from.
    for (int month = 1; month <= kHistoryMonths; ++month) {
        RGzMonth r;
        r.YearX = 2011;
        r.MonthX = month;
        if (!TgzMonthSet::NewMonthFromEmployees(r))
            throw std::runtime_error("history sheet not made");
    }
    // Every row of each item's table gets a non-null value. For item Id 5, the row with Id 3 gets
    // 3 * 5 + 0.5 = 15.5, so a copy leaves no f column null.
    for (const QVariantList& item :
         Db().Select(QStringLiteral("select Id, AcountId from gz_accountfields")).Rows)
        Db().Execute(QStringLiteral("update gz_accoutable%1 set f%2 = Id * %2 + 0.5")
                         .arg(VarToInt(item.value(1)))
                         .arg(VarToInt(item.value(0))));
}

void Measure(const char* engine) {
    qputenv("ZQHRM_TEST_ENGINE", engine);
    TFreshDatabase fresh;
    if (!Db().Connect(fresh.ConnectionString()))
        throw std::runtime_error("the bench database did not connect");
    CurrentOperator().LoginId = QStringLiteral("sa");
    FillCompany(Db().IsServer());
    FillHistory();
    // ANALYZE refreshes the planner statistics after the bulk inserts, so the timed statements are
    // planned on the filled tables.
    Db().Execute(QStringLiteral("analyze"));

    QList<double> bare, made, deleted;
    // January 2012 made afresh, with or without last month's values; the seconds it took.
    const auto makeJanuary = [](RGzMonth& january, bool copy) {
        // The record is reset on every call, so no Id from an earlier run carries into the next
        // new month.
        january = RGzMonth();
        january.YearX = 2012;
        january.MonthX = 1;
        QElapsedTimer timer;
        timer.start();
        if (!TgzMonthSet::NewMonthWithCopy(january, copy))
            throw std::runtime_error("the new sheet was not made");
        return timer.nsecsElapsed() / 1e9;
    };
    // These first runs make the month without copying and delete it untimed, as a baseline for the
    // copy cost.
    for (int run = 0; run < kRuns; ++run) {
        RGzMonth january;
        bare << makeJanuary(january, false);
        if (!TgzMonthSet::DeleteMonth(january, true))
            throw std::runtime_error("the sheet was not deleted");
    }
    int rows = 0;
    for (int run = 0; run < kRuns; ++run) {
        RGzMonth january;
        made << makeJanuary(january, true);
        // The count of the month's employee rows is what gets printed as employees.
        rows = VarToInt(Db().SelectValue(QStringLiteral("select count(*) from gz_monthemp where MonthId=:Id"),
                                         {MakeParam(QStringLiteral("Id"), january.Id)}));
        // Only the first set's table is checked: 2,000 * 3 / 4 = 1,500 rows must have f1 filled
        // from December.
        if (VarToInt(Db().SelectValue(QStringLiteral("select count(*) from gz_accoutable1 tb, gz_monthemp me where "
                                                     "tb.MonthempId=me.Id and me.MonthId=:Id and tb.f1 is not null"),
                                      {MakeParam(QStringLiteral("Id"), january.Id)})) != kEmployees * 3 / 4)
            throw std::runtime_error("last month's values were not copied");
        // The delete is timed on its own, after the copy check, so the check's queries stay out of
        // both figures.
        QElapsedTimer timer;
        timer.start();
        if (!TgzMonthSet::DeleteMonth(january, true))
            throw std::runtime_error("the sheet was not deleted");
        deleted << timer.nsecsElapsed() / 1e9;
    }
    std::printf("wagemonths %-8s new-sheet            employees=%d seconds=%.3f\n", engine, rows, Median(bare));
    // The budget is only printed beside the median: 1.0 s on the server and 0.5 s on SQLite.
    // Nothing here enforces it.
    std::printf("wagemonths %-8s new-sheet-with-copy  employees=%d seconds=%.3f (budget %.1f)\n", engine, rows,
                Median(made), Db().IsServer() ? 1.0 : 0.5);
    std::printf("wagemonths %-8s delete-sheet         employees=%d seconds=%.3f (budget 0.3)\n", engine, rows,
                Median(deleted));
    std::fflush(stdout);
    // Disconnecting leaves Db() free for the other engine's run.
    Db().SetConnected(false);
}

} // namespace

int main(int argc, char* argv[]) { return RunOnBothEngines(argc, argv, "bench_wagemonths", Measure); }
