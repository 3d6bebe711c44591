/*
 * Checks TgzScaled, built from 64-bit digits and a count of decimal places, against gzDecimal's
 * TgzDecimal. agreesWithTheDecimal draws 20000 pairs of amounts from a fixed seed and converts
 * each to both forms. It requires that every result TgzScaled gives equal the decimal result
 * exactly, and that every declined result (an empty optional) be one that TgzScaled::FromDecimal
 * cannot hold either. edges runs hand-picked cases from edges_data, each compared as text, where
 * "none" stands for an empty optional.
 */
#include "payroll/gzScaled.h"
#include <QRandomGenerator>
#include <QtTest>

// The scaled whole numbers are a shortcut past the 28-digit decimal: whatever they answer must be
// exactly what the decimal answers, and where they cannot answer exactly they must say so.
namespace {

// Gives the decimal's text so it can be compared with TgzScaled::ToText and used in failure
// messages.
QString Text(const TgzDecimal& value) { return gzDecimal::ToText(value); }

// Amounts as the sheet holds them: a few decimals, from cents to the edge of 64 bits, and now
// and then a long fraction or a whole number.
double RandomAmount(QRandomGenerator& random) {
    // The largest magnitude, 1e18, stays under the qint64 maximum of about 9.22e18, so products
    // and sums of such amounts often overflow and exercise the declining path.
    static const double magnitudes[] = {1, 100, 10000, 1e6, 1e9, 1e13, 9e15, 1e18};
    const double magnitude = magnitudes[random.bounded(int(std::size(magnitudes)))];
    // bounded(7) yields 0 to 6 decimal places.
    const int places = random.bounded(7);
    // Rounds to the chosen places: with a draw of 0.5, magnitude 100 and 2 places, this gives
    // round(0.5 * 100 * 100) / 100 = 50.
    double value = std::round(random.generateDouble() * magnitude * std::pow(10.0, places)) / std::pow(10.0, places);
    // One draw in ten is replaced by a value in [0.1, 0.4333), whose binary fraction has no short
    // decimal form.
    if (random.bounded(10) == 0)
        value = 0.1 + random.generateDouble() / 3;
    return random.bounded(2) ? -value : value;
}

} // namespace

class TestGzScaled : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void agreesWithTheDecimal();
    void edges_data();
    void edges();
};

void TestGzScaled::agreesWithTheDecimal() {
    // A fixed seed makes every run draw the same amounts, so the answered and declined counts at
    // the end are stable.
    QRandomGenerator random(20261213);
    int answered = 0, declined = 0;
    for (int i = 0; i < 20000; ++i) {
        const double p = RandomAmount(random), q = RandomAmount(random);
        const std::optional<TgzScaled> a = TgzScaled::FromDouble(p), b = TgzScaled::FromDouble(q);
        const TgzDecimal x = gzDecimal::FromDouble(p), y = gzDecimal::FromDouble(q);
        // Every generated amount must convert; the message prints both with 17 significant digits
        // so the exact doubles can be reproduced.
        QVERIFY2(a && b, qPrintable(QStringLiteral("%1 %2").arg(p, 0, 'g', 17).arg(q, 0, 'g', 17)));
        QCOMPARE(a->ToDecimal(), x);
        QCOMPARE(a->ToText(), Text(x));
        // Compare must return -1, 0 or 1, matching the decimal ordering.
        QCOMPARE(TgzScaled::Compare(*a, *b), x < y ? -1 : x > y ? 1 : 0);
        // Shared by every operation: an answer must equal the exact decimal, and a declined result
        // is counted and checked separately.
        const auto check = [&](const char* what, const std::optional<TgzScaled>& ours, const TgzDecimal& exact) {
            const QString context = QStringLiteral("%1 %2 %3").arg(what).arg(Text(x), Text(y));
            if (ours) {
                ++answered;
                QVERIFY2(ours->ToDecimal() == exact, qPrintable(context + " gave " + ours->ToText()));
            } else {
                ++declined;
                // Declining is right only where the exact result cannot be held.
                QVERIFY2(!TgzScaled::FromDecimal(exact), qPrintable(context + " declined " + Text(exact)));
            }
        };
        check("+", TgzScaled::Add(*a, *b), x + y);
        check("-", TgzScaled::Subtract(*a, *b), x - y);
        check("*", TgzScaled::Multiply(*a, *b), x * y);
        // Division by zero is skipped; the decimal quotient has no answer to compare with.
        if (!b->IsZero())
            check("/", TgzScaled::Divide(*a, *b), gzDecimal::Quotient(x, y));
        // bounded(-3, 8) gives -3 to 7 places; a negative count rounds to tens, hundreds or
        // thousands.
        const int places = random.bounded(-3, 8);
        check("round", a->Round(places), gzDecimal::Round(x, places));
        check("trunc", a->Trunc(places), gzDecimal::Trunc(x, places));
        double ours = 0, theirs = 0;
        // 0 to 5 places for item rounding.
        const int itemPlaces = random.bounded(0, 6);
        const TgzDecimal rounded = gzDecimal::RoundToDouble(x, itemPlaces, theirs);
        // Only compared when the scaled form answers, and then both the rounded value and the
        // double written out must match.
        if (const std::optional<TgzScaled> r = a->RoundToDouble(itemPlaces, ours)) {
            QCOMPARE(r->ToDecimal(), rounded);
            QCOMPARE(ours, theirs);
        }
    }
    // Both ways must have been taken often enough to mean something.
    QVERIFY(answered > 50000);
    QVERIFY(declined > 1000);
}

