// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/decimal_separator.h"
#include "core/number_format.h"
#include "core/number_parse.h"

#include <QTest>

#include <cmath>

using namespace quorvane;

// Pins down the text forms of numbers in both directions. Four formatters are compared with exact
// strings: general with a chosen precision, scientific, fixed and the form for setting values.
// parseNumber is then given accepted spellings and rejected ones, where the ConversionError must
// quote the offending input. A last test changes LC_ALL for a moment to see which decimal
// separator the environment yields. Apart from that variable the tests share no state, so the
// order of the rows does not matter.
class TestNumberFormat : public QObject
{
    Q_OBJECT

private slots:
    void separatorFollowsTheEnvironment_data();
    void separatorFollowsTheEnvironment();
    void general_data();
    void general();
    void scientific_data();
    void scientific();
    void fixed_data();
    void fixed();
    void settingValue_data();
    void settingValue();
    void parse_data();
    void parse();
    void parseFailures_data();
    void parseFailures();
};

void TestNumberFormat::general_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0.001 P10") << 0.001 << 10 << "0.001";
    // The next two rows mark the lower switch: a decimal exponent of -4 is still written plainly,
    // while -5 turns to scientific form.
    QTest::newRow("0.0001 P10 lowest plain exponent") << 0.0001 << 10 << "0.0001";
    QTest::newRow("0.00001 P10 scientific") << 0.00001 << 10 << "1E-5";
    QTest::newRow("300 P10") << 300.0 << 10 << "300";
    QTest::newRow("300.5 P10") << 300.5 << 10 << "300.5";
    // The upper switch depends on the precision: with ten digits, an exponent of 10 goes
    // scientific, while 9999999999, whose exponent is 9, stays plain in the next row.
    QTest::newRow("1.23456789E10 P10") << 12345678900.0 << 10 << "1.23456789E10";
    QTest::newRow("9999999999 P10 still plain") << 9999999999.0 << 10 << "9999999999";
    QTest::newRow("0 P10") << 0.0 << 10 << "0";
    QTest::newRow("-2.5 P10") << -2.5 << 10 << "-2.5";
    // Eleven nines rounded to ten digits carry all the way up and add an integer digit. Trailing
    // zeros are dropped afterwards, so the text is 10 and not 10.00000000.
    QTest::newRow("rounding carries 9.9999999999 P10") << 9.9999999999 << 10 << "10";
    // Repeated addition of a step leaves such errors in a temperature, and rounding to ten digits
    // removes them.
    QTest::newRow("101 accumulated P10") << 100.99999999999986 << 10 << "101";
    // Fifteen digits are enough to keep the deviation visible that ten digits would round away to
    // 200.
    QTest::newRow("199.999999999994 P15") << 199.99999999999403 << 15 << "199.999999999994";
    QTest::newRow("1.5e-7 P15") << 1.5e-7 << 15 << "1.5E-7";
}

void TestNumberFormat::general()
{
    QFETCH(double, value);
    QFETCH(int, precision);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(formatGeneral(value, precision)), expected);
}

void TestNumberFormat::scientific_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("9.960367183E+15") << 9.9603671834e15 << "9.960367183E+15";
    QTest::newRow("3.770003956E+3") << 3770.0039561 << "3.770003956E+3";
    QTest::newRow("1.572282855E-11") << 1.5722828548e-11 << "1.572282855E-11";
    // Unlike the general form, this one has a fixed width of nine decimals, and its exponent
    // carries a sign even when it is zero.
    QTest::newRow("trailing zeros kept 1E+0") << 1.0 << "1.000000000E+0";
    QTest::newRow("zero") << 0.0 << "0.000000000E+0";
    // The mantissa 9.9999999996 rounds to 10.000000000 at nine decimals, so it must be rescaled to
    // 1 and the exponent raised from 5 to 6.
    QTest::newRow("rounds up into next decade") << 9.9999999996e5 << "1.000000000E+6";
    QTest::newRow("tiny 4.5771E-97") << 4.5771e-97 << "4.577100000E-97";
}

void TestNumberFormat::scientific()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(formatScientific(value)), expected);
}

void TestNumberFormat::fixed_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0.918722496") << 0.91872249612 << QChar('.') << "0.918722496";
    QTest::newRow("1.124519231") << 1.1245192308 << QChar('.') << "1.124519231";
    // Two limits act together: the value is rounded to ten significant digits, 12.34567890, and
    // then filled with a zero to reach nine decimals.
    QTest::newRow("ten digits at most 12.3456789012")
        << 12.3456789012 << QChar('.') << "12.345678900";
    QTest::newRow("negative -0.5") << -0.5 << QChar('.') << "-0.500000000";
    // The sign has to be decided after rounding, otherwise this row would read -0.000000000.
    QTest::newRow("negative rounding to zero has no sign") << -1e-12 << QChar('.') << "0.000000000";
    // Ten integer digits are the most this form can hold, so from 1e10 on the general form takes
    // over, without padding zeros.
    QTest::newRow("1e10 falls back to general") << 1e10 << QChar('.') << "1E10";
    QTest::newRow("1.5e12 falls back to general") << 1.5e12 << QChar('.') << "1.5E12";
    QTest::newRow("comma separator 0,5") << 0.5 << QChar(',') << "0,500000000";
}

void TestNumberFormat::fixed()
{
    QFETCH(double, value);
    QFETCH(QChar, separator);
    QFETCH(QString, expected);
    // The formatter takes a plain char, while the table holds a QChar. toLatin1 is lossless for
    // the point and the comma used here.
    QCOMPARE(QString::fromStdString(formatFixed(value, separator.toLatin1())), expected);
}

