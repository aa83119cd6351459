// SPDX-License-Identifier: GPL-3.0-or-later
// CSV as RFC 4180 writes it: a field is quoted only when it holds a comma, a double quote,
// CR or LF, its quotes doubled; fields are joined by commas and every record ends in CR LF.

#include "core/csv.h"

#include <QTest>

#include <array>
#include <string_view>
#include <vector>

using namespace quorvane;

// Checks the CSV writer at two levels: the quoting of one field by appendCsvField, and the commas
// and line end that appendCsvRecord puts around several. Both add to a string the caller owns, and
// each test also writes to one that already holds text, so a function that cleared it would fail.
// Results are compared as bytes, so every quote, CR and LF counts.
class TestCsv : public QObject
{
    Q_OBJECT

private slots:
    void field_data();
    void field();
    void record_data();
    void record();
};

void TestCsv::field_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("number stays bare")
        << QByteArray("9.960367183E+15") << QByteArray("9.960367183E+15");
    QTest::newRow("empty stays bare") << QByteArray("") << QByteArray("");
    QTest::newRow("blanks stay bare and kept") << QByteArray(" 300 ") << QByteArray(" 300 ");
    QTest::newRow("title with brackets and caret")
        << QByteArray("Density of free electrons[cm^-3]")
        << QByteArray("Density of free electrons[cm^-3]");
    // A number written with a decimal comma must be quoted, or a reader would split it into two
    // fields.
    QTest::newRow("decimal comma quoted")
        << QByteArray("1,124519231") << QByteArray("\"1,124519231\"");
    QTest::newRow("quote doubled and quoted")
        << QByteArray("say \"Si\"") << QByteArray("\"say \"\"Si\"\"\"");
    // One quote becomes four: an outer pair around the doubled one.
    QTest::newRow("lone quote") << QByteArray("\"") << QByteArray("\"\"\"\"");
    QTest::newRow("line feed quoted") << QByteArray("a\nb") << QByteArray("\"a\nb\"");
    QTest::newRow("carriage return quoted") << QByteArray("a\rb") << QByteArray("\"a\rb\"");
    QTest::newRow("CR LF quoted") << QByteArray("a\r\nb") << QByteArray("\"a\r\nb\"");
    // The bytes of a multi-byte UTF-8 character are all 0x80 or above, so none can be taken for a
    // comma, quote, CR or LF.
    QTest::newRow("UTF-8 kept byte for byte") << QByteArray("⊿Ed[meV]") << QByteArray("⊿Ed[meV]");
    QTest::newRow("semicolon and tab stay bare") << QByteArray("a;b\tc") << QByteArray("a;b\tc");
}

void TestCsv::field()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    std::string bytes = "before,";
    // The view gets its length explicitly, so the field does not depend on a terminating zero.
    appendCsvField(std::string_view(text.constData(), std::size_t(text.size())), bytes);
    QCOMPARE(QByteArray::fromStdString(bytes), "before," + expected);
}

void TestCsv::record_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("five numbers") << QStringList {"300", "9.960367183E+15", "3.770003956E+3",
                                                  "0.918722496", "1.124519231"}
                                  << QByteArray("300,9.960367183E+15,3.770003956E+3,0.918722496,"
                                                "1.124519231\r\n");
    QTest::newRow("decimal commas")
        << QStringList {"300", "9,96E+15", "0,9"} << QByteArray("300,\"9,96E+15\",\"0,9\"\r\n");
    // Three empty fields give two commas; the commas alone tell a reader how many fields there
    // were.
    QTest::newRow("empty fields keep their commas")
        << QStringList {"", "", ""} << QByteArray(",,\r\n");
    QTest::newRow("one field") << QStringList {"T"} << QByteArray("T\r\n");
}

void TestCsv::record()
{
    QFETCH(QStringList, fields);
    QFETCH(QByteArray, expected);
    std::vector<std::string> texts;
    for (const QString &field : fields)
        texts.push_back(field.toStdString());
    std::string bytes;
    appendCsvRecord(texts, bytes);
    QCOMPARE(QByteArray::fromStdString(bytes), expected);
    // Appended, not replaced: a second record follows the first.
    appendCsvRecord(std::array<std::string_view, 2> {"a", "b"}, bytes);
    QCOMPARE(QByteArray::fromStdString(bytes), expected + "a,b\r\n");
}

QTEST_APPLESS_MAIN(TestCsv)

#include "tst_csv.moc"
