// SPDX-License-Identifier: GPL-3.0-or-later
// The data-file codec against files of real Shift-JIS, CR LF bytes. The fixtures in tests/data
// are written by tests/data/make_fixtures.sh with iconv, not by the codec.

#include "core/data_file_codec.h"
#include "core/data_file_fixtures.h"
#include "special_files.h"
#include "test_helpers.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace quorvane;

// Tests both directions of the codec, writing and reading, and the refusals between them. Settings
// built in memory are encoded and compared with fixture bytes, fixture bytes are decoded and
// compared with settings, and round trips join the two. Round trips alone would miss a mistake
// that writer and reader share, so the fixtures pin each direction by itself. Refusals arrive as
// DataFileError, and their whole message is compared, so a change of wording in the codec needs a
// change here. Each row builds its own content or temporary file, so no state passes from one row
// to the next.
Q_DECLARE_METATYPE(quorvane::DataFileSettings)
Q_DECLARE_METATYPE(quorvane::DataFileContent)

namespace {
// What readsFile reads: bytes written to a file, or something else at its name.
enum class Input { Bytes, Pipe, SparseFile, Folder, Missing, EndlessDevice };
} // namespace
// QTest columns and QFETCH hold an Input only once it is a declared metatype. The macro
// specialises a Qt template and has to stand at global scope after the enum, which is why the
// unnamed namespace closes above and opens again below.
Q_DECLARE_METATYPE(Input)

using namespace quorvane::test;

namespace {

// Wraps settings as a file's content with the rest left at its defaults: no carrier names, no type
// and no result rows unless the caller adds them. The settings are taken by value and moved on, so
// a caller's own copy stays usable for the later comparison.
DataFileContent contentOf(DataFileSettings settings)
{
    DataFileContent content;
    content.settings = std::move(settings);
    return content;
}

// One text per field, labelled, so that a failed comparison shows which field differs.
QStringList describe(const DataFileSettings &s)
{
    // The texts are read as UTF-8, so values such as "シリコン・α" show as themselves in a failure.
    const auto text = [](const std::string &value) {
        return QString::fromStdString(value);
    };
    // These fields are listed by hand: a text added to DataFileSettings but not here could be lost
    // by the codec without a failing test.
    QStringList fields {
        "material " + text(s.material), "startT " + text(s.startT), "endT " + text(s.endT),
        "stepT " + text(s.stepT),       "eg0 " + text(s.eg0),       "alphaE4 " + text(s.alphaE4),
        "beta " + text(s.beta),         "mc " + text(s.mc),         "mdeRatio " + text(s.mdeRatio),
        "mdhRatio " + text(s.mdhRatio),
    };
    // Model options come from the codec's own table, so an option added there is compared without
    // a change here. The key is passed with its size and needs no terminating null.
    for (const ModelOptionDescriptor &option : modelOptionTable()) {
        fields << QString::fromUtf8(option.key.data(), qsizetype(option.key.size())) + " "
                + QString::number(option.chosen(s.models));
    }
    // Impurities are listed in order and without an index, with donors and acceptors told apart by
    // their label. A dropped, swapped or misplaced level therefore changes the list, and a level
    // of three empty texts still counts as one entry.
    for (const ImpurityLevel &donor : s.donors)
        fields << "donor " + text(donor.element) + " | " + text(donor.energy) + " | "
                + text(donor.density);
    for (const ImpurityLevel &acceptor : s.acceptors)
        fields << "acceptor " + text(acceptor.element) + " | " + text(acceptor.energy) + " | "
                + text(acceptor.density);
    return fields;
}

// Reads without the Text flag, so CR LF stays as it is on disk. No bytes are returned for an empty
// path, for a file that does not open and for a file that is empty; callers have to tell these
// apart where it matters.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// A DataFileError fails the row with its message instead of ending the whole test run.
DataFileSettings decodeOrFail(const std::string &bytes, const std::string &fileName, bool &ok)
{
    // The failure itself comes from the caller: the message is only logged here, and the empty
    // settings returned after an error mean nothing, so check ok before using them.
    try {
        ok = true;
        return decodeDataFile(bytes, fileName);
    } catch (const DataFileError &error) {
        ok = false;
        // The message goes through "%s" because it can quote text from the file, where a percent
        // sign would otherwise be taken as a format.
        qWarning("%s", error.what());
        return {};
    }
}

// Splits at LF only, so each line of a CR LF file keeps its CR, and a file ending in a line end
// gives one last empty entry. Expected lines therefore end in "\r", and a lost CR shows up as a
// difference.
QList<QByteArray> linesOf(const std::string &bytes)
{
    return QByteArray::fromStdString(bytes).split('\n');
}

} // namespace

