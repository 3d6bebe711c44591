// A wage sheet of 2,000 rows and 40 items: compiles the 40 formulas of the account set and
// computes the 20 calculated items of every row with our evaluator (40,000 evaluations, each row
// filled from its stored float values first), and prints the milliseconds beside the way it was
// done before: the item values put into the formula text and one "select (…)" per item and row,
// on SQLite and on PostgreSQL (there on a sample of rows, extrapolated). A last line says where the
// evaluator's time goes: the decimal operations a wage formula leans on, and the dearest formulas.
#include "data/Database.h"
#include "data/ScriptedPrompter.h"
#include "payroll/gzFormula.h"
#include "support/BenchFigures.h"
#include "support/TestDatabase.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// Sheet rows; with 20 calculated items each they make the 40,000 evaluations printed.
constexpr int kRows = 2000;
// Full runs of our evaluator; once sorted by total, index 0 is the best and index 3 of the 7 the
// median.
constexpr int kRuns = 7;
// PostgreSQL rows really selected; RunDatabase scales their time up to all kRows.
constexpr int kServerSampleRows = 200;

// An item's name, whether its value is text, and its formula, both as UTF-8.
struct RItem {
    const char* Name;
    bool IsText;
    const char* Formula;
};

// Items in calculation order. The first 20 are entered on the sheet (their formulas are the
// defaults a new row starts from, compiled with the set but not computed per row); the last 20 are
// calculated from the earlier ones.
const RItem kItems[] = {
    {"基本工资", false, "case [EmployType] when '合同工' then 3000 else 2500 end"},
    {"岗位工资", false, "case when [Duty] in ('经理', '主管') then 2000 else 800 end"},
    {"绩效系数", false, "1.0"},
    {"出勤天数", false, "21.75"},
    {"标准天数", false, "21.75"},
    {"加班小时", false, "0"},
    {"事假天数", false, "0"},
    {"病假天数", false, "0"},
    {"迟到次数", false, "0"},
    {"交通补贴", false, "case when [Duty] = '经理' then 500 else 200 end"},
    {"餐费补贴", false, "出勤天数 * 15"},
    {"通讯补贴", false, "100"},
    {"住房补贴", false, "round(基本工资 * 10%, 0)"},
    {"奖金", false, "0"},
    {"代扣水电", false, "0"},
    {"其他扣款", false, "0"},
    {"专项附加扣除", false, "0"},
    {"职务", true, "[Duty]"},
    {"部门名称", true, "''"},
    {"银行账号", true, "''"},
    {"工龄工资", false, "case when [AgeOfWork] >= 10 then 300 when [AgeOfWork] >= 5 then 200 else [AgeOfWork] * 20 end"},
    {"绩效工资", false, "round(岗位工资 * 绩效系数, 2)"},
    {"日工资", false, "round((基本工资 + 岗位工资) / 标准天数, 2)"},
    {"加班费", false, "round(日工资 / 8 * 加班小时 * 1.5, 2)"},
    {"事假扣款", false, "round(日工资 * 事假天数, 2)"},
    {"病假扣款", false, "round(日工资 * 病假天数 * 40%, 2)"},
    {"迟到扣款", false, "case when 迟到次数 <= 2 then 0 when 迟到次数 between 3 and 5 then 迟到次数 * 20 else 迟到次数 * 50 end"},
    {"全勤奖", false, "case when 出勤天数 >= 标准天数 and 事假天数 = 0 and 病假天数 = 0 and 迟到次数 = 0 then 200 else 0 end"},
    {"补贴合计", false, "交通补贴 + 餐费补贴 + 通讯补贴 + 住房补贴"},
    {"应发合计", false, "基本工资 + 岗位工资 + 工龄工资 + 绩效工资 + 加班费 + 补贴合计 + 奖金 + 全勤奖 - 事假扣款 - 病假扣款 - 迟到扣款"},
    {"养老保险", false, "round(应发合计 * 8%, 2)"},
    {"医疗保险", false, "round(应发合计 * 2% + 3, 2)"},
    {"失业保险", false, "round(应发合计 * 0.5%, 2)"},
    {"住房公积金", false, "round(case when 应发合计 > 30000 then 30000 else 应发合计 end * 12%, 0)"},
    {"应税收入", false, "应发合计 - 养老保险 - 医疗保险 - 失业保险 - 住房公积金 - 5000 - 专项附加扣除"},
    {"个人所得税", false,
     "round(case when 应税收入 <= 0 then 0 when 应税收入 <= 3000 then 应税收入 * 3% when 应税收入 <= 12000 then 应税收入 * 10% - 210 "
     "when 应税收入 <= 25000 then 应税收入 * 20% - 1410 when 应税收入 <= 35000 then 应税收入 * 25% - 2660 else 应税收入 * 30% - 4410 end, 2)"},
    {"扣款合计", false, "养老保险 + 医疗保险 + 失业保险 + 住房公积金 + 个人所得税 + 代扣水电 + 其他扣款"},
    {"实发合计", false, "round(应发合计 - 扣款合计, 2)"},
    {"工资条标题", true, "部门名称 || '-' || 职务 || case when 实发合计 >= 10000 then '(高)' else '' end"},
    {"账号尾号", true, "substr(银行账号, length(银行账号) - 3, 4)"},
};
// Forty items; indexes below kEntered are entered, the rest calculated.
constexpr int kItemCount = int(std::size(kItems));
constexpr int kEntered = 20;

