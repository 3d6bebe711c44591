// The wage-formula evaluator against PostgreSQL's own "select (…)" on generated formulas: the same
// value (NULL for NULL), and an error on our side exactly where PostgreSQL errs too.
// ZQHRM_FORMULA_SEED and ZQHRM_FORMULA_COUNT choose other formulas; a failure names the seed that
// rebuilds the formula on its own (ZQHRM_FORMULA_SEED=<seed> ZQHRM_FORMULA_COUNT=1).
#include "RandomFormula.h"
#include "data/Database.h"
#include "payroll/gzFormulaError.h"
#include "payroll/gzFormulaFunctions.h"
#include "support/TestDatabase.h"
#include <QElapsedTimer>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

// Formulas per round trip. kSeed and kCount are the defaults when the environment variables are
// unset or not numbers.
constexpr int kBatch = 250;
constexpr quint64 kSeed = 20261213;
constexpr int kCount = 6000;

// Evaluates one query and answers "v" and the value, "n" for NULL, or "e", the SQLSTATE and the
// message, so that one round trip carries many formulas, the failing ones included.
const char* const kTryFunction = R"(create function zq_try(q text) returns text language plpgsql as $f$
declare r text;
begin
  execute q into r;
  return case when r is null then 'n' else 'v' || r end;
exception when others then
  return 'e' || sqlstate || ' ' || sqlerrm;
end $f$)";

// Refused marks a failure that PostgreSQL has no counterpart for: a compile error, a static type
// other than the generator's, a value of another type, or an exception that is not an
// EgzFormulaError. Text is what Report prints.
struct ROutcome {
    enum class EState { Value, Null, Error, Refused };
    EState State = EState::Null;
    QString Text;
};

// The array is indexed directly by int(type), so its names must stay in TgzType's order.
QString TypeName(TgzType type) {
    static const char* const names[] = {"null", "boolean", "integer", "decimal", "text"};
    return QString::fromLatin1(names[int(type)]);
}

ROutcome Ours(const TRandomFormula& f) {
    using S = ROutcome::EState;
    TgzFormula formula;
    try {
        // Compiled with no items, so every value comes from literals or from the generator's row.
        formula = TgzFormula::Compile(f.Text(), {});
    } catch (const EgzFormulaError& e) {
        return {S::Refused, QStringLiteral("not compiled, at %1: %2").arg(e.Position()).arg(e.Reason())};
    }
    // The static type must equal the generator's before any evaluation counts.
    if (formula.ResultType() != f.Type())
        return {S::Refused, QStringLiteral("typed %1, not %2").arg(TypeName(formula.ResultType()), TypeName(f.Type()))};
    try {
        const TgzFormulaValue v = formula.Evaluate(f.Row());
        if (v.IsNull())
            return {S::Null, QStringLiteral("NULL")};
        if (v.Type() != f.Type())
            return {S::Refused, QStringLiteral("a %1 value: %2").arg(TypeName(v.Type()), v.ToText())};
        return {S::Value, v.ToText()};
    } catch (const EgzFormulaError& e) {
        return {S::Error, QStringLiteral("error: ") + e.Reason()};
    } catch (const std::exception& e) {
        return {S::Refused, QStringLiteral("unexpected exception: ") + QString::fromLocal8Bit(e.what())};
    }
}

// The answer is read by its first letter: v and the value, or e with the SQLSTATE and message.
// Anything else, n included, is NULL.
ROutcome Postgres(const QString& answer) {
    using S = ROutcome::EState;
    if (answer.startsWith(u'v'))
        return {S::Value, answer.mid(1)};
    if (answer.startsWith(u'e'))
        return {S::Error, QStringLiteral("error ") + answer.mid(1)};
    return {S::Null, QStringLiteral("NULL")};
}