// QtTest runs the private slots by name: a slot ending in _data fills the table, and the slot of
// the same name without the ending runs once for each row. Renaming one of a pair without the
// other separates the test from its rows.
class TestDataFileCodec : public QObject
{
    Q_OBJECT

private slots:
    void writtenFileMatchesFixture_data();
    void writtenFileMatchesFixture();
    void nonAsciiBytesOfWrittenLine_data();
    void nonAsciiBytesOfWrittenLine();
    void readsFixture_data();
    void readsFixture();
    void refusesFixture_data();
    void refusesFixture();
    void refusesValueLongerThanABox_data();
    void refusesValueLongerThanABox();
    void roundTrip_data();
    void roundTrip();
    void roundTripsEveryModelChoice_data();
    void roundTripsEveryModelChoice();
    void refusesTextShiftJisCannotHold_data();
    void refusesTextShiftJisCannotHold();
    void linesWithLeadingColumn_data();
    void linesWithLeadingColumn();
    void readsFile_data();
    void readsFile();
};

void TestDataFileCodec::writtenFileMatchesFixture_data()
{
    QTest::addColumn<DataFileContent>("content");
    QTest::addColumn<QString>("fixture");

    QTest::newRow("Si Sb B 5 rows then 14 blank rows") << fiveRowRun() << "written_five_rows.txt";
    // Differs from the first row's content in the statistics alone, so its fixture shows what that
    // one choice adds to a file.
    DataFileContent fermiDirac = fiveRowRun();
    fermiDirac.settings.models.statistics = Statistics::FermiDirac;
    QTest::newRow("Fermi-Dirac statistics line right after end marker")
        << fermiDirac << "written_five_rows_fermi_dirac.txt";

    QTest::newRow("Ge no impurities 30 rows no blank row")
        << thirtyRowRun() << "written_thirty_rows.txt";
}

void TestDataFileCodec::writtenFileMatchesFixture()
{
    QFETCH(DataFileContent, content);
    QFETCH(QString, fixture);

    const QByteArray expected = fileBytes(fixturePath(fixture));
    // A missing fixture reads as no bytes. Stopping here names the fixture, where the comparison
    // below would report a difference in the first line.
    QVERIFY2(!expected.isEmpty(), qPrintable("fixture missing: " + fixture));
    const std::string written = encodedFile(content);
    // Line by line first, so that a difference is shown where it is.
    QCOMPARE(linesOf(written), expected.split('\n'));
    QCOMPARE(QByteArray::fromStdString(written), expected);
}

void TestDataFileCodec::nonAsciiBytesOfWrittenLine_data()
{
    QTest::addColumn<DataFileContent>("content");
    QTest::addColumn<int>("lineIndex");
    QTest::addColumn<QByteArray>("expectedLine");

    const DataFileContent silicon = contentOf(siliconSettings());
    QTest::newRow("alpha prefix 4.73") << silicon << 6 << QByteArray("\x83\xBF*1e-4: 4.73\r");
    QTest::newRow("beta prefix 636") << silicon << 7 << QByteArray("\x83\xC0: 636\r");

    DataFileSettings katakana = siliconSettings();
    katakana.material = "シリコン・";
    // Second bytes of Shift-JIS characters can fall in the ASCII range: 83 56 and 83 52 appear
    // here as \x83V and \x83R. The last character is spelled \x81\x45 because an E written
    // directly after \x81 would be read as one more hex digit of the escape.
    QTest::newRow("material katakana and middle dot")
        << contentOf(katakana) << 1 << QByteArray("Material: \x83V\x83\x8A\x83R\x83\x93\x81\x45\r");
}

void TestDataFileCodec::nonAsciiBytesOfWrittenLine()
{
    QFETCH(DataFileContent, content);
    QFETCH(int, lineIndex);
    QFETCH(QByteArray, expectedLine);

    const QList<QByteArray> lines = linesOf(encodedFile(content));
    // An index past the end fails the row here; at() must not be called with one.
    QVERIFY(lineIndex < lines.size());
    QCOMPARE(lines.at(lineIndex), expectedLine);
}