// One sheet row as the database keeps it: floats and text.
struct RStoredRow {
    // Entered numbers by item index. MakeSheet fills only the first 17, so entries 17 to 19 stay
    // zero; at those indexes the texts are used.
    double Numbers[kEntered] = {};
    QString Texts[kEntered];
    qint64 AgeOfWork = 0;
    // Duty and EmployType reach the [Duty] and [EmployType] names in the formulas through
    // RgzFormulaRow.
    QString Duty;
    QString EmployType;
};

// A fixed seed, so every run of the evaluator and both engines work on the same sheet.
std::vector<RStoredRow> MakeSheet() {
    std::mt19937 random(20261213);
    // A uniform draw in [low, high) rounded to places decimals: 1.23456 with places 2 becomes
    // round(123.456) / 100 = 1.23.
    const auto between = [&](double low, double high, int places) {
        const double scale = std::pow(10.0, places);
        return std::round(std::uniform_real_distribution<double>(low, high)(random) * scale) / scale;
    };
    static const QStringList duties{"经理", "主管", "职员", "技术员", "O'Neil"};
    static const QStringList departments{"财务部", "生产一车间", "销售部", "行政部"};
    std::vector<RStoredRow> sheet(kRows);
    for (int r = 0; r < kRows; ++r) {
        RStoredRow& row = sheet[std::size_t(r)];
        // Bounds and places of the 17 numeric entered items in kItems order. The 标准天数 pair is
        // 21.75 both ways, so that item is the same on every row.
        const double low[kEntered] = {2500, 800, 0.6, 15, 21.75, 0, 0, 0, 0, 200, 200, 50, 200, 0, 0, 0, 0};
        const double high[kEntered] = {9000, 6000, 1.4, 22, 21.75, 40, 3, 3, 8, 800, 400, 200, 1500, 5000, 150, 300, 3000};
        const int places[kEntered] = {2, 2, 2, 1, 2, 1, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 0};
        for (int i = 0; i < 17; ++i)
            row.Numbers[i] = between(low[i], high[i], places[i]);
        // Duties cycle by row. One holds an apostrophe, which Literal must double in the SQL text.
        row.Duty = duties.at(r % duties.size());
        // Two rows in three are 合同工: r = 0 gives 临时工, r = 1 and 2 give 合同工.
        row.EmployType = r % 3 ? QStringLiteral("合同工") : QStringLiteral("临时工");
        row.Texts[17] = row.Duty;
        row.Texts[18] = departments.at(r % departments.size());
        // Ten zero-padded digits after the prefix: r = 1 gives 7919 as 0000007919, so 账号尾号 cuts
        // the last four of a 16-character number.
        row.Texts[19] = QStringLiteral("622202%1").arg(r * 7919 % 100000000, 10, 10, QLatin1Char('0'));
        // Ages 0 to 30 reach all three branches of 工龄工资.
        row.AgeOfWork = r % 31;
    }
    return sheet;
}