// Errors of the data (division by zero, out of range, negative length, ...) rather than of the query.
bool IsDataError(const ROutcome& pg) {
    // Text is "error " plus the five-character SQLSTATE, so characters 6 to 10 are the state.
    // Classes 22 (data exception) and 54 (program limit exceeded) are data errors.
    const QString state = pg.Text.mid(6, 5);
    return state.startsWith(QLatin1String("22")) || state.startsWith(QLatin1String("54"));
}

// PostgreSQL's numeric text keeps its scale; ours has none.
QString WithoutScale(QString text) {
    // Only text with a point loses trailing zeros: 12.500 becomes 12.5 and 3.00 becomes 3, while
    // 100 stays 100. -0.00 ends as 0.
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text == u"-0" ? QStringLiteral("0") : text;
}

// Empty when the two agree, else why not.
QString Disagreement(const TRandomFormula& f, const ROutcome& ours, const ROutcome& pg) {
    using S = ROutcome::EState;
    // The checks run in order: our refusal, a query-level error in PostgreSQL, a different state,
    // then the values. Two NULLs or two data errors agree without comparing text.
    if (ours.State == S::Refused)
        return QStringLiteral("the evaluator mistook a well-typed formula");
    if (pg.State == S::Error && !IsDataError(pg))
        return QStringLiteral("PostgreSQL refused the query itself");
    if (ours.State != pg.State)
        return QStringLiteral("one side has a value, NULL or error where the other has not");
    if (ours.State != S::Value || ours.Text == pg.Text)
        return {};
    // Integers, texts and booleans must match as text exactly.
    if (f.Type() != TgzType::Decimal)
        return QStringLiteral("different values");
    // For exact decimals, only PostgreSQL's trailing scale may differ.
    if (f.Exact())
        return WithoutScale(pg.Text) == ours.Text ? QString() : QStringLiteral("different exact decimals");
    // A division or a power took part: PostgreSQL keeps at least 16 significant digits of it, we 28.
    const long double a = std::strtold(ours.Text.toLatin1().constData(), nullptr);
    const long double b = std::strtold(pg.Text.toLatin1().constData(), nullptr);
    const long double difference = std::fabs(a - b);
    // The values agree within 12 significant digits of the larger one, or within 1e-13 times the
    // generator's Bound for results near zero. For example, 1.000000000001 against 1 differs by
    // 1e-12 and passes.
    if (difference <= 1e-12L * std::max(std::fabs(a), std::fabs(b)) || difference <= 1e-13L * f.Bound())
        return {};
    return QStringLiteral("decimals differ beyond rounding");
}

// %2 appears twice and takes the seed both times, so the printed environment settings rebuild this
// one formula.
QString Report(const TRandomFormula& f, const ROutcome& ours, const ROutcome& pg, const QString& why) {
    return QStringLiteral("\n%1 (formula seed %2: ZQHRM_FORMULA_SEED=%2 ZQHRM_FORMULA_COUNT=1)\n"
                          "  formula:    %3\n  PostgreSQL: %4\n  ours:       %5\n  PostgreSQL: %6\n")
        .arg(why)
        .arg(f.Seed())
        .arg(f.Text(), f.PostgresQuery(), ours.Text, pg.Text);
}

// An unset or non-numeric variable makes toULongLong fail, and the fallback is used.
quint64 EnvNumber(const char* name, quint64 fallback) {
    bool ok = false;
    const quint64 value = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? value : fallback;
}

} // namespace

class TestGzFormulaDiff : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void generatedFormulasAgreeWithPostgres();

private:
    // FDb connects to the database this owns, so cleanup disconnects FDb before FFresh is reset.
    std::unique_ptr<TFreshDatabase> FFresh;
    TDatabase FDb;
};

void TestGzFormulaDiff::initTestCase() {
    // The engine choice is placed in the environment before the fresh database is created.
    qputenv("ZQHRM_TEST_ENGINE", "postgres");
    FFresh = std::make_unique<TFreshDatabase>();
    FDb.Open(FFresh->ConnectionString());
    // zq_try must exist before the first batch calls it.
    FDb.Execute(QString::fromLatin1(kTryFunction));
}

