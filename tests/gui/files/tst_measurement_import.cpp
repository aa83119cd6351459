// SPDX-License-Identifier: GPL-3.0-or-later
// File > Import measurement…'s preview from the user's side: the file as read, a column chosen
// for a role changing what is imported, Cancel and a file that cannot be imported changing
// nothing, and a file whose columns cannot be told apart opening with its roles unset.
#include "gui/charts/form_probe.h"
#include "gui/files/io_test_support.h"
#include "gui/files/measurement_preview.h"
#include "test_helpers.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <vector>

using namespace quorvane;
using namespace quorvane::test;

using Values = std::vector<double>;

namespace {

// Three temperatures with n and p, as a spreadsheet writes them.
const char bothCarriers[] = "T [K],n [cm^-3],p [cm^-3]\n300,1e16,2e4\n200,8e15,3e3\n100,5e15,1e3\n";

// Sets the role lists as `choice` says ("n=0,p=2": a role not named keeps its column), then
// clicks Import, which does nothing while the reading cannot be imported, and else Cancel.
void choose(QDialog &dialog, const QString &choice)
{
    for (const QString &part : choice.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList roleAndColumn = part.split(QLatin1Char('='));
        auto *list = control<QComboBox>(&dialog, roleAndColumn[0] + QStringLiteral(" column"));
        const int index = list->findData(roleAndColumn[1].toULongLong());
        QVERIFY2(index >= 0, qPrintable(part));
        list->setCurrentIndex(index);
    }
    control<QPushButton>(&dialog, QStringLiteral("Import"))->click();
    if (dialog.result() != QDialog::Accepted)
        control<QPushButton>(&dialog, QStringLiteral("Cancel import"))->click();
}

QString verdictOf(const QDialog &dialog)
{
    return control<QLabel>(&dialog, QStringLiteral("Import verdict"))->text();
}

} // namespace

class TestMeasurementImport : public QObject, FileWindowFixture
{
    Q_OBJECT

private:
    QString written(const QString &name, const QByteArray &text)
    {
        return writtenFile(*m_folder, name, text);
    }
    void import(const QString &fileName) { importByMenu(*m_form, *m_dialogs, fileName); }

private slots:
    void init() { QVERIFY(openWindow()); }
    void cleanup() { closeWindow(); }

    // What the lists choose is what comes in; a choice the file cannot give is told in the
    // preview and imports nothing.
    void columnChoiceChangesWhatIsImported_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<Values>("temperatures"); // empty: nothing imported
        QTest::addColumn<Values>("electrons");
        QTest::addColumn<Values>("holes");
        QTest::addColumn<QString>("verdict"); // a part of the preview's verdict