// Milliseconds of one run: compile once, then fill and evaluate, each summed over all rows.
struct ROursFigures {
    double Compile = 0;
    double Fill = 0;
    double Evaluate = 0;
    double Total() const { return Compile + Fill + Evaluate; }
};

// Each formula is compiled before its own name joins earlier, so formula i knows items 0 to i−1
// only. That makes kItems order the calculation order.
std::vector<TgzFormula> CompileAll() {
    std::vector<TgzFormula> formulas;
    QList<RgzFormulaItem> earlier;
    for (const RItem& item : kItems) {
        formulas.push_back(TgzFormula::Compile(QString::fromUtf8(item.Formula), earlier));
        earlier.append({QString::fromUtf8(item.Name), item.IsText});
    }
    return formulas;
}

// The row as the formulas see it, from the stored values; the calculated items are set as they
// are computed.
void Fill(RgzFormulaRow& row, const RStoredRow& stored) {
    // The calculated slots keep what they hold; on a reused row that is the previous row's
    // results. Each formula reads only lower indexes, and the ascending loop in RunOurs sets those
    // first.
    row.Items.resize(kItemCount);
    for (int i = 0; i < kEntered; ++i)
        row.Items[std::size_t(i)] = kItems[i].IsText ? TgzFormulaValue::Text(stored.Texts[i])
                                                     : TgzFormulaValue::Decimal(gzDecimal::FromDouble(stored.Numbers[i]));
    row.AgeOfWork = stored.AgeOfWork;
    row.YearX = 2026;
    row.MonthX = 12;
    row.Duty = stored.Duty;
    row.EmployType = stored.EmployType;
}

std::vector<RgzFormulaRow> FillAll(const std::vector<RStoredRow>& sheet) {
    std::vector<RgzFormulaRow> rows(sheet.size());
    for (std::size_t r = 0; r < sheet.size(); ++r)
        Fill(rows[r], sheet[r]);
    return rows;
}

// One timer throughout: nanosecond stamps around Fill and around the evaluation of items 20 to 39
// are summed apart, then divided by 1e6 into milliseconds.
ROursFigures RunOurs(const std::vector<RStoredRow>& sheet) {
    ROursFigures figures;
    QElapsedTimer timer;
    timer.start();
    const std::vector<TgzFormula> formulas = CompileAll();
    figures.Compile = LapSeconds(timer) * 1000;
    // Row by row, as the wage calculation goes: one row object, filled again for every sheet row.
    RgzFormulaRow row;
    qint64 fill = 0;
    qint64 evaluate = 0;
    for (const RStoredRow& stored : sheet) {
        const qint64 start = timer.nsecsElapsed();
        Fill(row, stored);
        const qint64 filled = timer.nsecsElapsed();
        // Ascending, so each formula finds the earlier calculated items of this row already set.
        for (int i = kEntered; i < kItemCount; ++i)
            row.Items[std::size_t(i)] = formulas[std::size_t(i)].Evaluate(row);
        fill += filled - start;
        evaluate += timer.nsecsElapsed() - filled;
    }
    figures.Fill = fill / 1e6;
    figures.Evaluate = evaluate / 1e6;
    return figures;
}

// The formula text with the values of the row put in, as it went to the database before.
class TSubstitution {
public:
    // For each calculated item it keeps two things: the text with every % turned into /100.0 (10%
    // becomes 10/100.0), and the indexes of the earlier names the text contains.
    TSubstitution() {
        for (int i = kEntered; i < kItemCount; ++i) {
            QString text = QString::fromUtf8(kItems[i].Formula);
            text.replace(u'%', QStringLiteral("/100.0"));
            std::vector<int> used;
            for (int j = 0; j < i; ++j)
                if (text.contains(QString::fromUtf8(kItems[j].Name)))
                    used.push_back(j);
            FTexts << text;
            FUsed.push_back(used);
        }
    }
    // Replaces each used earlier name with its literal from values, and [AgeOfWork] with the row's
    // number, then wraps the text as select (…). values must already hold every item below item.
    // Names may not contain one another, as main checks, or one replacement would cut into another
    // name.
    QString Sql(int item, const QStringList& values, const RStoredRow& row) const {
        QString text = FTexts.at(item - kEntered);
        for (int j : FUsed[std::size_t(item - kEntered)])
            text.replace(QString::fromUtf8(kItems[j].Name), values.at(j));
        text.replace(QStringLiteral("[AgeOfWork]"), QString::number(row.AgeOfWork));
        return QStringLiteral("select (") + text + u')';
    }

private:
    QStringList FTexts;
    std::vector<std::vector<int>> FUsed;
};