void TestDataFileCodec::readsFixture_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<DataFileSettings>("expected");

    QTest::newRow("file as written Si Sb B")
        << fixturePath("written_five_rows.txt")
        << withImpurities(siliconSettings(), {level("Sb", "39", "1E16")},
                          {level("B", "45", "10000000000")});

    DataFileSettings cutMc = siliconSettings();
    cutMc.mc.clear();
    QTest::newRow("Mc line cut after its colon gives empty Mc")
        << fixturePath("cut_mc_line.txt") << cutMc;

    // The expected values keep each digit, more than a double can hold, so this passes only if the
    // reader hands on the text and never converts it to a number and back.
    QTest::newRow("value lines longer than 39 bytes")
        << fixturePath("long_value_line.txt")
        << withImpurities(
               settings("Original", "10.00000000000000000000000000000000001", "1000", "10", "1.17",
                        "4.73", "636", "6", "0.330000000000000000000000000000000000000000000000001",
                        "0.55"),
               {level("Sb", "39", "10000000000000000000000000000000000000000000000000000")}, {});

    // Sb stands at both ends of the donors with different densities, 1E16 and 6E16, so a reader
    // that merged equal elements or changed their order would be noticed.
    QTest::newRow("six donors two acceptors")
        << fixturePath("six_donors.txt")
        << withImpurities(siliconSettings(),
                          {level("Sb", "39", "1E16"), level("P", "45", "2E16"),
                           level("As", "54", "3E16"), level("Bi", "69", "4E16"),
                           level("Li", "33", "5E16"), level("Sb", "39", "6E16")},
                          {level("B", "45", "1E15"), level("Al", "67", "2E15")});

    QTest::newRow("no impurities markers adjacent")
        << fixturePath("no_impurities.txt") << siliconSettings();

    DataFileSettings nonAscii = siliconSettings();
    nonAscii.material = "シリコン・α";
    QTest::newRow("katakana middle dot and Greek values")
        << fixturePath("non_ascii_values.txt")
        << withImpurities(nonAscii, {level("β線", "39", "1E16")}, {});

    QTest::newRow("LF line ends without CR")
        << fixturePath("lf_line_ends.txt")
        << withImpurities(siliconSettings(), {level("Sb", "39", "1E16")}, {});

    QTest::newRow("invalid bytes after end marker not read")
        << fixturePath("bytes_after_end_marker.txt")
        << withImpurities(siliconSettings(), {}, {level("B", "45", "1E15")});

    // A marker counts only if the whole line matches. With a blank at its end, the line is read as
    // a donor's first line, and the reader cuts off as many characters as "Donor: " has, without
    // comparing them: seven of the marker's ten leading dashes go and three are left in the
    // element.
    QTest::newRow("acceptor marker with trailing blank is a donor line")
        << fixturePath("marker_with_trailing_blank.txt")
        << withImpurities(siliconSettings(), {level("---Acceptor---------- ", "39", "1E16")}, {});

    DataFileSettings fermiDirac = withImpurities(siliconSettings(), {level("Sb", "39", "1E16")},
                                                 {level("B", "45", "10000000000")});
    fermiDirac.models.statistics = Statistics::FermiDirac;
    QTest::newRow("statistics line after end marker is Fermi-Dirac")
        << fixturePath("written_five_rows_fermi_dirac.txt") << fermiDirac;
    // One expectation shared by the spellings below: the files differ only in how the statistics
    // line is written or ended, and each must select Fermi-Dirac.
    DataFileSettings heavyDonor = withImpurities(siliconSettings(), {level("P", "45", "1E20")}, {});
    heavyDonor.models.statistics = Statistics::FermiDirac;
    QTest::newRow("statistics line without line end is Fermi-Dirac")
        << fixturePath("statistics_without_line_end.txt") << heavyDonor;
    // Letter case and blanks around the name are no reason to run in other statistics.
    QTest::newRow("statistics line in lower case is Fermi-Dirac")
        << fixturePath("statistics_lower_case.txt") << heavyDonor;
    QTest::newRow("statistics line with trailing blank is Fermi-Dirac")
        << fixturePath("statistics_trailing_blank.txt") << heavyDonor;
    QTest::newRow("statistics key in capitals is Fermi-Dirac")
        << fixturePath("statistics_key_upper_case.txt") << heavyDonor;
    QTest::newRow("statistics line without blank after colon is Fermi-Dirac")
        << fixturePath("statistics_without_blank.txt") << heavyDonor;
    QTest::newRow("statistics line with tabs around its name is Fermi-Dirac")
        << fixturePath("statistics_tabs.txt") << heavyDonor;
    // The same donor as heavyDonor with the statistics left at the default, so these rows differ
    // from the ones above in the statistics alone.
    const DataFileSettings boltzmann
        = withImpurities(siliconSettings(), {level("P", "45", "1E20")}, {});
    QTest::newRow("statistics line naming Boltzmann is Boltzmann")
        << fixturePath("statistics_boltzmann.txt") << boltzmann;
    // Option lines count only between the end marker and the carrier line. After the carrier line
    // the same text is not looked at, neither to select statistics nor to refuse the file.
    QTest::newRow("statistics line after carrier line is Boltzmann")
        << fixturePath("statistics_after_carrier_line.txt") << boltzmann;

    DataFileSettings published
        = withImpurities(siliconSettings(), {level("P", "45", "1E20")}, {level("B", "45", "1E15")});
    // The values are matched to the members by position, statistics first and narrowing last, so a
    // change in the member order of the models has to be followed here.
    published.models
        = {Statistics::FermiDirac, DensityOfStatesModel::Couderc2014, BandGapModel::Passler2002,
           IonizationModel::Altermatt2006, NarrowingModel::Klaassen1992};
    QTest::newRow("published model lines in any order and letter case")
        << fixturePath("models_any_order.txt") << published;

    QTest::newRow("example si_default")
        << examplePath("si_default.txt")
        << withImpurities(siliconSettings(), {level("Sb", "39", "1E16")},
                          {level("B", "45", "10000000000")});
    QTest::newRow("example ge_intrinsic")
        << examplePath("ge_intrinsic.txt") << germaniumSettings("400");
}

