// SPDX-License-Identifier: GPL-3.0-or-later
// The measurement file: what good files give, column by column, and the message with its line
// for each way a file is refused. The files are a few lines each, so each row of the tables
// holds its whole file.

#include "core/measurement.h"
#include "special_files.h"
#include "test_helpers.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace quorvane;
using namespace quorvane::test;

using Column = std::vector<double>;
// Makes a vector of doubles usable as a cell of the test tables, so that a row can state a whole
// column of the measurement as its expected value.
Q_DECLARE_METATYPE(Column)

class TestMeasurement : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs each test below once per row of the table filled by the slot of the same name
    // ending in _data.
    void goodFiles_data();
    void goodFiles();
    void badFiles_data();
    void badFiles();
    void refusedEncodings_data();
    void refusedEncodings();
    void exportedFiles_data();
    void exportedFiles();
    void errorText_data();
    void errorText();
    void summary_data();
    void summary();
    void readsFiles_data();
    void readsFiles();
    void columnChoices_data();
    void columnChoices();
    void choiceTexts_data();
    void choiceTexts();
};

void TestMeasurement::goodFiles_data()
{
    // An empty Column in a row means that the measurement must hold no values of that kind, for
    // instance no holes when the file has an n column alone.
    QTest::addColumn<QString>("text");
    QTest::addColumn<Column>("temperatures");
    QTest::addColumn<Column>("electrons");
    QTest::addColumn<Column>("holes");
    QTest::addColumn<Column>("electronSigmas");
    QTest::addColumn<Column>("holeSigmas");

    // Many rows share these two points, so that they differ in how the file is written and not in
    // what it says.
    const Column twoT = {100, 200};
    const Column twoN = {1e15, 2.5e16};
    QTest::newRow("commas, units") << "T[K],n[cm^-3]\n100,1e15\n200,2.5E+16\n"
                                   << twoT << twoN << Column {} << Column {} << Column {};
    QTest::newRow("commas with blanks") << "T [K] , n [cm^-3]\n 100 , 1e15\n200,\t2.5e16\n"
                                        << twoT << twoN << Column {} << Column {} << Column {};
    QTest::newRow("tabs") << "T\tn\n100\t1e15\n200\t2.5e16" << twoT << twoN << Column {}
                          << Column {} << Column {};
    // In a file separated by blanks, a run of blanks and tabs counts as one separator, and blanks
    // at either end of a line do not make empty fields. The density written out in full must equal
    // 2.5e16.
    QTest::newRow("blanks and tabs")
        << "  T[K]   n[cm^-3]  \n100 \t 1e15\n  200  25000000000000000\n"
        << twoT << twoN << Column {} << Column {} << Column {};
    // Blank lines and comments, indented ones too, are skipped before the header as well as
    // between the rows. The first line left over is the header.
    QTest::newRow("CR LF, comments, blank lines")
        << "# Sample 7, Hall bar\r\n\r\n# T in K\r\nT,n\r\n100,1e15\r\n  # a skipped point\r\n\r\n"
           "200,2.5e16\r\n# end\r\n"
        << twoT << twoN << Column {} << Column {} << Column {};
    QTest::newRow("byte order mark") << "\xEF\xBB\xBFT[K],n[cm^-3]\n100,1e15\n200,2.5e16\n"
                                     << twoT << twoN << Column {} << Column {} << Column {};
    // Columns are found by their names and not by their places: here T comes last and sigma_n
    // stands before the n it belongs to.
    QTest::newRow("columns in any order, sigma_n")
        << "sigma_n[cm^-3],n[cm^-3],T[K]\n1e14,1e15,100\n2e15,2.5e16,200\n"
        << twoT << twoN << Column {} << Column {1e14, 2e15} << Column {};
    QTest::newRow("p alone with sigma_p")
        << "T p sigma_p\n300 4.2e15 2e14\n"
        << Column {300} << Column {} << Column {4.2e15} << Column {} << Column {2e14};
    QTest::newRow("n and p, both sigmas")
        << "T,n,p,sigma_n,sigma_p\n300.5,1e16,2e4,1e15,3e3\n"
        << Column {300.5} << Column {1e16} << Column {2e4} << Column {1e15} << Column {3e3};
    // 4e9 / 4e15 is exactly 1e-6, the smallest share that is accepted. The rows of badFiles_data()
    // hold sigmas that fall below it.
    QTest::newRow("sigma_p a millionth of p")
        << "T p sigma_p\n300 4e15 4e9\n"
        << Column {300} << Column {} << Column {4e15} << Column {} << Column {4e9};
    // The rows keep the order of the file. Sorting them by temperature while reading would break
    // this row.
    QTest::newRow("rows in any temperature order")
        << "T,n\n200,2.5e16\n100,1e15\n"
        << Column {200, 100} << Column {2.5e16, 1e15} << Column {} << Column {} << Column {};
    QTest::newRow("no line end at the end")
        << "T,n\n100,1e15" << Column {100} << Column {1e15} << Column {} << Column {} << Column {};
    QTest::newRow("CR line ends") << "T,n\r100,1e15\r200,2.5e16\r" << twoT << twoN << Column {}
                                  << Column {} << Column {};
    // With CR as the line end, two in a row make a blank line, and the indented comment must end
    // at its own CR instead of swallowing the last point.
    QTest::newRow("CR line ends, comments, blank lines")
        << "# Sample 7\r\rT,n\r100,1e15\r  # skipped\r200,2.5e16" << twoT << twoN << Column {}
        << Column {} << Column {};
    QTest::newRow("semicolons") << "T[K];n[cm^-3]\n100;1e15\n200;2.5e16\n"
                                << twoT << twoN << Column {} << Column {} << Column {};
    // The tab in the header makes tabs the separator, so the blank in "T [K]" belongs to the
    // field. Splitting at blanks as well would turn the units into columns of their own.
    QTest::newRow("tabs, units apart from their names")
        << "T [K]\tn [cm^-3]\n100\t1e15\n200\t2.5e16\n"
        << twoT << twoN << Column {} << Column {} << Column {};
    // Where a comma does not separate fields it can be a decimal sign: "1,5e15" is 1.5e15 here,
    // while in a file with commas between its fields it would be two fields.
    QTest::newRow("decimal comma, tabs")
        << "T\tn\n100\t1,5e15\n"
        << Column {100} << Column {1.5e15} << Column {} << Column {} << Column {};
    // The long names are matched in any case. The short ones are not: badFiles_data() has N
    // refused as an unknown column.
    QTest::newRow("decimal comma, semicolons, long names in any case")
        << "TEMPERATURE [K]; electron DENSITY [cm-3]\n100,5;1,5E15\n"
        << Column {100.5} << Column {1.5e15} << Column {} << Column {} << Column {};
    // A doubled quote inside a quoted field stands for one quote, and a comma there does not split
    // the field. The third column has a name the reader passes over, so its "5,000" is never
    // needed as a number.
    QTest::newRow("quoted fields with a quote and a separator inside")
        << "\"T\",\"n\",\"Field [G, \"\"B\"\"]\"\n\"100\",1e15,\"5,000\"\n"
        << Column {100} << Column {1e15} << Column {} << Column {} << Column {};
    // A cubic metre holds 1e6 cm³, so 1e21 per m³ becomes 1e15 per cm³. The sigma is converted by
    // the unit in its own header field, from 1e20 to 1e14.
    QTest::newRow("m^-3 converted, sigma too")
        << "T,n (m^-3),sigma_n [1/m³]\n100,1e21,1e20\n"
        << Column {100} << Column {1e15} << Column {} << Column {1e14} << Column {};
    // A carrier density column tells the carriers by sign: negative values are electrons and are
    // stored without the sign. The next row has a positive value, which gives holes.
    QTest::newRow("carrier density by its sign")
        << "Temp,Carrier density [/cm3]\n100,-1e15\n200,-2.5e16\n"
        << twoT << twoN << Column {} << Column {} << Column {};
    QTest::newRow("carrier density, positive, holes")
        << "T,Carrier Concentration\n300,4.2e15\n"
        << Column {300} << Column {} << Column {4.2e15} << Column {} << Column {};
    // These two names are known and raise no "unknown column" error. The test compares T and the
    // carriers, so it does not say what becomes of the other values.
    QTest::newRow("resistivity and mobility read past")
        << "T\tResistivity [ohm cm]\tHall Mobility\tp\n300\t1.5\t400\t4.2e15\n"
        << Column {300} << Column {} << Column {4.2e15} << Column {} << Column {};
}

