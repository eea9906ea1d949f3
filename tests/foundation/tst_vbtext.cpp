/*
 * Tests the helpers that turn numbers into text and back. They cover the vbStr and vbCStr forms of
 * a number, the text shown for a stored QVariant, vbVal and leadingNumber parsing, half-even and
 * half-up rounding, mask formatting with vbFormat, parsing of whole numbers, and trimming of
 * blanks. Each _data slot lists input rows with the expected results, and the slot of the same
 * name fetches one row and compares. Several rows hold values that are inexact in binary, such as
 * 0.1 + 0.2 or 2.675, to show that results follow the decimal figure.
 */
#include "foundation/VbText.h"

#include <QTest>
#include <QVariant>

using namespace velk;

class TestVbText : public QObject {
    Q_OBJECT
private slots:
    // vbStr puts a blank where a minus sign would go and drops the zero before the point (0.5
    // gives " .5"). vbCStr keeps that zero and adds no blank. Both show 0.1 + 0.2 as 0.3, not as
    // its full binary expansion.
    void strAndCStr_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("str");
        QTest::addColumn<QString>("cstr");
        QTest::newRow("zero") << 0.0 << " 0"
                              << "0";
        QTest::newRow("whole") << 30.0 << " 30"
                               << "30";
        QTest::newRow("decimal") << 27.5 << " 27.5"
                                 << "27.5";
        QTest::newRow("below one") << 0.5 << " .5"
                                   << "0.5";
        QTest::newRow("negative below one") << -0.25 << "-.25"
                                            << "-0.25";
        QTest::newRow("negative") << -10.0 << "-10"
                                  << "-10";
        QTest::newRow("binary noise hidden") << 0.1 + 0.2 << " .3"
                                             << "0.3";
    }
    void strAndCStr()
    {
        QFETCH(double, value);
        QFETCH(QString, str);
        QFETCH(QString, cstr);
        QCOMPARE(vbStr(value), str);
        QCOMPARE(vbCStr(value), cstr);
    }

    // A stored value as a box, a grid or a page shows it.
    void shownValues_data()
    {
        // Doubles come out without an exponent (1000000.0 gives "1000000"), while strings pass
        // through unchanged even when they look numeric, such as "1e+05" or "007". A null double
        // and an invalid QVariant both give an empty string.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("real hundred thousand") << QVariant(100000.0) << "100000";
        QTest::newRow("real million") << QVariant(1000000.0) << "1000000";
        QTest::newRow("real ten-thousandths") << QVariant(0.0005) << "0.0005";
        QTest::newRow("real noise") << QVariant(0.1 + 0.2) << "0.3";
        QTest::newRow("real negative") << QVariant(-2.5) << "-2.5";
        QTest::newRow("whole") << QVariant(qlonglong(100000)) << "100000";
        QTest::newRow("text kept as stored") << QVariant(QStringLiteral("1e+05")) << "1e+05";
        QTest::newRow("code with zeros") << QVariant(QStringLiteral("007")) << "007";
        QTest::newRow("null") << QVariant(QMetaType(QMetaType::Double)) << "";
        QTest::newRow("invalid") << QVariant() << "";
    }
    void shownValues()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(shownText(value), text);
    }

    void val_data()
    {
        // vbVal skips blanks anywhere ("1 2" gives 12), accepts a leading minus, and stops at the
        // first character that cannot continue the number ("1.2.3" gives 1.2). leadingNumber stops
        // at the first blank after a digit ("1 2" gives 1) and yields 0 when the text starts with
        // a sign.
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("val");
        QTest::addColumn<double>("leading");
        QTest::newRow("plain") << "12.5" << 12.5 << 12.5;
        QTest::newRow("blanks first") << "  7" << 7.0 << 7.0;
        QTest::newRow("blanks inside") << "1 2" << 12.0 << 1.0;
        QTest::newRow("text after") << "8.5折" << 8.5 << 8.5;
        QTest::newRow("sign") << "-3" << -3.0 << 0.0;
        QTest::newRow("no digit") << "abc" << 0.0 << 0.0;
        QTest::newRow("empty") << "" << 0.0 << 0.0;
        QTest::newRow("second point stops") << "1.2.3" << 1.2 << 1.2;
    }
    void val()
    {
        QFETCH(QString, text);
        QFETCH(double, val);
        QFETCH(double, leading);
        QCOMPARE(vbVal(text), val);
        QCOMPARE(leadingNumber(text), leading);
    }

    void rounding_data()
    {
        // roundHalfEven sends an exact half to the even neighbour (2.5 gives 2, 3.5 gives 4),
        // while roundHalfUp moves it away from zero (-2.5 gives -3). 2.675 is stored slightly
        // below the half in binary, yet both give 2.68, so the half is judged on the decimal
        // figure. 1.005 splits: 1.00 by even, 1.01 by up.
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("even");
        QTest::addColumn<double>("up");
        QTest::newRow("half down to even") << 2.5 << 0 << 2.0 << 3.0;
        QTest::newRow("half up to even") << 3.5 << 0 << 4.0 << 4.0;
        QTest::newRow("negative half") << -2.5 << 0 << -2.0 << -3.0;
        QTest::newRow("tenths") << 0.25 << 1 << 0.2 << 0.3;
        QTest::newRow("fen written in binary") << 2.675 << 2 << 2.68 << 2.68;
        QTest::newRow("fen half even") << 1.005 << 2 << 1.0 << 1.01;
        QTest::newRow("not a half") << 27.4999 << 0 << 27.0 << 27.0;
        QTest::newRow("just under a half") << 0.4999996 << 0 << 0.0 << 0.0;
        // A figure rounds by its true place, not by its leading digit.
        QTest::newRow("a tenth of the place") << 0.05 << 0 << 0.0 << 0.0;
        QTest::newRow("below the first dropped place") << 0.0006 << 2 << 0.0 << 0.0;
        QTest::newRow("negative below the first dropped place") << -0.0009 << 2 << 0.0 << 0.0;
    }
    void rounding()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(double, even);
        QFETCH(double, up);
        QCOMPARE(roundHalfEven(value, decimals), even);
        QCOMPARE(roundHalfUp(value, decimals), up);
    }

    // The masks of the shown and printed figures: halves away from zero on the decimal figure.
    void format_data()
    {
        // '0' forces a digit and '#' does not, so "00.00" writes 5.5 as "05.50". A whole part
        // wider than the mask is written in full. A trailing '%' multiplies by 100 before
        // rounding, so 0.00125 becomes 0.125 and then "0.13%". A negative value that rounds to
        // zero loses its sign (-0.001 gives "0.00"). 9.995 carries into "10.00".
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("text");
        QTest::newRow("half") << 0.125 << "#####0.00"
                              << "0.13";
        QTest::newRow("half below in binary") << 2.665 << "#####0.00"
                                              << "2.67";
        QTest::newRow("negative half") << -1.005 << "#####0.00"
                                       << "-1.01";
        QTest::newRow("voucher box") << 1.125 << "0.00"
                                     << "1.13";
        QTest::newRow("binary noise") << 1.115 << "##0.00"
                                      << "1.12";
        QTest::newRow("not a half") << 1.0049 << "##0.00"
                                    << "1.00";
        QTest::newRow("carry into the whole") << 9.995 << "##0.00"
                                              << "10.00";
        QTest::newRow("first digit the half") << 0.005 << "0.00"
                                              << "0.01";
        QTest::newRow("far below") << 1e-9 << "0.00"
                                   << "0.00";
        QTest::newRow("zero") << 0.0 << "##########0.00"
                              << "0.00";
        QTest::newRow("negative rounding to zero") << -0.001 << "##########0.00"
                                                   << "0.00";
        QTest::newRow("total") << 2.125 << "##########0.00"
                               << "2.13";
        QTest::newRow("wider than the mask") << 12345678901.125 << "##########0.00"
                                             << "12345678901.13";
        QTest::newRow("percent") << 0.125 << "#####0.00%"
                                 << "12.50%";
        QTest::newRow("percent half") << 0.00125 << "#####0.00%"
                                      << "0.13%";
        QTest::newRow("negative percent half") << -0.01005 << "#####0.00%"
                                               << "-1.01%";
        QTest::newRow("whole percent") << 1.0 << "#####0.00%"
                                       << "100.00%";
        QTest::newRow("no decimals") << 2.5 << "0"
                                     << "3";
        QTest::newRow("whole places written") << 5.5 << "00.00"
                                              << "05.50";
        // Figures whose first digit lies below the first dropped place are zero, whatever that
        // digit.
        QTest::newRow("six hundredths of a fen") << 0.0006 << "0.00"
                                                 << "0.00";
        QTest::newRow("nine hundredths of a fen") << 0.0009 << "#####0.00"
                                                  << "0.00";
        QTest::newRow("binary residue of a zero sum") << -9.09e-13 << "##0.00"
                                                      << "0.00";
        QTest::newRow("binary residue above zero") << 5.55e-17 << "##0.00"
                                                   << "0.00";
        QTest::newRow("percent far below") << 0.000006 << "#####0.00%"
                                           << "0.00%";
        QTest::newRow("negative percent far below") << -0.000009 << "#####0.00%"
                                                    << "0.00%";
        QTest::newRow("whole mask far below") << 0.05 << "0"
                                              << "0";
    }
    void format()
    {
        QFETCH(double, value);
        QFETCH(QString, mask);
        QFETCH(QString, text);
        QCOMPARE(vbFormat(value, mask), text);
    }

    void wholeNumbers_data()
    {
        QTest::addColumn<QString>("text");
        // wholeNumber returns an optional, and value_or maps an empty result to -1 for the
        // comparison.
        QTest::addColumn<int>("number"); // -1: none
        // Surrounding blanks are accepted. A fraction, letters, an empty string or a trailing
        // quote all give no number.
        QTest::newRow("plain") << "7" << 7;
        QTest::newRow("blanks around") << " 12 " << 12;
        QTest::newRow("letters") << "7a" << -1;
        QTest::newRow("a fraction") << "1.5" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("a quote") << "1'" << -1;
    }
    void wholeNumbers()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        QCOMPARE(wholeNumber(text).value_or(-1), number);
    }

    void trim_data()
    {
        // Only spaces are removed from both ends; a tab is kept. Text made only of spaces becomes
        // empty.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("blanks") << "  a b  "
                                << "a b";
        QTest::newRow("tab stays") << "\ta "
                                   << "\ta";
        QTest::newRow("only blanks") << "   "
                                     << "";
    }
    void trim()
    {
        QFETCH(QString, text);
        QFETCH(QString, trimmed);
        QCOMPARE(trimBlanks(text), trimmed);
    }
};

QTEST_MAIN(TestVbText)
#include "tst_vbtext.moc"