// Nanoseconds of one call of op, the best of a few rounds (the machine may be busy).
template <class TOp>
double Nanoseconds(int count, TOp op) {
    QElapsedTimer timer;
    double best = 1e300;
    // Each round gives the average per call; the lowest of the five rounds is kept.
    for (int round = 0; round < 5; ++round) {
        timer.start();
        for (int i = 0; i < count; ++i)
            op(i);
        best = std::min(best, timer.nsecsElapsed() / double(count));
    }
    return best;
}

void PrintParts(const std::vector<RStoredRow>& sheet) {
    const TgzDecimal a = gzDecimal::FromDouble(3123.45);
    const TgzDecimal b = gzDecimal::FromDouble(21.75);
    const TgzDecimal hundred(100);
    // Each result is read into this volatile sink, so every timed call's value is used.
    volatile int sink = 0;
    const auto keep = [&](const TgzDecimal& v) { sink = sink + int(v > 0); };
    const int n = 20000;
    const double multiply = Nanoseconds(n, [&](int) { keep(a * b); });
    const double divide = Nanoseconds(n, [&](int) { keep(gzDecimal::Quotient(a, b)); });
    // Timed as the percent figure: a quotient by a hundred.
    const double percent = Nanoseconds(n, [&](int) { keep(gzDecimal::Quotient(a, hundred)); });
    const double round = Nanoseconds(n, [&](int) { keep(gzDecimal::Round(a, 2)); });
    // Adds i so each call converts a different double.
    const double fromDouble = Nanoseconds(n, [&](int i) { keep(gzDecimal::FromDouble(3123.45 + i)); });
    const std::vector<TgzFormula> formulas = CompileAll();
    std::vector<RgzFormulaRow> rows = FillAll(sheet);
    std::vector<std::pair<double, int>> costs;
    for (int i = kEntered; i < kItemCount; ++i) {
        const TgzFormula& formula = formulas[std::size_t(i)];
        // All rows for item i, five rounds over. The outer loop runs in ascending order, so the
        // earlier calculated items this formula reads are already in the rows.
        const double each = Nanoseconds(int(rows.size()), [&](int r) {
            rows[std::size_t(r)].Items[std::size_t(i)] = formula.Evaluate(rows[std::size_t(r)]);
        });
        costs.emplace_back(each, i);
    }
    // Sorting in reverse puts the dearest formula first; among equal times, the higher index comes
    // first.
    std::sort(costs.rbegin(), costs.rend());
    double sum = 0;
    for (const auto& cost : costs)
        sum += cost.first * double(rows.size()) / 1e6;
    std::printf("formula-parts ns: multiply=%.0f divide=%.0f percent=%.0f round=%.0f from-double=%.0f | "
                "evaluate-ms best=%.2f | dearest us: %s=%.2f %s=%.2f %s=%.2f\n",
                multiply, divide, percent, round, fromDouble, sum, kItems[costs[0].second].Name, costs[0].first / 1000,
                kItems[costs[1].second].Name, costs[1].first / 1000, kItems[costs[2].second].Name, costs[2].first / 1000);
}

// Text is quoted with inner quotes doubled, so O'Neil becomes 'O''Neil'. Numbers get two decimals
// and a null becomes 0.00: 21.75 stays 21.75 and 3 becomes 3.00.
QString Literal(const QVariant& value, bool text) {
    if (text)
        return u'\'' + value.toString().replace(u'\'', QStringLiteral("''")) + u'\'';
    return QString::number(value.isNull() ? 0.0 : value.toDouble(), 'f', 2);
}