void TestMeasurement::goodFiles()
{
    QFETCH(QString, text);
    // Parsing works on text in memory. The second argument is no path to open but the name that
    // error messages give the file.
    const auto parsed = parseMeasurement(text.toStdString(), "m.csv");
    // QFAIL leaves the test with the parser's own message, so std::get below meets a Measurement.
    if (const auto *error = std::get_if<MeasurementError>(&parsed))
        QFAIL(measurementErrorText(*error).c_str());
    const Measurement &measurement = std::get<Measurement>(parsed);
    // QTEST compares a value with the cell of the current row under the given column name.
    QTEST(measurement.temperatures, "temperatures");
    QTEST(measurement.electrons, "electrons");
    QTEST(measurement.holes, "holes");
    QTEST(measurement.electronSigmas, "electronSigmas");
    QTEST(measurement.holeSigmas, "holeSigmas");
}

void TestMeasurement::badFiles_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line"); // 0: the file as a whole
    QTest::addColumn<QString>("message");

    // No single line is at fault when the header is missing, so the line is 0. A file of comments
    // alone gets the same message.
    QTest::newRow("empty") << "" << 0
                           << "no header line (it names the columns, e.g. T[K],n[cm^-3])";
    QTest::newRow("comments only")
        << "# T,n\n\n# 100,1e15\n"
        << 0 << "no header line (it names the columns, e.g. T[K],n[cm^-3])";
    QTest::newRow("header only") << "T,n\n# nothing measured yet\n"
                                 << 0 << "no rows below the header";
    QTest::newRow("no T column") << "# T is missing\nn[cm^-3],p[cm^-3]\n1e15,1e3\n"
                                 << 2 << "the header has no T column";
    QTest::newRow("no n or p column") << "T[K]\n100\n"
                                      << 1 << "the header has neither an n nor a p column";
    // A sigma is the uncertainty of a density, so it is refused without its own density column
    // even when the other carrier is there.
    QTest::newRow("sigma_n without n") << "T,p,sigma_n\n100,1e15,1e14\n"
                                       << 1 << "sigma_n is given without an n column";
    QTest::newRow("sigma_p without p") << "T,n,sigma_p\n100,1e15,1e14\n"
                                       << 1 << "sigma_p is given without a p column";
    QTest::newRow("unknown column N") << "T,N\n100,1e15\n"
                                      << 1
                                      << "unknown column \"N\" (the columns are T, n, p, "
                                         "sigma_n and sigma_p)";
    QTest::newRow("unknown column sigma_N")
        << "T,n,sigma_N\n100,1e15,1e14\n"
        << 1 << "unknown column \"sigma_N\" (the columns are T, n, p, sigma_n and sigma_p)";
    QTest::newRow("unnamed column") << "T,,n\n100,1,1e15\n"
                                    << 1 << "a column of the header has no name";
    // The unit is taken off before names are compared, so "n" and "n[cm^-3]" are the same column.
    QTest::newRow("column twice") << "T,n,n[cm^-3]\n100,1e15,1e15\n"
                                  << 1 << "the column \"n\" comes twice";
    QTest::newRow("row with too few fields") << "T,n\n100,1e15\n\n200\n"
                                             << 4 << "1 field where the header has 2";
    QTest::newRow("row with too many fields") << "T n\n100 1e15 7\n"
                                              << 2 << "3 fields where the header has 2";
    QTest::newRow("empty field") << "T,n,p\n100,,1e3\n" << 2 << "the n field is empty";
    QTest::newRow("not a number") << "T,n\n100,lots\n"
                                  << 2 << "\"lots\" in the n column is not a finite number";
    // The header decides the separator for the whole file: between blanks a comma is no decimal.
    QTest::newRow("decimal comma, blanks")
        << "T n\n100,5 1e15\n"
        << 2 << "\"100,5\" in the T column is not a finite number";
    // The comma in the header holds for the rows as well: "100 1e15" is then a single field with a
    // blank in it.
    QTest::newRow("blanks in a comma file") << "T,n\n100 1e15\n"
                                            << 2 << "1 field where the header has 2";
    QTest::newRow("inf") << "T,n\n100,inf\n"
                         << 2 << "\"inf\" in the n column is not a finite number";
    QTest::newRow("nan") << "T,n\n100,nan\n"
                         << 2 << "\"nan\" in the n column is not a finite number";
    // 1e999 is beyond the largest double, about 1.8e308. It gets the same message as inf and nan,
    // so no infinite value reaches the measurement.
    QTest::newRow("overflow") << "T,n\n100,1e999\n"
                              << 2 << "\"1e999\" in the n column is not a finite number";
    QTest::newRow("density 0") << "T,n\n100,1e15\n200,0\n" << 3 << "n must be above 0 cm^-3, not 0";
    QTest::newRow("density negative") << "T,p\n100,-3e14\n"
                                      << 2 << "p must be above 0 cm^-3, not -3e14";
    // 1e-400 is below the smallest double and reads as 0, so the check for values above 0 catches
    // it. The message quotes the text of the file and not the 0 it became.
    QTest::newRow("density underflows to 0") << "T,n\n100,1e-400\n"
                                             << 2 << "n must be above 0 cm^-3, not 1e-400";
    QTest::newRow("temperature 0") << "T,n\n0,1e15\n" << 2 << "T must be above 0 K, not 0";
    QTest::newRow("temperature negative") << "T,n\n-20,1e15\n"
                                          << 2 << "T must be above 0 K, not -20";
    QTest::newRow("sigma 0") << "T,n,sigma_n\n100,1e15,0\n"
                             << 2 << "sigma_n must be above 0 cm^-3, not 0";
    QTest::newRow("sigma_n 1e-300")
        << "T,n,sigma_n\n25,2.6e9,1.3e8\n25.62,4.2061e+09,1e-300\n"
        << 3
        << "sigma_n = 1e-300 cm^-3 is below a millionth of n = 4.2061e+09 cm^-3: no measurement "
           "is that exact";
    // The limit for p = 1e15 is 1e9, and 9.99e8 is just under it. The sigma stands left of its
    // density, so the two can be compared only once the whole row is read.
    QTest::newRow("sigma_p before its p, just below a millionth")
        << "sigma_p T p\n9.99e8 300 1e15\n"
        << 2
        << "sigma_p = 9.99e8 cm^-3 is below a millionth of p = 1e15 cm^-3: no measurement is "
           "that exact";
    // The limit is taken from the sigma's own density: a millionth of p = 2e4 is 0.02, and 1e-3 is
    // below that, while sigma_n is a tenth of n and passes.
    QTest::newRow("sigma_p of two, n's sigma good")
        << "T,n,p,sigma_n,sigma_p\n300,1e16,2e4,1e15,1e-3\n"
        << 2
        << "sigma_p = 1e-3 cm^-3 is below a millionth of p = 2e4 cm^-3: no measurement is that "
           "exact";
    // Temperatures are compared as numbers, so "100.0" repeats "100". The message quotes the later
    // text and gives the line of the first one.
    QTest::newRow("temperature twice") << "T,n\n100,1e15\n# again\n150,2e15\n100.0,1.1e15\n"
                                       << 5 << "T = 100.0 K comes twice (first on line 2)";
    // The last row repeats a temperature and has a negative density as well. The repeated
    // temperature is the one reported.
    QTest::newRow("first fault wins") << "T,n\n100,1e15\n100,-1\n"
                                      << 3 << "T = 100 K comes twice (first on line 2)";
    QTest::newRow("CR line ends, the third line bad")
        << "T,n\r100,1e15\r\r200,-1\r" << 4 << "n must be above 0 cm^-3, not -1";
    // A temperature in another unit is refused and not converted. Without the check, 25 would pass
    // as a valid 25 K.
    QTest::newRow("temperature in degrees Celsius")
        << "T [°C],n\n25,1e15\n"
        << 1 << "the unit \"°C\" of the T column is not K; give the temperatures in K";
    QTest::newRow("density per litre")
        << "T,n [1/l]\n25,1e15\n"
        << 1
        << "the unit \"1/l\" of the n column is not a density (cm^-3, cm-3, 1/cm³, /cm3, m^-3 "
           "or 1/m³)";
    // 1e-320 is still above 0 as a double, but dividing it by 1e6 for the unit gives 0. The check
    // therefore has to come after the conversion, while the message keeps the text as written.
    QTest::newRow("m^-3 underflowing to 0") << "T,n [m^-3]\n25,1e-320\n"
                                            << 2 << "n must be above 0 cm^-3, not 1e-320";
    // A quoted field may not run on into the next line, so the error can name the line where the
    // quote opens.
    QTest::newRow("quote not closed") << "T,n\n\"100,1e15\n"
                                      << 2 << "a quoted field has no closing quote on its line";
    QTest::newRow("text after a quote") << "T,n\n\"100\"K,1e15\n"
                                        << 2 << "text after the closing quote of \"100\"";
    QTest::newRow("type neither n nor p") << "T,Carrier density,Type\n100,1e15,x\n"
                                          << 2 << "the type \"x\" is neither n nor p";
    QTest::newRow("carrier type changes")
        << "T,Carrier density\n100,1e15\n200,-1e15\n"
        << 3
        << "electrons (type n) where line 2 has holes: a measurement holds one kind of carrier "
           "from a carrier density column";
    QTest::newRow("carrier density beside n") << "T,n,Carrier density\n100,1e15,1e15\n"
                                              << 1
                                              << "a carrier density column stands beside an n or "
                                                 "p column";
    // With semicolons between the fields, "0,0" is the number 0. It has no sign to tell electrons
    // from holes, so it gets a message of its own.
    QTest::newRow("carrier density 0") << "T;Carrier density\n100;0,0\n"
                                       << 2 << "the carrier density must not be 0";
    // A message quotes the start of a field, control bytes escaped.
    const QString ones(10 << 20, QLatin1Char('1'));
    // Ten million digits overflow a double. The message quotes the first 40 characters and an
    // ellipsis, so a damaged file cannot produce a message as long as itself.
    QTest::newRow("10 MB temperature")
        << "T,n\n" + ones + ",1e15\n"
        << 2
        << "\"" + QString(40, QLatin1Char('1')) + "\u2026\" in the T column is not a finite number";
    // However long, the text is a valid 0, so the check for values above 0 refuses it and not the
    // number parser.
    QTest::newRow("10 MB of zeros")
        << "T,n\n100," + QString(10 << 20, QLatin1Char('0')) + "\n"
        << 2 << "n must be above 0 cm^-3, not " + QString(40, QLatin1Char('0')) + "\u2026";
    // The value is still exactly 100, so the second row is a repeated temperature. The 40
    // characters quoted are "100." and 36 zeros.
    const QString longHundred = "100." + QString(10 << 20, QLatin1Char('0'));
    QTest::newRow("10 MB temperature twice")
        << "T,n\n" + longHundred + ",1e15\n" + longHundred + ",1e15\n"
        << 3
        << "T = 100." + QString(36, QLatin1Char('0')) + "\u2026 K comes twice (first on line 2)";
    QTest::newRow("10 MB column name") << "T," + ones + "\n100,1\n"
                                       << 1
                                       << "unknown column \"" + QString(40, QLatin1Char('1'))
            + "\u2026\" (the columns are T, n, p, sigma_n and sigma_p)";
    // The control byte is shown as the four characters \x01, so that it cannot act on the terminal
    // or window that prints the message.
    QTest::newRow("control byte in a field")
        << "T,n\n100,1e15\x01\n"
        << 2 << "\"1e15\\x01\" in the n column is not a finite number";
}