void TestGzFormulaDiff::cleanupTestCase() {
    FDb.SetConnected(false);
    FFresh.reset();
}

void TestGzFormulaDiff::generatedFormulasAgreeWithPostgres() {
    const quint64 seed = EnvNumber("ZQHRM_FORMULA_SEED", kSeed);
    const int count = int(EnvNumber("ZQHRM_FORMULA_COUNT", kCount));
    QElapsedTimer timer;
    timer.start();
    int failures = 0, errors = 0, nulls = 0, inexact = 0;
    QMap<TgzType, int> values;
    QString allText;
    // Each batch is one query: a values list of (index, query) pairs. zq_try runs each query on
    // its own, so one failing formula does not abort the others.
    for (int start = 0; start < count; start += kBatch) {
        std::vector<TRandomFormula> batch;
        QStringList rows;
        for (int i = start; i < std::min(count, start + kBatch); ++i) {
            batch.emplace_back(seed + quint64(i));
            // Quotes are doubled to embed the query as an SQL string literal. n is the index
            // within the batch, and the order by restores that order.
            rows << QStringLiteral("(%1, '%2')").arg(i - start).arg(QString(batch.back().PostgresQuery()).replace(u'\'', QStringLiteral("''")));
        }
        const TSqlRows answers = FDb.Select(QStringLiteral("select n, zq_try(q) from (values %1) as t(n, q) order by n")
                                                .arg(rows.join(QStringLiteral(", "))));
        // One answer per formula is needed, or answers would pair with the wrong formulas.
        QCOMPARE(answers.Count(), qsizetype(batch.size()));
        for (std::size_t i = 0; i < batch.size(); ++i) {
            const TRandomFormula& f = batch[i];
            const ROutcome ours = Ours(f);
            const ROutcome pg = Postgres(answers.Value(qsizetype(i), 1).toString());
            const QString why = Disagreement(f, ours, pg);
            // Every disagreement is counted, but only the first 8 are printed.
            if (!why.isEmpty() && ++failures <= 8)
                qWarning("%s", qPrintable(Report(f, ours, pg, why)));
            errors += ours.State == ROutcome::EState::Error;
            nulls += ours.State == ROutcome::EState::Null;
            if (ours.State == ROutcome::EState::Value) {
                ++values[f.Type()];
                // Counts the decimal values that were compared within a tolerance rather than
                // exactly.
                inexact += f.Type() == TgzType::Decimal && !f.Exact();
            }
            // The lowercased text of all formulas is kept to check the function coverage below.
            allText += f.Text().toLower();
        }
    }
    qInfo("%d formulas from seed %llu in %.1f s: %d errors, %d NULL, %d integer, %d decimal (%d within rounding), "
          "%d text, %d boolean",
          count, seed, timer.elapsed() / 1000.0, errors, nulls, values[TgzType::Integer], values[TgzType::Decimal],
          inexact, values[TgzType::Text], values[TgzType::Boolean]);
    QVERIFY2(failures == 0, qPrintable(QStringLiteral("%1 of %2 formulas disagree (the first ones above)").arg(failures).arg(count)));
    // Small runs, such as one rebuilt formula, skip the coverage checks.
    if (count < 1000)
        return;
    // The mix must keep reaching every kind of outcome and every function.
    for (int n : {errors, nulls, values[TgzType::Integer], values[TgzType::Decimal], inexact, values[TgzType::Text],
                  values[TgzType::Boolean]})
        QVERIFY2(n >= count / 100, qPrintable(QStringLiteral("an outcome the generator hardly reaches: %1").arg(n)));
    // Each function name must appear, followed by an opening bracket, somewhere in the generated
    // text.
    for (const QString& name : gzFormulaFunctions::Names())
        QVERIFY2(allText.contains(name + u'('), qPrintable(name));
}

QTEST_GUILESS_MAIN(TestGzFormulaDiff)
#include "tst_gzformuladiff.moc"