        QTest::newRow("as guessed")
            << "both.csv"
            << "" << Values {300, 200, 100} << Values {1e16, 8e15, 5e15} << Values {2e4, 3e3, 1e3}
            << "Measured: both.csv, 3 temperatures";
        QTest::newRow("p none") << "both.csv"
                                << "p=0" << Values {300, 200, 100} << Values {1e16, 8e15, 5e15}
                                << Values {} << "Measured: both.csv, 3 temperatures";
        QTest::newRow("n none, p from column 2") << "both.csv"
                                                 << "n=0,p=2" << Values {300, 200, 100} << Values {}
                                                 << Values {1e16, 8e15, 5e15} << "3 temperatures";
        QTest::newRow("T none") << "both.csv"
                                << "T=0" << Values {} << Values {} << Values {} << "T";
        QTest::newRow("no header, T 1 and n 2")
            << fixturePath("unnamed_columns.txt") << "T=1,n=2" << Values {100, 200, 300}
            << Values {1e15, 2.5e16, 3.1e16} << Values {} << "3 temperatures";
        QTest::newRow("no header, unchosen") << fixturePath("unnamed_columns.txt") << ""
                                             << Values {} << Values {} << Values {} << "unset";
        QTest::newRow("script names, T 1 and n 2")
            << fixturePath("script_names.csv") << "T=1,n=2" << Values {100, 200}
            << Values {1e15, 2.5e16} << Values {} << "2 temperatures";
        QTest::newRow("Hall export as guessed")
            << fixturePath("hall_typed_latin1.txt") << "" << Values {100, 200}
            << Values {1e15, 2.5e16} << Values {}
            << "Measured: sample 7, 2 temperatures (1 row with ERROR left out)";
        QTest::newRow("Hall export, electrons read as holes")
            << fixturePath("hall_typed_latin1.txt") << "n=0,p=6" << Values {} << Values {}
            << Values {} << "hall_typed_latin1.txt:";
    }
    void columnChoiceChangesWhatIsImported()
    {
        QFETCH(QString, file);
        QFETCH(QString, choice);
        QFETCH(Values, temperatures);
        QFETCH(QString, verdict);
        if (!file.contains(QLatin1Char('/')))
            file = written(file, bothCarriers);
        QString shown;
        m_dialogs->dialogAnswer = [&](QDialog &dialog) {
            choose(dialog, choice);
            shown = verdictOf(dialog);
        };
        import(file);
        QCOMPARE(m_dialogs->dialogsRun, 1);
        QVERIFY2(m_dialogs->messages.isEmpty(), qPrintable(m_dialogs->messages.join('|')));
        QVERIFY2(shown.contains(verdict), qPrintable(shown));
        const auto &measurement = m_form->comparisons().measurement();
        if (temperatures.empty()) {
            QVERIFY(!measurement);
            return;
        }
        QVERIFY(measurement);
        QCOMPARE(measurement->temperatures, temperatures);
        QTEST(measurement->electrons, "electrons");
        QTEST(measurement->holes, "holes");
    }

    // The preview shows the rows as read, each column with its unit and the role it became,
    // and the rows left out with why.
    void previewShowsTheFileAsRead()
    {
        QStringList headers;
        QStringList firstRow;
        QStringList lists;
        QString leftOut;
        m_dialogs->dialogAnswer = [&](QDialog &dialog) {
            const auto *rows = control<QTableWidget>(&dialog, QStringLiteral("Rows as read"));
            for (int column = 0; column < rows->columnCount(); ++column) {
                headers.append(rows->horizontalHeaderItem(column)->text());
                firstRow.append(rows->item(0, column) ? rows->item(0, column)->text() : QString());
            }
            for (const char *role : {"T", "n", "p", "sigma_n", "sigma_p"})
                lists.append(control<QComboBox>(&dialog, QString::fromLatin1(role) + " column")
                                 ->currentText());
            leftOut
                = control<QPlainTextEdit>(&dialog, QStringLiteral("Rows left out"))->toPlainText();
            dialog.reject();
        };
        import(fixturePath("hall_typed_latin1.txt"));
        QCOMPARE(headers.size(), 7);
        QCOMPARE(headers.at(0), QStringLiteral("1: Temperature [K]\nT"));
        QCOMPARE(headers.at(1), QStringLiteral("2: Field [G]\n\u2014"));
        QCOMPARE(headers.at(5), QStringLiteral("6: Carrier Density [1/cm\u00b3]\nn"));
        QCOMPARE(firstRow.at(0), QStringLiteral("100"));
        QCOMPARE(firstRow.at(5), QStringLiteral("1.0E+15"));
        QCOMPARE(lists,
                 (QStringList {"1: Temperature [K]", "6: Carrier Density [1/cm\u00b3]", "none",
                               "none", "none"}));
        QVERIFY2(leftOut.startsWith("line 23: ") && leftOut.contains("ERROR"), qPrintable(leftOut));
        QVERIFY(!m_form->comparisons().measurement());
    }

    // Cancel leaves the window as it was: the measurement, its points and the status line.
    void cancelChangesNothing()
    {
        import(written("first.csv", bothCarriers));
        const auto before = m_form->comparisons().measurement();
        QVERIFY(before);
        const QString status = readOut(*m_form);
        const ChartSeries &points = series(*m_form, "inverseElectronMeasured");
        const int count = points.count();

        m_dialogs->dialogAnswer = [](QDialog &dialog) {
            control<QComboBox>(&dialog, QStringLiteral("p column"))->setCurrentIndex(0);
            control<QPushButton>(&dialog, QStringLiteral("Cancel import"))->click();
        };
        import(written("second.csv", "T,n\n400,1e17\n"));
        QCOMPARE(m_dialogs->dialogsRun, 2);
        QCOMPARE(m_form->comparisons().measurement(), before);
        QCOMPARE(readOut(*m_form), status);
        QCOMPARE(points.count(), count);
        QVERIFY(m_dialogs->messages.isEmpty());
    }

    // A file whose columns cannot be told apart opens the preview with the roles unset, saying
    // which are missing, and Import stays off until they are chosen.
    void unsetRolesSayWhichAreMissing_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("no T column")
            << QByteArray("n,p\n1e16,1e4\n")
            << "unset.csv:1: the header has no T column; the role T is unset";
        QTest::newRow("unknown name") << QByteArray("T,density\n300,1e16\n") << "n or p";
    }
    void unsetRolesSayWhichAreMissing()
    {
        QFETCH(QByteArray, text);
        QString shown;
        bool importable = true;
        m_dialogs->dialogAnswer = [&](QDialog &dialog) {
            shown = verdictOf(dialog);
            importable = control<QPushButton>(&dialog, QStringLiteral("Import"))->isEnabled();
            dialog.accept(); // as a key press would: refused while the roles are unset
        };
        import(written("unset.csv", text));
        QCOMPARE(m_dialogs->dialogsRun, 1);
        QVERIFY2(shown.contains(QStringLiteral("unset")), qPrintable(shown));
        QFETCH(QString, verdict);
        QVERIFY2(shown.contains(verdict), qPrintable(shown));
        QVERIFY(!importable);
        QVERIFY(!m_form->comparisons().measurement());
        QVERIFY(m_dialogs->messages.isEmpty());
    }
};

QTEST_MAIN(TestMeasurementImport)
#include "tst_measurement_import.moc"