// Bytes that are no text: a NUL outside UTF-16 with its byte order mark, UTF-16 cut short.
void TestMeasurement::refusedEncodings_data()
{
    // Bytes and not a QString: the files hold NULs and UTF-16, which have to reach the parser
    // unchanged.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const QString nul = QStringLiteral(
        "m.csv: holds NUL bytes: it is binary, or UTF-16 without a byte order mark; save it as "
        "UTF-8");
    // Ten characters of two bytes each. The length is given because the NULs would otherwise end
    // the data after the first byte. The digits are written as \x31 and \x30, since a plain digit
    // right after \0 would be read as part of an octal escape.
    const QByteArray utf16 = QByteArray("T\0,\0n\0\n\0\x31\0\x30\0\x30\0,\0\x31\0\n\0", 20);
    QTest::newRow("UTF-16 LE without byte order mark") << utf16 << nul;
    // The literal is split after \0 for the same reason: joined, \0 and 6 would be the one byte
    // \06. The NUL is byte 21 of 23, so looking at the start of the file is not enough to find it.
    QTest::newRow("a NUL in the last row") << QByteArray("T,n\n100,1e15\n200,1e1\0"
                                                         "6\n",
                                                         23)
                                           << nul;
    // The byte order mark settles the encoding, so the NULs are no fault here. Of the 20 bytes
    // after it 19 are kept, which leaves half of the last character.
    QTest::newRow("UTF-16 LE cut in a character") << QByteArray("\xff\xfe")
            + utf16.left(19) << "m.csv: is UTF-16 cut in the middle of a character";
    // D800 opens a pair of code units that a second surrogate must complete, but a plain T
    // follows.
    QTest::newRow("UTF-16 BE lone surrogate")
        << QByteArray("\xfe\xff\xd8\x00\0T", 6)
        << "m.csv: is UTF-16 with a broken character (a lone surrogate)";
}