void TestDataFileCodec::readsFixture()
{
    QFETCH(QString, path);
    QFETCH(DataFileSettings, expected);

    const QByteArray bytes = fileBytes(path);
    QVERIFY2(!bytes.isEmpty(), qPrintable("file missing: " + path));
    bool ok = false;
    const DataFileSettings read = decodeOrFail(bytes.toStdString(), path.toStdString(), ok);
    QVERIFY(ok);
    // Comparing the descriptions and not the structs makes a failure show the first field that
    // differs, with both of its values.
    QCOMPARE(describe(read), describe(expected));
}

void TestDataFileCodec::refusesFixture_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("expectedMessage");

    // An empty file is refused as one that ended too early: the message names the first line the
    // reader was waiting for. The two rows after it do the same for the acceptor and end markers.
    QTest::newRow("empty file") << "empty.txt"
                                << R"(The data file "empty.txt" ended before the line )"
                                   R"("-------Calculation Data-------".)";
    QTest::newRow("donors then end of file without acceptor marker")
        << "missing_acceptor_marker.txt"
        << R"(The data file "missing_acceptor_marker.txt" ended before the line )"
           R"("----------Acceptor----------".)";
    QTest::newRow("acceptor then end of file without end marker")
        << "missing_end_marker.txt"
        << R"(The data file "missing_end_marker.txt" ended before the line )"
           R"("-----------Data end-----------".)";
    // Inside a donor block the message names the missing line by its label and the donor by its
    // number counted from 1, so a cut in the second block says "donor 2".
    QTest::newRow("second donor cut before its density line")
        << "cut_donor_block.txt"
        << R"(The data file "cut_donor_block.txt" ended before the line "Nd[cm^-3]: " of donor 2.)";
    QTest::newRow("byte 0x80 in material value")
        << "invalid_shift_jis.txt"
        << R"(The data file "invalid_shift_jis.txt" has text on line 2 that is not valid Shift-JIS.)";
    // A statistics line that names no statistics: Boltzmann in its place would give other
    // results without a word.
    QTest::newRow("statistics Fermi Dirac without hyphen")
        << "statistics_unknown.txt"
        << R"(The data file "statistics_unknown.txt" has "Statistics: Fermi Dirac" on line 18, )"
           R"(which names neither Fermi-Dirac nor Boltzmann statistics.)";
    QTest::newRow("statistics without name")
        << "statistics_empty.txt"
        << R"(The data file "statistics_empty.txt" has "Statistics: " on line 18, )"
           R"(which names neither Fermi-Dirac nor Boltzmann statistics.)";
    QTest::newRow("statistics named in katakana")
        << "statistics_katakana.txt"
        << R"(The data file "statistics_katakana.txt" has "Statistics: フェルミ" on line 18, )"
           R"(which names neither Fermi-Dirac nor Boltzmann statistics.)";
    // Every line between the end marker and the carrier line is a model option's: one read as
    // nothing would run other models than the file says without a word.
    QTest::newRow("model option of unknown key")
        << "model_option_unknown_key.txt"
        << R"(The data file "model_option_unknown_key.txt" has "Colour: blue" on line 18, )"
           R"(which names no model option (Statistics, Densities of states, Band gap, )"
           R"(Ionization, Band-gap narrowing).)";
    QTest::newRow("model option line without colon")
        << "model_option_without_colon.txt"
        << R"(The data file "model_option_without_colon.txt" has "Fermi-Dirac" on line 18, )"
           R"(which names no model option (Statistics, Densities of states, Band gap, )"
           R"(Ionization, Band-gap narrowing).)";
    QTest::newRow("band gap of unknown choice")
        << "model_option_unknown_choice.txt"
        << R"(The data file "model_option_unknown_choice.txt" has "Band gap: Varshney" on line 18, )"
           R"(which names neither Passler 2002 nor Varshni band gap.)";
    // The second ionization line names the default, Constant, and is refused all the same. The
    // reader must note which options it has met; the value alone cannot show a repeat. The message
    // quotes the line in the file's own letter case.
    QTest::newRow("ionization given twice around the statistics")
        << "model_option_twice_published.txt"
        << R"(The data file "model_option_twice_published.txt" has "ionization: Constant" on )"
           R"(line 20, which names the ionization a second time.)";
    QTest::newRow("statistics given twice")
        << "model_option_twice.txt"
        << R"(The data file "model_option_twice.txt" has "statistics: Boltzmann" on line 19, )"
           R"(which names the statistics a second time.)";
}

void TestDataFileCodec::refusesFixture()
{
    QFETCH(QString, fixture);
    QFETCH(QString, expectedMessage);

    const QString path = fixturePath(fixture);
    // The path is checked here and not the bytes, as in readsFixture, because empty.txt has no
    // bytes by design and would be reported as missing.
    QVERIFY2(!path.isEmpty(), qPrintable("fixture missing: " + fixture));
    const QByteArray bytes = fileBytes(path);
    try {
        decodeDataFile(bytes.toStdString(), fixture.toStdString());
        // QFAIL returns from the function, so a file that is read without an error fails the row
        // and does not pass by skipping the catch block.
        QFAIL("the file was read");
    } catch (const DataFileError &error) {
        QCOMPARE(QString::fromStdString(error.what()), expectedMessage);
    }
}