void TestNumberFormat::settingValue_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0.067") << 0.067 << "0.067";
    QTest::newRow("1e10") << 1e10 << "10000000000";
    // Setting values stay plain far longer than results printed with ten digits: 1e10 is written
    // out in full above, and the switch comes at 1e15.
    QTest::newRow("1e15 first scientific") << 1e15 << "1E15";
    QTest::newRow("1e16") << 1e16 << "1E16";
    QTest::newRow("9.3") << 9.3 << "9.3";
    QTest::newRow("636") << 636.0 << "636";
    QTest::newRow("0.7437") << 0.7437 << "0.7437";
}

void TestNumberFormat::settingValue()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(formatSettingValue(value)), expected);
}

void TestNumberFormat::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<double>("expected");
    QTest::newRow("1.5") << "1.5" << QChar('.') << 1.5;
    QTest::newRow("blanks around") << "  1.5 " << QChar('.') << 1.5;
    QTest::newRow("plus sign") << "+2" << QChar('.') << 2.0;
    QTest::newRow("exponent -3e2") << "-3e2" << QChar('.') << -300.0;
    QTest::newRow("1E16") << "1E16" << QChar('.') << 1e16;
    QTest::newRow("exponent sign 1.2E+3") << "1.2E+3" << QChar('.') << 1200.0;
    QTest::newRow("no integer digits .5") << ".5" << QChar('.') << 0.5;
    QTest::newRow("no decimals 5.") << "5." << QChar('.') << 5.0;
    QTest::newRow("00") << "00" << QChar('.') << 0.0;
    // Underflow is accepted as zero, whereas overflow such as 1e400 is an error in the failure
    // table.
    QTest::newRow("underflow 1e-400 is 0") << "1e-400" << QChar('.') << 0.0;
    QTest::newRow("comma separator 1,5") << "1,5" << QChar(',') << 1.5;
}

void TestNumberFormat::parse()
{
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(double, expected);
    // QCOMPARE allows doubles a tiny relative difference, but against an expected 0 nothing except
    // zero passes, so the underflow row is strict.
    QCOMPARE(parseNumber(text.toStdString(), separator.toLatin1()), expected);
}

void TestNumberFormat::parseFailures_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("quoted"); // empty: the text as it stands
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("blanks only") << "   "
                                 << "";
    QTest::newRow("letters") << "abc"
                             << "";
    // The same text parses as 1.5 when the comma is the separator. Here parseNumber is called
    // without one, and the comma must not be taken for a grouping mark.
    QTest::newRow("comma under point locale") << "1,5"
                                              << "";
    QTest::newRow("two separators") << "1.2.3"
                                    << "";
    QTest::newRow("inner blank") << "1 2"
                                 << "";
    QTest::newRow("trailing garbage") << "12K"
                                      << "";
    QTest::newRow("exponent without digits") << "1e"
                                             << "";
    QTest::newRow("exponent only") << "e5"
                                   << "";
    QTest::newRow("double sign") << "--1"
                                 << "";
    // Only spaces may surround a number. The expected quote holds a backslash and a t, because the
    // message escapes the control character.
    QTest::newRow("tab is not a blank") << "\t1"
                                        << "\\t1";
    QTest::newRow("inf") << "inf"
                         << "";
    QTest::newRow("nan") << "nan"
                         << "";
    QTest::newRow("hexadecimal") << "0x10"
                                 << "";
    QTest::newRow("overflow 1e400") << "1e400"
                                    << "";
    QTest::newRow("full-width digits") << QString::fromUtf8("\xef\xbc\x91") << "";
    // A message quotes the start of a long text.
    QTest::newRow("99 digits and a letter") << QString(99, QLatin1Char('7')) + QLatin1Char('x')
                                            << QString(40, QLatin1Char('7')) + QChar(0x2026);
}

void TestNumberFormat::parseFailures()
{
    QFETCH(QString, text);
    try {
        parseNumber(text.toStdString());
        // Reached only when the text was accepted. QFAIL records the failure and leaves the
        // function.
        QFAIL("no conversion error");
    } catch (const ConversionError &error) {
        const QString message = QString::fromUtf8(error.what());
        // A control byte is shown escaped.
        QFETCH(QString, quoted);
        // An empty `quoted` stands for the text unchanged, which also serves the row whose text is
        // itself empty: the message must then contain two adjacent quotes.
        const QString shown = quoted.isEmpty() ? text : quoted;
        QVERIFY2(message.contains(QLatin1Char('\'') + shown + QLatin1Char('\'')),
                 qPrintable(message));
        QVERIFY(message.contains(QLatin1String("is not a valid floating point value")));
    }
}

QTEST_APPLESS_MAIN(TestNumberFormat)
// The window and the batch tool take the separator from the same place: the environment's
// numeric locale, with '.' where it has none of one ASCII character.
void TestNumberFormat::separatorFollowsTheEnvironment_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<char>("separator");

    QTest::newRow("C") << QByteArray("C") << '.';
    QTest::newRow("German") << QByteArray("de_DE.UTF-8") << ',';
    QTest::newRow("a locale the system lacks") << QByteArray("xx_NOWHERE.UTF-8") << '.';
}

void TestNumberFormat::separatorFollowsTheEnvironment()
{
    QFETCH(QByteArray, locale);
    QFETCH(char, separator);

    // A null QByteArray means the variable was not set, which differs from set but empty. The
    // restoring step below relies on that difference.
    const QByteArray saved = qgetenv("LC_ALL");
    qputenv("LC_ALL", locale);
    // The separator is read into a local and LC_ALL restored before the comparison, because a
    // failing QCOMPARE returns at once and would leave the changed locale to later tests.
    const char found = systemDecimalSeparator();
    if (saved.isNull())
        qunsetenv("LC_ALL");
    else
        qputenv("LC_ALL", saved);
    QCOMPARE(found, separator);
}

#include "tst_number_format.moc"