void TestMeasurement::refusedEncodings()
{
    QFETCH(QByteArray, bytes);
    // The view gets its length from the array. Built from the pointer alone, it would stop at the
    // first NUL and hide what is being tested.
    const auto parsed
        = parseMeasurement(std::string_view(bytes.constData(), bytes.size()), "m.csv");
    const auto *error = std::get_if<MeasurementError>(&parsed);
    QVERIFY2(error, "the file was taken");
    QTEST(QString::fromStdString(measurementErrorText(*error)), "message");
}

// Files as Hall systems and spreadsheets write them, in their own encodings and line ends.
void TestMeasurement::exportedFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("error"); // after the file's name; empty: read
    QTest::addColumn<Column>("temperatures");
    QTest::addColumn<Column>("electrons");
    QTest::addColumn<Column>("holes");
    QTest::addColumn<Column>("resistivities");
    QTest::addColumn<Column>("mobilities");
    QTest::addColumn<int>("rowsWithErrors");
    QTest::addColumn<QString>("sampleName");
    QTest::addColumn<double>("hallFactor"); // 0: none
    QTest::addColumn<double>("thickness"); // cm; 0: none

    // The row that holds ERROR is left out of all columns and counted, so the reader can report it
    // without losing the other rows.
    QTest::newRow("Hall export, Type column, Latin-1, ERROR row")
        << "hall_typed_latin1.txt"
        << "" << Column {100, 200} << Column {1e15, 2.5e16} << Column {} << Column {2.1, 1.3}
        << Column {2976, 192} << 1 << "sample 7" << 1.15 << 3e-4;
    QTest::newRow("Hall export, signed densities, UTF-8, decimal commas")
        << "hall_signed_utf8.txt"
        << "" << Column {300, 350} << Column {1e16, 1.25e16} << Column {} << Column {0.5, 0.4}
        << Column {1250, 1250} << 0 << "wafer B" << 1.0 << 3e-4;
    // Both points are at 300 K. In a Hall export a repeated temperature is accepted, unlike in the
    // plain column files of badFiles_data().
    QTest::newRow("Hall export, field sweep")
        << "hall_field_sweep.txt"
        << "" << Column {300, 300} << Column {} << Column {2.5e16, 2.5e16} << Column {1.3, 1.3}
        << Column {192, 192} << 0 << "sample 7" << 1.0 << 3e-4;
    // The expected text begins with the colon that follows the file's name. A fault with a line
    // reads ":3: ..." and one of the whole file ": ...".
    QTest::newRow("Hall export, IV curve only")
        << "hall_iv_only.txt"
        << ": no Hall table: none of its steps has a table with a Carrier Density column (IV "
           "curves and zero-field tables are not Hall data)"
        << Column {} << Column {} << Column {} << Column {} << Column {} << 0 << "" << 0.0 << 0.0;
    // With every row left out the file is refused, so a caller does not get a measurement without
    // points. The count of such rows is then in the message.
    QTest::newRow("Hall export, every row ERROR")
        << "hall_only_errors.txt"
        << ": no usable rows: every row of its Hall tables holds ERROR (1)" << Column {}
        << Column {} << Column {} << Column {} << Column {} << 0 << "" << 0.0 << 0.0;
    QTest::newRow("UTF-16 LE, semicolons, decimal commas, m^-3")
        << "utf16_semicolons.csv"
        << "" << Column {100, 200} << Column {1.5e15, 2.5e15} << Column {} << Column {} << Column {}
        << 0 << "" << 0.0 << 0.0;
    QTest::newRow("UTF-16 BE, tabs, quoted name")
        << "utf16be_tabs.txt"
        << "" << Column {100} << Column {} << Column {1.5e15} << Column {} << Column {} << 0 << ""
        << 0.0 << 0.0;
    QTest::newRow("quoted fields, 1/m³") << "quoted_per_m3.csv"
                                         << "" << Column {100} << Column {} << Column {2e15}
                                         << Column {} << Column {} << 0 << "" << 0.0 << 0.0;
    QTest::newRow("carrier concentration with a Type column")
        << "typed_carriers.csv"
        << ":3: electrons (type n) where line 2 has holes: a measurement holds one kind of "
           "carrier from a carrier density column"
        << Column {} << Column {} << Column {} << Column {} << Column {} << 0 << "" << 0.0 << 0.0;
    // The degree sign is a single Latin-1 byte in the file and must come out in the message as the
    // same character, properly encoded.
    QTest::newRow("Latin-1 degrees Celsius")
        << "celsius_latin1.csv"
        << ":1: the unit \"°C\" of the T column is not K; give the temperatures in K" << Column {}
        << Column {} << Column {} << Column {} << Column {} << 0 << "" << 0.0 << 0.0;
}