// A value an edit box would cut is refused by the reader, so the window and the batch tool
// refuse the same files. Lengths count characters as the box does, not bytes.
void TestDataFileCodec::refusesValueLongerThanABox_data()
{
    QTest::addColumn<QString>("mass");
    QTest::addColumn<bool>("refused");

    QTest::newRow("32767 digits") << QString(32767, QLatin1Char('5')) << false;
    QTest::newRow("32768 digits") << QString(32768, QLatin1Char('5')) << true;
    // Each of these characters takes two bytes in Shift-JIS, so the accepted value is 65534 bytes
    // long. A limit counted in bytes would refuse it.
    QTest::newRow("32767 two-byte characters") << QString(32767, QChar(0x3b1)) << false;
    QTest::newRow("32768 two-byte characters") << QString(32768, QChar(0x3b1)) << true;
}

void TestDataFileCodec::refusesValueLongerThanABox()
{
    QFETCH(QString, mass);
    QFETCH(bool, refused);

    DataFileSettings original = siliconSettings();
    original.mdhRatio = mass.toStdString();
    // Encoding stands outside the try: the writer is expected to take a value of 32768 characters,
    // and only the reader to refuse it.
    const std::string bytes = encodedFile(contentOf(original));
    try {
        const DataFileSettings read = decodeDataFile(bytes, "long.txt");
        // Both ways out check the flag: a value that should have been refused fails here, and one
        // that should have been read fails in the catch block with the reader's message.
        QVERIFY(!refused);
        QCOMPARE(read.mdhRatio, original.mdhRatio);
    } catch (const DataFileError &error) {
        QVERIFY2(refused, error.what());
        QCOMPARE(QString::fromStdString(error.what()),
                 QStringLiteral("Cannot open \"long.txt\": it holds a value longer than the 32767 "
                                "characters a box can take."));
    }
}

void TestDataFileCodec::roundTrip_data()
{
    QTest::addColumn<DataFileSettings>("original");

    QTest::newRow("Si Sb B") << withImpurities(siliconSettings(), {level("Sb", "39", "1E16")},
                                               {level("B", "45", "10000000000")});
    QTest::newRow("no impurities") << siliconSettings();
    QTest::newRow("acceptors only") << withImpurities(
        siliconSettings(), {}, {level("B", "45", "1E15"), level("Ga", "65", "2E15")});
    // The donor and the acceptor with three empty texts must come back as one level each, not
    // vanish as if the tables were empty.
    QTest::newRow("all texts empty") << withImpurities(
        settings("", "", "", "", "", "", "", "", "", ""), {level("", "", "")}, {level("", "", "")});
    QTest::newRow("texts longer than 39 bytes") << withImpurities(
        settings("Original material with a rather long descriptive name",
                 "10.000000000000000000001", "1000.00000000000000000000000001",
                 "0.1000000000000000000000000000000001", "1.170000000000000000000000000000000001",
                 "4.73", "636", "6", "0.3300000000000000000000000000000000001",
                 "0.55000000000000000000000000000000001"),
        {level("Sb", "39.000000000000000000000000000000000001", "1.00000000000000000000000E16")},
        {});
    // Circled one is not in JIS X 0208 but in the vendor extensions of Shift-JIS, so a conversion
    // table limited to the plain standard would fail this row.
    QTest::newRow("katakana Greek middle dot right triangle circled one")
        << withImpurities(settings("ゲルマニウム・改", "10", "1000", "10", "1.17", "α4.73", "β636",
                                   "6", "0.33", "0.55"),
                          {level("⊿①", "39", "1E16")}, {});
    // Backslash and tilde sit at 5C and 7E, where strict Shift-JIS tables have the yen sign and
    // the overline. The donor is written after its "Donor: " label, so its line is not equal to
    // the acceptor marker and does not end the donors.
    QTest::newRow("backslash tilde and marker-like value") << withImpurities(
        settings("C:\\Si~1", "10", "1000", "10", "1.17", "4.73", "636", "6", "0.33", "0.55"),
        {level("----------Acceptor----------", "39", "1E16")}, {});
    DataFileSettings fermiDirac = withImpurities(siliconSettings(), {level("P", "45", "1E20")}, {});
    fermiDirac.models.statistics = Statistics::FermiDirac;
    QTest::newRow("Fermi-Dirac") << fermiDirac;
    QTest::newRow("donor element that is the end marker")
        << withImpurities(siliconSettings(), {level("-----------Data end-----------", "1", "2")},
                          {level("-----------Data end-----------", "3", "4")});
}