void TestGzScaled::edges_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");
    // Builds a value from digits and a scale, for example (2125, 3) is 2.125.
    const auto number = [](qint64 digits, int scale) { return TgzScaled(digits, scale); };
    const auto shown = [](const std::optional<TgzScaled>& v) { return v ? v->ToText() : QStringLiteral("none"); };
    // most is 9223372036854775807 and least is -9223372036854775808.
    const qint64 most = std::numeric_limits<qint64>::max();
    const qint64 least = std::numeric_limits<qint64>::min();
    // 2.125 to two places: the half goes up to 2.13.
    QTest::newRow("round half away from zero") << shown(number(2125, 3).Round(2)) << "2.13";
    // -2.5 to whole units: the half goes away from zero, to -3.
    QTest::newRow("round negative half") << shown(number(-25, 1).Round(0)) << "-3";
    // 1234.5 to -1 places rounds to tens, giving 1230.
    QTest::newRow("round to tens") << shown(number(12345, 1).Round(-1)) << "1230";
    // Rounding to -25 places reaches past all 19 digits, leaving 0.
    QTest::newRow("round far beyond the digits") << shown(number(most, 0).Round(-25)) << "0";
    // -2.567 truncated to one place drops toward zero, to -2.5.
    QTest::newRow("trunc towards zero") << shown(number(-2567, 3).Trunc(1)) << "-2.5";
    QTest::newRow("the most negative digits read") << number(least, 2).ToText() << "-92233720368547758.08";
    // Negating least has no qint64 result, so it is declined.
    QTest::newRow("the most negative digits do not negate") << shown(number(least, 0).Negated()) << "none";
    QTest::newRow("a sum just past 64 bits") << shown(TgzScaled::Add(number(most, 0), number(1, 0))) << "none";
    // Each addend is 922337203685477580.0. The sum's digits at scale 1 would be
    // 18446744073709551600, past 64 bits, but its last digit is zero, so at scale 0 it is
    // 1844674407370955160, which fits.
    QTest::newRow("a sum past 64 bits with zeros to spare")
        << shown(TgzScaled::Add(number(most - 7, 1), number(most - 7, 1))) << "1844674407370955160";
    // 5.000000000 times 4.000000000: the digit product 2e19 overflows at scale 18, but dropping
    // the trailing zeros leaves 20.
    QTest::newRow("zeros make room") << shown(TgzScaled::Multiply(number(5000000000, 9), number(4000000000, 9))) << "20";
    // 1/3 has no finite decimal, so it is declined rather than cut short.
    QTest::newRow("an endless quotient") << shown(TgzScaled::Divide(number(1, 0), number(3, 0))) << "none";
    QTest::newRow("a quotient by a percent") << shown(TgzScaled::Divide(number(255555, 2), number(100, 0))) << "25.5555";
    // 6 divided by 0.000000000000000002 is 3e18, still under most.
    QTest::newRow("a quotient grows whole") << shown(TgzScaled::Divide(number(6, 0), number(2, 18))) << "3000000000000000000";
    QTest::newRow("small fraction") << number(5, 18).ToText() << "0.000000000000000005";
    // 1.5e-30 is not held, so FromDouble gives no value.
    QTest::newRow("tiny doubles are not held") << shown(TgzScaled::FromDouble(1.5e-30)) << "none";
    QTest::newRow("large doubles are held whole") << shown(TgzScaled::FromDouble(1.5e17)) << "150000000000000000";
    // 1.5e19 is above most, so it is declined.
    QTest::newRow("doubles past 64 bits are not") << shown(TgzScaled::FromDouble(1.5e19)) << "none";
    // Receives the rounded double, which this row does not check.
    double nearest = 0;
    // The double nearest 1.005 lies just below it, yet the item still rounds to 1.01.
    QTest::newRow("item rounding 1.005") << shown(TgzScaled::FromDouble(1.005)->RoundToDouble(2, nearest)) << "1.01";
}

void TestGzScaled::edges() {
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    QCOMPARE(expression, expected);
}

QTEST_GUILESS_MAIN(TestGzScaled)
#include "tst_gzscaled.moc"