void TestMeasurement::exportedFiles()
{
    QFETCH(QString, file);
    QFETCH(QString, error);
    const QString path = fixturePath(file);
    // The second argument is the name used in messages. With the bare file name the expected texts
    // do not depend on where the fixtures lie.
    const auto read = readMeasurementFile(path.toStdString(), file.toStdString());
    if (const auto *failure = std::get_if<MeasurementError>(&read)) {
        QCOMPARE(QString::fromStdString(measurementErrorText(*failure)), file + error);
        return;
    }
    // Reached when the file was read, so a row that expects an error fails here instead of
    // comparing empty columns.
    QVERIFY2(error.isEmpty(), "the file was read");
    const Measurement &measurement = std::get<Measurement>(read);
    QTEST(measurement.temperatures, "temperatures");
    QTEST(measurement.electrons, "electrons");
    QTEST(measurement.holes, "holes");
    QTEST(measurement.resistivities, "resistivities");
    QTEST(measurement.mobilities, "mobilities");
    QTEST(int(measurement.rowsWithErrors), "rowsWithErrors");
    QTEST(QString::fromStdString(measurement.sampleName), "sampleName");
    // A file that states no factor leaves the optional empty, which the table writes as 0.
    QTEST(measurement.hallFactor.value_or(0), "hallFactor");
    QFETCH(double, thickness);
    // qFuzzyCompare() judges a difference relative to the values, which does not work when one of
    // them is 0. Adding 1 to both makes an absent thickness, 0, comparable.
    QVERIFY(qFuzzyCompare(measurement.thickness.value_or(0) + 1, thickness + 1));
}

void TestMeasurement::badFiles()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(QString, message);
    const auto parsed = parseMeasurement(text.toStdString(), "m.csv");
    const auto *error = std::get_if<MeasurementError>(&parsed);
    QVERIFY2(error, "the file was taken");
    // Name, line and message are compared one by one. errorText() covers how they are joined.
    QCOMPARE(error->fileName, std::string("m.csv"));
    // The cast gives both sides one type, since the table holds the line as an int.
    QCOMPARE(int(error->line), line);
    QCOMPARE(QString::fromStdString(error->message), message);
}

void TestMeasurement::errorText_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    QTest::newRow("with a line") << 7 << "data/si.csv:7: the n field is empty";
    QTest::newRow("without a line") << 0 << "data/si.csv: the n field is empty";
}

void TestMeasurement::errorText()
{
    QFETCH(int, line);
    const MeasurementError error {"data/si.csv", std::size_t(line), "the n field is empty"};
    QTEST(QString::fromStdString(measurementErrorText(error)), "text");
}

void TestMeasurement::summary_data()
{
    QTest::addColumn<QString>("sampleName");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("rowsWithErrors");
    QTest::addColumn<QString>("unnamed");
    QTest::addColumn<QString>("text");
    // Both names are given here, and the sample's wins over the file's.
    QTest::newRow("sample, 64 rows, 2 ERROR")
        << "sample 7" << 64 << 2 << "hms.txt"
        << "Measured: sample 7, 64 temperatures (2 rows with ERROR left out)";
    // One temperature and one row, so both nouns have to be singular.
    QTest::newRow("sample, 1 row, 1 ERROR")
        << "sample 7" << 1 << 1 << ""
        << "Measured: sample 7, 1 temperature (1 row with ERROR left out)";
    QTest::newRow("no sample, file name") << "" << 40 << 0 << "si_hall.csv"
                                          << "Measured: si_hall.csv, 40 temperatures";
    // With neither name the comma goes too, and the text does not start with an empty name.
    QTest::newRow("no sample, no file name") << "" << 40 << 0 << ""
                                             << "Measured: 40 temperatures";
}

void TestMeasurement::summary()
{
    QFETCH(QString, sampleName);
    QFETCH(int, rows);
    QFETCH(int, rowsWithErrors);
    QFETCH(QString, unnamed);
    Measurement measurement;
    // The summary counts entries and not distinct temperatures, so repeating one value is enough
    // to make the rows.
    measurement.temperatures.assign(std::size_t(rows), 300.0);
    measurement.sampleName = sampleName.toStdString();
    measurement.rowsWithErrors = std::size_t(rowsWithErrors);
    QTEST(QString::fromStdString(measurementSummary(measurement, unnamed.toStdString())), "text");
}