void TestDataFileCodec::roundTrip()
{
    QFETCH(DataFileSettings, original);

    // The carriers, the type and a result row fill the part of the file after the settings. The
    // reader returns settings only, so these are not compared; they must merely not disturb what
    // is read.
    DataFileContent content = contentOf(original);
    content.majorityCarrier = "electron";
    content.minorityCarrier = "hole";
    content.type = "n-type";
    content.resultRows = {{"10", "1E+2", "3E-300", "1.16", "1.17"}};
    const std::string bytes = encodedFile(content);
    bool ok = false;
    const DataFileSettings read = decodeOrFail(bytes, "written.txt", ok);
    QVERIFY(ok);
    QCOMPARE(describe(read), describe(original));
}

// Every choice of every model option is written as its line right after the end marker (a
// default as none) and read back as itself.
void TestDataFileCodec::roundTripsEveryModelChoice_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QByteArray>("afterEndMarker");

    const QByteArray end("-----------Data end-----------\r\n");
    // A default choice writes no line, so the carrier line has to follow the end marker directly.
    // The other rows end in "Majority" for the same reason: it shows that one option line, and
    // nothing else, stands between the two.
    const QByteArray none = end + "Majority Carrier:";
    const struct
    {
        const char *key;
        int choice;
        const char *name;
        QByteArray line;
    } rows[] = {
        {"statistics", 0, "boltzmann", none},
        {"statistics", 1, "fermi-dirac", end + "Statistics: Fermi-Dirac\r\nMajority"},
        {"dos", 0, "designed", none},
        {"dos", 1, "green1990-param",
         end + "Densities of states: Green 1990 parametrisation\r\nMajority"},
        {"dos", 2, "green1990", end + "Densities of states: Green 1990\r\nMajority"},
        {"dos", 3, "couderc2014", end + "Densities of states: Couderc 2014\r\nMajority"},
        {"gap", 0, "varshni", none},
        // The file holds Shift-JIS, which has no a-umlaut.
        {"gap", 1, "passler2002", end + "Band gap: Passler 2002\r\nMajority"},
        {"ionization", 0, "constant", none},
        {"ionization", 1, "altermatt2006", end + "Ionization: Altermatt 2006\r\nMajority"},
        {"bgn", 0, "none", none},
        {"bgn", 1, "slotboom1976", end + "Band-gap narrowing: Slotboom 1976\r\nMajority"},
        {"bgn", 2, "klaassen1992", end + "Band-gap narrowing: Klaassen 1992\r\nMajority"},
    };
    for (const auto &row : rows) {
        // The row's name carries the choice's machine name after the first blank, and the test
        // takes it from there. A row name in another form would break that check.
        QTest::addRow("%s %s", row.key, row.name) << row.key << row.choice << row.line;
    }
}

void TestDataFileCodec::roundTripsEveryModelChoice()
{
    QFETCH(QString, key);
    QFETCH(int, choice);
    QFETCH(QByteArray, afterEndMarker);

    const ModelOptionDescriptor *option = findModelOption(key.toStdString());
    // The pointer is used in the next statement, so an unknown key has to stop the row here.
    QVERIFY(option);
    // Ties the choice number to its name: for "dos green1990" the part after the first blank is
    // "green1990", which must be the machine name of choice 2. Reordering the choices in the table
    // fails here and not with a puzzling difference in the bytes.
    QCOMPARE(QString::fromUtf8(option->choices[choice].machineName.data(),
                               option->choices[choice].machineName.size()),
             QString::fromLatin1(QTest::currentDataTag()).section(' ', 1));
    DataFileContent content = contentOf(siliconSettings());
    option->choose(content.settings.models, std::size_t(choice));
    content.majorityCarrier = "electron";
    const std::string bytes = encodedFile(content);
    QVERIFY2(QByteArray::fromStdString(bytes).contains(afterEndMarker), bytes.c_str());
    bool ok = false;
    const DataFileSettings read = decodeOrFail(bytes, "written.txt", ok);
    QVERIFY(ok);
    QCOMPARE(option->chosen(read.models), std::size_t(choice));
    // Compares the whole set of models, so that reading one option's line must leave the other
    // options at their defaults.
    QVERIFY(read.models == content.settings.models);
}

void TestDataFileCodec::refusesTextShiftJisCannotHold_data()
{
    QTest::addColumn<QString>("material");
    QTest::addColumn<QString>("expectedMessage");

    QTest::newRow("emoji") << "Si😀"
                           << R"(The character "😀" (U+1F600) in the line "Material: Si😀" )"
                              R"(cannot be written in Shift-JIS.)";
    QTest::newRow("euro sign") << "1€"
                               << R"(The character "€" (U+20AC) in the line "Material: 1€" )"
                                  R"(cannot be written in Shift-JIS.)";
    // Some converters turn the yen sign into byte 5C, which reads back as a backslash. The writer
    // has to refuse it, since the value would change between writing and reading without an error.
    QTest::newRow("yen sign that would read back as backslash")
        << "¥Si"
        << R"(The character "¥" (U+00A5) in the line "Material: ¥Si" )"
           R"(cannot be written in Shift-JIS.)";
    // Written as it is, the value would become two lines and shift those below it. The message
    // shows the break as a backslash and an n, so it stays on one line itself.
    QTest::newRow("line feed inside value")
        << "Si\nGe"
        << "The line \"Material: Si\\nGe\" holds a line break, which a data file "
           "cannot keep.";
}