// Seconds for the whole sheet, and how many rows were really run.
std::pair<double, int> RunDatabase(const char* engine, const std::vector<RStoredRow>& sheet, int sampleRows) {
    qputenv("ZQHRM_TEST_ENGINE", engine);
    TFreshDatabase fresh;
    TDatabase db;
    db.Open(fresh.ConnectionString());
    const TSubstitution substitution;
    // No more rows than the sheet holds; both calls in main pass a positive sample.
    const int rows = std::min<int>(sampleRows, int(sheet.size()));
    QElapsedTimer timer;
    timer.start();
    for (int r = 0; r < rows; ++r) {
        const RStoredRow& row = sheet[std::size_t(r)];
        QStringList values;
        // values grows in item order, so values.at(j) in Sql is item j. Entered items come from
        // the stored row, calculated ones from this row's earlier selects.
        for (int i = 0; i < kEntered; ++i)
            values << (kItems[i].IsText ? Literal(row.Texts[i], true) : Literal(row.Numbers[i], false));
        for (int i = kEntered; i < kItemCount; ++i)
            values << Literal(db.SelectValue(substitution.Sql(i, values, row)), kItems[i].IsText);
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    db.SetConnected(false);
    // Scaled to the whole sheet: 200 rows taking 3 s report 30 s for 2,000.
    return {seconds * double(sheet.size()) / rows, rows};
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    TScriptedPrompter prompts;
    TPrompterScope scope(prompts);
    try {
        // Names are put in as substrings, one item after the other: none may hold another.
        for (const RItem& a : kItems)
            for (const RItem& b : kItems)
                if (&a != &b && QString::fromUtf8(a.Name).contains(QString::fromUtf8(b.Name)))
                    throw std::runtime_error(std::string(a.Name) + " holds " + b.Name);
        const std::vector<RStoredRow> sheet = MakeSheet();
        // 2,000 rows × 20 calculated items = 40,000.
        const int evaluations = kRows * (kItemCount - kEntered);
        std::vector<ROursFigures> runs;
        for (int run = 0; run < kRuns; ++run)
            runs.push_back(RunOurs(sheet));
        // Taken before the sort, so first stays the run that was done first.
        const ROursFigures first = runs.front();
        std::sort(runs.begin(), runs.end(), [](const ROursFigures& a, const ROursFigures& b) { return a.Total() < b.Total(); });
        const ROursFigures best = runs.front();
        // With 7 runs, index 3.
        const ROursFigures median = runs[runs.size() / 2];
        std::printf("formula-evaluator rows=%d items=%d formulas=%d evaluations=%d total-ms best=%.2f median=%.2f "
                    "first=%.2f (target 20) | best run: compile-ms=%.2f fill-ms=%.2f evaluate-ms=%.2f "
                    "per-evaluation-us=%.3f\n",
                    kRows, kItemCount, kItemCount, evaluations, best.Total(), median.Total(), first.Total(),
                    best.Compile, best.Fill, best.Evaluate, best.Evaluate * 1000 / evaluations);
        std::fflush(stdout);
        PrintParts(sheet);
        std::fflush(stdout);
        // SQLite runs every row; PostgreSQL only kServerSampleRows, extrapolated in RunDatabase.
        for (const auto& [engine, sample] : {std::pair{"sqlite", kRows}, std::pair{"postgres", kServerSampleRows}}) {
            const auto [seconds, rowsRun] = RunDatabase(engine, sheet, sample);
            // The ratio divides the select time by the evaluator's median total, both in
            // milliseconds.
            std::printf("formula-select %-8s rows=%d rows-run=%d selects=%d total-ms=%.0f per-select-us=%.1f "
                        "ratio-to-evaluator=%.0f\n",
                        engine, kRows, rowsRun, evaluations, seconds * 1000, seconds * 1e6 / evaluations,
                        seconds * 1000 / median.Total());
            std::fflush(stdout);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_formula: %s\n", e.what());
        return 1;
    }
    return 0;
}