// What is read at a path: files are made in a temporary folder as the row says.
enum class Made { Nothing, Pipe, SparseFile };
// Lets the enum stand in a table column. The values say what readsFiles() has to create first;
// Nothing leaves the path as it is.
Q_DECLARE_METATYPE(Made)

void TestMeasurement::readsFiles_data()
{
    QTest::addColumn<QString>("path"); // with Made, in the temporary folder
    QTest::addColumn<Made>("made");
    QTest::addColumn<qint64>("size"); // of the sparse file
    QTest::addColumn<QString>("error"); // empty: read
    QTest::addColumn<int>("rows");

    QTest::newRow("the example") << examplePath("si_hall.csv") << Made::Nothing << 0LL << "" << 40;
    const QString missing = fixturePath("no such measurement.csv");
    // The reason after "cannot be read" is the system's own text for a missing file.
    QTest::newRow("missing file") << missing << Made::Nothing << 0LL
                                  << missing + ": cannot be read: No such file or directory" << 0;
    QTest::newRow("a folder") << fixturePath("") << Made::Nothing << 0LL
                              << fixturePath("") + ": cannot be read: it is a folder" << 0;
    // /dev/zero never ends, so it has to be refused by its kind and not after reading up to a
    // limit.
    QTest::newRow("an endless device")
        << "/dev/zero" << Made::Nothing << 0LL
        << "/dev/zero: cannot be read: it is not a regular file" << 0;
    // Opening a named pipe for reading normally waits for a writer, so its kind has to be known
    // without such a wait.
    QTest::newRow("a named pipe") << "pipe.csv" << Made::Pipe << 0LL
                                  << "pipe.csv: cannot be read: it is not a regular file" << 0;
    // 2LL << 30 is 2147483648, one more than a 32-bit int can hold, hence the qint64 column.
    QTest::newRow("2 GiB sparse file")
        << "sparse.csv" << Made::SparseFile << (2LL << 30)
        << "sparse.csv: is larger than 16 MiB, far too large for a measurement" << 0;
    // 16777217 bytes, the first size over the limit. The sum binds tighter than the stream
    // operator, so the 1 is added to the size and is not a cell of its own.
    QTest::newRow("one byte over 16 MiB")
        << "sparse.csv" << Made::SparseFile << (16LL << 20) + 1
        << "sparse.csv: is larger than 16 MiB, far too large for a measurement" << 0;
}

void TestMeasurement::readsFiles()
{
    QFETCH(QString, path);
    QFETCH(Made, made);
    QFETCH(QString, error);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Declared after the folder, so the pipe is destroyed before the folder that contains it. It
    // stays empty in rows without a pipe.
    std::unique_ptr<ReleasedPipe> pipe;
    QString fileName = path;
    if (made != Made::Nothing) {
        // The table gives a bare name for files to be made. It is turned into a path in the
        // temporary folder, and the expected error has to follow.
        fileName = folder.filePath(path);
        // The errors name the file as the caller does.
        error.replace(path, fileName);
    }
    if (made == Made::Pipe) {
        pipe = std::make_unique<ReleasedPipe>(fileName);
        QVERIFY(pipe->made());
    } else if (made == Made::SparseFile) {
        // Fetched here because the size means something for sparse files alone; other rows hold 0.
        QFETCH(qint64, size);
        QVERIFY(makeSparseFile(fileName, size));
    }
    const auto read = readMeasurementFile(fileName.toStdString());
    // Checked ahead of the result, because a refused file returns from the test a few lines
    // further on.
    if (pipe)
        QCOMPARE(pipe->releasedReaders(), 0);
    if (const auto *failure = std::get_if<MeasurementError>(&read)) {
        QCOMPARE(QString::fromStdString(measurementErrorText(*failure)), error);
        return;
    }
    QVERIFY2(error.isEmpty(), "the file was read");
    QTEST(int(std::get<Measurement>(read).rowCount()), "rows");
}