void TestDataFileCodec::refusesTextShiftJisCannotHold()
{
    QFETCH(QString, material);
    QFETCH(QString, expectedMessage);

    DataFileSettings settings = siliconSettings();
    settings.material = material.toStdString();
    try {
        encodedFile(contentOf(settings));
        QFAIL("the text was written");
    } catch (const DataFileError &error) {
        QCOMPARE(QString::fromStdString(error.what()), expectedMessage);
    }
    // The head of a file written as its rows come refuses it the same way, before any row.
    try {
        // encodeDataFileHead is a second way into the writer, so it is held to the same message as
        // encodedFile.
        encodeDataFileHead(contentOf(settings));
        QFAIL("the text was written in the head");
    } catch (const DataFileError &error) {
        QCOMPARE(QString::fromStdString(error.what()), expectedMessage);
    }
}

void TestDataFileCodec::linesWithLeadingColumn_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("leadingText");
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QByteArray>("expected");

    // Columns are joined by fixed gaps and not padded to a width: four blanks after the leading
    // text and after the temperature, three between the others. The header keeps its own spacing,
    // so values need not stand below their titles.
    QTest::newRow("Nd1 1E16 at 300 K")
        << "Nd1[cm^-3]"
        << "1E16"
        << QStringList {"300", "9.960367183E+15", "3.770003956E+3", "0.918722496", "1.124519231"}
        << QByteArray(
               "Nd1[cm^-3]    T[K]      n[cm^-3]         p[cm^-3]          Ef[eV]        "
               "Eg[eV]\r\n"
               "1E16    300    9.960367183E+15   3.770003956E+3   0.918722496   1.124519231\r\n");
    // The texts are copied as given, so a decimal comma stays a comma; nothing here is parsed as a
    // number.
    QTest::newRow("Na2 1,5E16 at 77,5 K decimal comma")
        << "Na2[cm^-3]"
        << "1,5E16" << QStringList {"77,5", "1,0E+2", "1,5E+16", "0,1", "1,16"}
        << QByteArray("Na2[cm^-3]    T[K]      n[cm^-3]         p[cm^-3]          Ef[eV]        "
                      "Eg[eV]\r\n"
                      "1,5E16    77,5    1,0E+2   1,5E+16   0,1   1,16\r\n");
}

// The header and a row of a table whose first column is the caller's, in the file's row style.
void TestDataFileCodec::linesWithLeadingColumn()
{
    QFETCH(QString, title);
    QFETCH(QString, leadingText);
    QFETCH(QStringList, row);
    QFETCH(QByteArray, expected);

    ResultTexts texts;
    // Each row needs at least ResultColumnCount texts, in the file's column order; a shorter list
    // would be indexed past its end.
    for (int i = 0; i < ResultColumnCount; ++i)
        texts[std::size_t(i)] = row[i].toStdString();
    std::string bytes = encodeResultHeader(title.toStdString());
    // Appends to the header already in bytes. Header and row each bring their own CR LF, so
    // nothing is added between them.
    appendEncodedResultLine(leadingText.toStdString(), texts, bytes);
    QCOMPARE(QByteArray::fromStdString(bytes), expected);
}