// What a reading makes of a file with the columns its names give, or with a choice: the columns
// used, what the names say, the rows shown as read and those left out; a guess that cannot tell
// the columns apart leaves the roles unset and says why, a choice that does not fit is refused.
void TestMeasurement::columnChoices_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("choice"); // empty: the guess
    QTest::addColumn<QString>("error"); // after the file's name; empty: read
    // Tells a fault of the choice itself, such as a column that does not exist, from a fault found
    // in the file's contents once the choice is applied. It is compared when the reading fails.
    QTest::addColumn<bool>("ofTheChoice");
    QTest::addColumn<QString>("unset"); // unsetRolesText(); empty: the roles are set
    QTest::addColumn<Column>("temperatures");
    QTest::addColumn<Column>("electrons");
    QTest::addColumn<Column>("holes");
    QTest::addColumn<QString>("used");
    QTest::addColumn<QString>("guessed");
    QTest::addColumn<int>("shownRows");
    QTest::addColumn<QString>("leftOut"); // "line: reason", one per row left out

    const Column none;
    const Column twoT = {100, 200};
    const Column twoN = {1e15, 2.5e16};
    const Column threeT = {100, 200, 300};
    const Column threeN = {1e15, 2.5e16, 3.1e16};
    // Two rows are used but three are shown: the one with ERROR stays visible among the rows as
    // read and is listed as left out with its line.
    QTest::newRow("Hall export, guessed") << "hall_typed_latin1.txt"
                                          << ""
                                          << "" << false << "" << twoT << twoN << none << "T=1,n=6"
                                          << "T=1,n=6" << 3 << "23: a cell reads ERROR";
    QTest::newRow("Hall export, T=1,n=6") << "hall_typed_latin1.txt"
                                          << "T=1,n=6"
                                          << "" << false << "" << twoT << twoN << none << "T=1,n=6"
                                          << "T=1,n=6" << 3 << "23: a cell reads ERROR";
    // A choice cannot overrule the Type column: the rows say electrons, so taking the column as p
    // is refused at the row that contradicts it.
    QTest::newRow("Hall export, its electrons chosen as p")
        << "hall_typed_latin1.txt"
        << "T=1,p=6"
        << ":22: electrons (type n) in the carrier density column chosen as p" << false << ""
        << none << none << none << ""
        << "" << 0 << "";
    // The order of the roles in the choice does not matter. Column 4 exists, but its unit is no
    // density, so the fault is counted as one of the contents.
    QTest::newRow("Hall export, the Hall coefficient chosen as n")
        << "hall_typed_latin1.txt"
        << "n=4,T=1"
        << ":21: the unit \"cm³/C\" of the chosen carrier density is not a density" << false << ""
        << none << none << none << ""
        << "" << 0 << "";
    QTest::newRow("Hall export, column beyond its table")
        << "hall_typed_latin1.txt"
        << "T=1,n=9"
        << ":21: column 9, chosen for n, is beyond the 7 columns of the first Hall table" << true
        << "" << none << none << none << ""
        << "" << 0 << "";
    QTest::newRow("Hall export, a sigma chosen")
        << "hall_typed_latin1.txt"
        << "T=1,n=6,sigma_n=3"
        << ":21: a Hall system's export has no sigma columns to choose" << true << "" << none
        << none << none << ""
        << "" << 0 << "";
    // The chosen numbers refer to the first table, and their names are looked up in the tables of
    // the other form. All four points are read, 300 K twice.
    QTest::newRow("both table forms, chosen by the first table's names")
        << "hall_both_forms.txt"
        << "T=1,n=6"
        << "" << false << "" << Column {100, 200, 300, 300} << Column {1e15, 2.5e16, 3.1e16, 3.1e16}
        << none << "T=1,n=6"
        << "T=1,n=6" << 4 << "";
    QTest::newRow("both table forms, the field chosen as T")
        << "hall_both_forms.txt"
        << "T=2,n=6"
        << ":11: the unit \"G\" of the temperature is not K" << false << "" << none << none << none
        << ""
        << "" << 0 << "";
    // The guess goes by names, so T can be as far along as column 6 with p before it.
    QTest::newRow("field sweep, guessed")
        << "hall_field_sweep.txt"
        << ""
        << "" << false << "" << Column {300, 300} << none << Column {2.5e16, 2.5e16} << "T=6,p=4"
        << "T=6,p=4" << 2 << "";
    // A file without names is still read when nothing was chosen: the measurement stays empty, but
    // the three rows are there for a user to choose from.
    QTest::newRow("no header, guessed")
        << "unnamed_columns.txt"
        << ""
        << "" << false
        << "unnamed_columns.txt:1: the first line holds numbers, not the columns' names; the "
           "roles T and n or p are unset"
        << none << none << none << ""
        << "" << 3 << "";
    // With the roles chosen, the first line is no header but the first point, so three
    // temperatures come out. The names still give no guess.
    QTest::newRow("no header, T=1,n=2")
        << "unnamed_columns.txt"
        << "T=1,n=2"
        << "" << false << "" << threeT << threeN << none << "T=1,n=2"
        << "" << 3 << "";
    QTest::newRow("no header, column beyond")
        << "unnamed_columns.txt"
        << "T=1,n=4"
        << ":1: column 4, chosen for n, is beyond the 3 columns of the file" << true << "" << none
        << none << none << ""
        << "" << 0 << "";
    QTest::newRow("a script's names, guessed")
        << "script_names.csv"
        << ""
        << "" << false
        << "script_names.csv:1: unknown column \"Temp_K\" (the columns are T, n, p, sigma_n and "
           "sigma_p); the roles T and n or p are unset"
        << none << none << none << ""
        << "" << 2 << "";
    QTest::newRow("a script's names, chosen")
        << "script_names.csv"
        << "T=1,n=2"
        << "" << false << "" << twoT << twoN << none << "T=1,n=2"
        << "" << 2 << "";
    // The guess finds T and n, yet the roles stay unset: sigma_N could be a misspelt sigma, and
    // dropping it silently would lose the uncertainties.
    QTest::newRow("misspelt sigma, guessed")
        << "misspelt_sigma.csv"
        << ""
        << "" << false
        << "misspelt_sigma.csv:1: unknown column \"sigma_N\" (the columns are T, n, p, sigma_n "
           "and sigma_p); the columns cannot be told apart"
        << none << none << none << ""
        << "T=1,n=2" << 1 << "";
    // An explicit choice settles the matter: the column it does not name is read past, whatever it
    // is called.
    QTest::newRow("misspelt sigma, read past")
        << "misspelt_sigma.csv"
        << "T=1,n=2"
        << "" << false << "" << Column {100} << Column {1e15} << none << "T=1,n=2"
        << "T=1,n=2" << 1 << "";
    QTest::newRow("misspelt sigma, chosen")
        << "misspelt_sigma.csv"
        << "T=1,n=2,sigma_n=3"
        << "" << false << "" << Column {100} << Column {1e15} << none << "T=1,n=2,sigma_n=3"
        << "T=1,n=2" << 1 << "";
    QTest::newRow("typed carriers chosen as p")
        << "typed_carriers.csv"
        << "T=1,p=2"
        << ":3: electrons (type n) in the carrier density column chosen as p" << false << "" << none
        << none << none << ""
        << "" << 0 << "";
    // Choosing the column does not waive the check of its unit.
    QTest::newRow("degrees Celsius chosen as T")
        << "celsius_latin1.csv"
        << "T=1,n=2"
        << ":1: the unit \"°C\" of the T column is not K; give the temperatures in K" << false << ""
        << none << none << none << ""
        << "" << 0 << "";
    QTest::newRow("UTF-16, m^-3, guessed")
        << "utf16_semicolons.csv"
        << ""
        << "" << false << "" << twoT << Column {1.5e15, 2.5e15} << none << "T=1,n=2"
        << "T=1,n=2" << 2 << "";
    // The choice wins over the name: a column headed as electrons is taken as holes, still
    // converted from m^-3. The guess goes on reporting what the names say.
    QTest::newRow("UTF-16, m^-3 chosen as p")
        << "utf16_semicolons.csv"
        << "T=1,p=2"
        << "" << false << "" << twoT << none << Column {1.5e15, 2.5e15} << "T=1,p=2"
        << "T=1,n=2" << 2 << "";
}

void TestMeasurement::columnChoices()
{
    QFETCH(QString, file);
    QFETCH(QString, choice);
    QFETCH(QString, error);
    QFETCH(QString, unset);
    // Left empty, it asks the reader to guess from the names.
    std::optional<ColumnChoice> chosen;
    if (!choice.isEmpty()) {
        // The texts go through the real parser, so a row has to hold a valid choice. Refused ones
        // belong to choiceTexts_data().
        const auto parsed = parseColumnChoice(choice.toStdString());
        QVERIFY2(std::holds_alternative<ColumnChoice>(parsed), "the choice was read");
        chosen = std::get<ColumnChoice>(parsed);
    }
    const auto read
        = readMeasurementFileAs(fixturePath(file).toStdString(), file.toStdString(), chosen);
    if (const auto *failure = std::get_if<MeasurementError>(&read)) {
        QCOMPARE(QString::fromStdString(measurementErrorText(*failure)), file + error);
        QTEST(failure->ofTheChoice, "ofTheChoice");
        return;
    }
    QVERIFY2(error.isEmpty(), "the file was read");
    const MeasurementReading &reading = std::get<MeasurementReading>(read);
    // An empty text means that the roles are set. Otherwise it names the file and the reason, and
    // the measurement's columns are expected to be empty.
    QCOMPARE(QString::fromStdString(unsetRolesText(reading, file.toStdString())), unset);
    QTEST(reading.measurement.temperatures, "temperatures");
    QTEST(reading.measurement.electrons, "electrons");
    QTEST(reading.measurement.holes, "holes");
    // Without set roles there are no columns in use to compare.
    if (unset.isEmpty())
        QTEST(QString::fromStdString(columnChoiceText(reading.used)), "used");
    QTEST(QString::fromStdString(columnChoiceText(reading.guessed)), "guessed");
    QTEST(int(reading.firstRows.size()), "shownRows");
    // Shown rows and their line numbers are parallel lists, so a row is found in the file by its
    // index.
    QCOMPARE(reading.firstRowLines.size(), reading.firstRows.size());
    // A shown row must have one cell per column, or a table built from them would have gaps or run
    // over.
    for (const std::vector<std::string> &row : reading.firstRows)
        QCOMPARE(row.size(), reading.columns.size());
    // Joined into one text, so a single comparison covers the lines, the reasons and their order.
    QStringList leftOut;
    for (const LeftOutRow &row : reading.leftOut)
        leftOut << QString::number(row.line) + ": " + QString::fromStdString(row.reason);
    QTEST(leftOut.join("; "), "leftOut");
}

// The choice as --columns and the import's lists give it.
void TestMeasurement::choiceTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("read"); // columnChoiceText() of the choice; empty: refused
    QTest::addColumn<QString>("message");

    QTest::newRow("T=1,n=6") << "T=1,n=6"
                             << "T=1,n=6"
                             << "";
    // Blanks around roles and numbers are dropped, and the text made from the choice puts T first
    // whatever order was typed.
    QTest::newRow("any order, blanks") << " n = 6 , T=1 "
                                       << "T=1,n=6"
                                       << "";
    QTest::newRow("every role") << "T=1,n=2,p=3,sigma_n=4,sigma_p=5"
                                << "T=1,n=2,p=3,sigma_n=4,sigma_p=5"
                                << "";
    // Roles keep their case, as the short column names do: N is not n.
    QTest::newRow("unknown role") << "T=1,N=2"
                                  << ""
                                  << "unknown role \"N\" (T, n, p, sigma_n or sigma_p, as in "
                                     "T=1,n=6)";
    // Refused although the two columns differ; neither the first nor the last silently wins.
    QTest::newRow("role twice") << "T=1,n=2,T=3"
                                << ""
                                << "the role T is chosen twice";
    // Columns count from 1, as in the messages about files, so 0 is no column.
    QTest::newRow("column 0") << "T=0,n=2"
                              << ""
                              << "the column of T, \"0\", is not a whole number from 1";
    QTest::newRow("column not a number")
        << "T=first,n=2"
        << ""
        << "the column of T, \"first\", is not a whole number from 1";
    QTest::newRow("column negative") << "T=-1,n=2"
                                     << ""
                                     << "the column of T, \"-1\", is not a whole number from 1";
    QTest::newRow("column empty") << "T=,n=2"
                                  << ""
                                  << "the column of T, \"\", is not a whole number from 1";
    // One column cannot be temperature and density at once, so the second role is refused with
    // both names in the message.
    QTest::newRow("one column, two roles") << "T=1,n=1"
                                           << ""
                                           << "column 1 is chosen for both T and n";
    // The message quotes the faulty part alone, "n", and not the whole text.
    QTest::newRow("no equals sign") << "T=1,n"
                                    << ""
                                    << "the columns need ROLE=COLUMN,... (T, n, p, sigma_n, "
                                       "sigma_p; columns from 1), e.g. T=1,n=6, not \"n\"";
    QTest::newRow("empty") << ""
                           << ""
                           << "the columns need ROLE=COLUMN,... (T, n, p, sigma_n, sigma_p; "
                              "columns from 1), e.g. T=1,n=6, not \"\"";
    QTest::newRow("no T") << "n=2"
                          << ""
                          << "the columns need a T column, as in T=1,n=6";
    // A sigma does not stand in for a density, so T and sigma_n leave nothing to read.
    QTest::newRow("no n or p") << "T=1,sigma_n=2"
                               << ""
                               << "the columns need an n or a p column, as in T=1,n=6";
    // The n column does not help sigma_p: each sigma needs its own carrier's density.
    QTest::newRow("sigma_p without p") << "T=1,n=2,sigma_p=3"
                                       << ""
                                       << "sigma_p is chosen without a p column";
}

void TestMeasurement::choiceTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    const auto parsed = parseColumnChoice(text.toStdString());
    // A refusal is a plain string here, with no file or line, because the choice is not part of a
    // file.
    if (const auto *reason = std::get_if<std::string>(&parsed)) {
        QCOMPARE(QString::fromStdString(*reason), message);
        return;
    }
    QVERIFY2(message.isEmpty(), "the choice was read");
    // Writing the choice out again checks the parsed roles and the text form together.
    QTEST(QString::fromStdString(columnChoiceText(std::get<ColumnChoice>(parsed))), "read");
}

// No application object is created, as the tests need neither an event loop nor a display.
QTEST_APPLESS_MAIN(TestMeasurement)
#include "tst_measurement.moc"