// From a file: only the head is read, so the rows of a long run cost nothing; what cannot be
// read or is no data file is told by a message naming the file.
void TestDataFileCodec::readsFile_data()
{
    QTest::addColumn<Input>("input");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("fixture"); // read as decodeDataFile reads it; empty: refused
    QTest::addColumn<QString>("error"); // <file> stands for the file's name

    // 20 MiB of result lines after the head: more than the head limit, as a long run writes.
    const QByteArray rows = QByteArray("300    9.960367183E+15   3.770003956E+3   0.918722496   "
                                       "1.124519231\r\n")
                                .repeated((20 << 20) / 70);
    for (const char *name : {"written_five_rows.txt", "written_five_rows_fermi_dirac.txt"}) {
        QTest::addRow("%s and 20 MiB of rows", name)
            << Input::Bytes << fileBytes(fixturePath(name)) + rows << QString(name) << QString();
    }
    const QString notRegular = QStringLiteral("Cannot read the data file \"<file>\": it is not a "
                                              "regular file.");
    QTest::newRow("a named pipe") << Input::Pipe << QByteArray() << QString() << notRegular;
    // The device never reports an end, so a reader that went on to the end of its input would not
    // return.
    QTest::newRow("/dev/zero") << Input::EndlessDevice << QByteArray() << QString() << notRegular;
    QTest::newRow("a folder") << Input::Folder << QByteArray() << QString()
                              << "Cannot read the data file \"<file>\": it is a folder.";
    QTest::newRow("no such file")
        << Input::Missing << QByteArray() << QString()
        << "Cannot read the data file \"<file>\": No such file or directory.";
    const QString binary = QStringLiteral("The data file \"<file>\" is UTF-16 (or binary), not the "
                                          "Shift-JIS or ASCII text of a data file.");
    // The file reads as zero bytes, which is no text, and gets the same message as UTF-16.
    QTest::newRow("2 GiB sparse file") << Input::SparseFile << QByteArray() << QString() << binary;
    const QByteArray written = fileBytes(fixturePath("written_five_rows.txt"));
    // FF FE is the little-endian byte order mark. Each byte of the fixture is then followed by a
    // zero byte, which is UTF-16 for its ASCII text; the few Shift-JIS bytes are only widened, not
    // converted.
    QByteArray utf16("\xff\xfe");
    for (const char byte : written)
        utf16.append(byte).append('\0');
    QTest::newRow("UTF-16") << Input::Bytes << utf16 << QString() << binary;
    // Without any LF the whole file would look like one line, so this case has a message of its
    // own that tells the user about the line ends.
    QByteArray crAlone = written;
    crAlone.replace("\r\n", "\r");
    QTest::newRow("CR line ends alone")
        << Input::Bytes << crAlone << QString()
        << "The data file \"<file>\" has lines ended by a CR alone; a data file's lines end with "
           "CR LF (or LF).";
    // The donor marker is 29 characters and its CR LF 2 more, so adding 31 puts donorsAt at the
    // first byte after the marker line, and left() keeps the file up to and including it.
    const qsizetype donorsAt = written.indexOf("------------Donor------------\r\n") + 31;
    // One block is 10 + 14 + 17 = 41 bytes, so the blocks alone come to nearly 17 MiB and pass the
    // limit of 16 MiB while the donor table is still open. A changed block text needs a changed
    // divisor.
    const QByteArray endlessDonors = written.left(donorsAt)
        + QByteArray("Donor: P\r\ndEd[meV]: 45\r\nNd[cm^-3]: 1E16\r\n").repeated((17 << 20) / 41);
    QTest::newRow("donors past 16 MiB")
        << Input::Bytes << endlessDonors << QString()
        << "The data file \"<file>\" does not end its settings and impurity tables within its "
           "first 16 MiB, far more than a data file holds.";
}

void TestDataFileCodec::readsFile()
{
    QFETCH(Input, input);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, fixture);
    QFETCH(QString, error);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QString fileName = folder.filePath(QStringLiteral("data.txt"));
    // Declared outside the switch so that the pipe is still there during the read and for the
    // count at the end. Being declared after folder, it is destroyed first, while the folder
    // holding its name still exists.
    std::unique_ptr<ReleasedPipe> pipe;
    switch (input) {
    case Input::Bytes: {
        // The file lives only in this block: its destructor flushes and closes it, so the bytes
        // are on disk before readDataFile opens the name. The size check catches a short write, as
        // on a full disk.
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        break;
    }
    case Input::Pipe:
        pipe = std::make_unique<ReleasedPipe>(fileName);
        QVERIFY(pipe->made());
        break;
    case Input::SparseFile:
        // The LL matters: 2 << 30 is 2147483648, one more than a 32-bit int can hold.
        QVERIFY(makeSparseFile(fileName, 2LL << 30));
        break;
    case Input::Folder:
        fileName = folder.path();
        break;
    // The name lies in a fresh folder and is left uncreated, which is all this case needs.
    case Input::Missing:
        break;
    case Input::EndlessDevice:
        fileName = QStringLiteral("/dev/zero");
        break;
    }
    try {
        const DataFileSettings settings = readDataFile(fileName.toStdString());
        // An empty error marks a row that must be read; a row with an expected message fails here
        // if the read succeeds.
        QVERIFY2(error.isEmpty(), "the file was read");
        bool ok = false;
        // The fixture goes through the in-memory decoder, so the test asks for the same settings
        // by both ways in, with the added rows making no difference.
        const DataFileSettings expected
            = decodeOrFail(fileBytes(fixturePath(fixture)).toStdString(), "fixture", ok);
        QVERIFY(ok);
        QCOMPARE(describe(settings), describe(expected));
    } catch (const DataFileError &refused) {
        // The path differs on each run, so the placeholder is filled in now, on this run's own
        // copy of the text. If a row that should be read is refused, error is empty and the
        // comparison fails showing the message.
        QCOMPARE(QString::fromStdString(refused.what()), error.replace("<file>", fileName));
    }
    // The pipe must have been refused without its helper counting a released reader. This stands
    // after the try so that it is checked once the refusal has been handled.
    if (pipe)
        QCOMPARE(pipe->releasedReaders(), 0);
}

// Runs the tests without creating an application object, so code tested here must not depend on
// one. The .moc include below is needed because the Q_OBJECT class is defined in a source file and
// not in a header.
QTEST_APPLESS_MAIN(TestDataFileCodec)

#include "tst_data_file_codec.moc"
