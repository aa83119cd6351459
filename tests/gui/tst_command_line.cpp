// SPDX-License-Identifier: GPL-3.0-or-later
// The window program's command line, read before the application object exists: FILE,
// --help, --version, Qt's own options passed through, anything else refused.

#include "gui/command_line.h"

#include <QStringList>
#include <QTest>

using namespace quorvane;

using Action = WindowCommandLine::Action;
// Makes the enum known to Qt's meta-type system, so that it can be a column of the test table and
// come back out through QFETCH.
Q_DECLARE_METATYPE(quorvane::WindowCommandLine::Action)

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void readsTheCommandLine_data();
    void readsTheCommandLine();
};

// Action, fileName and problem are compared for each row, so a row that ends in help or an error
// also fixes which FILE is reported with it.
void TestCommandLine::readsTheCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("problem");

    QTest::newRow("nothing") << QStringList {} << Action::StartWindow << ""
                             << "";
    QTest::newRow("FILE") << QStringList {"run.txt"} << Action::StartWindow << "run.txt"
                          << "";
    QTest::newRow("--help") << QStringList {"--help"} << Action::PrintHelp << ""
                            << "";
    // Asking for help does not drop a FILE read before it: the action is PrintHelp and fileName is
    // still "run.txt".
    QTest::newRow("-h after FILE")
        << QStringList {"run.txt", "-h"} << Action::PrintHelp << "run.txt"
        << "";
    QTest::newRow("--version") << QStringList {"--version"} << Action::PrintVersion << ""
                               << "";
    QTest::newRow("--bogus") << QStringList {"--bogus"} << Action::Wrong << ""
                             << "unknown option \"--bogus\"";
    // An unknown option decides the result even when --help follows it.
    QTest::newRow("-x before --help") << QStringList {"-x", "--help"} << Action::Wrong << ""
                                      << "unknown option \"-x\"";
    // The single-dash spelling is refused, although "--version" is accepted.
    QTest::newRow("-version with one dash") << QStringList {"-version"} << Action::Wrong << ""
                                            << "unknown option \"-version\"";
    // The first FILE stays in fileName, and the message names both in the order given.
    QTest::newRow("two FILEs") << QStringList {"a.txt", "b.txt"} << Action::Wrong << "a.txt"
                               << "more than one FILE: \"a.txt\" and \"b.txt\"";
    // -platform takes the next argument as its value. Were "offscreen" read as a FILE, "run.txt"
    // would be the second one and the action Wrong.
    QTest::newRow("-platform offscreen FILE")
        << QStringList {"-platform", "offscreen", "run.txt"} << Action::StartWindow << "run.txt"
        << "";
    // A value joined with "=" uses up no further argument, and -reverse has none, so "run.txt" is
    // still the FILE.
    QTest::newRow("--style=fusion -reverse FILE")
        << QStringList {"--style=fusion", "-reverse", "run.txt"} << Action::StartWindow << "run.txt"
        << "";
    // The value may look like an option: the same "-x" is refused when it stands alone.
    QTest::newRow("-qwindowtitle -x FILE")
        << QStringList {"-qwindowtitle", "-x", "run.txt"} << Action::StartWindow << "run.txt"
        << "";
    // After "--" a leading dash has no meaning, so "-h" is a file name here and not a request for
    // help.
    QTest::newRow("-- then a FILE named -h")
        << QStringList {"--", "-h"} << Action::StartWindow << "-h"
        << "";
    QTest::newRow("FILE named -") << QStringList {"-"} << Action::StartWindow << "-"
                                  << "";
}

void TestCommandLine::readsTheCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(QString, fileName);
    QFETCH(QString, problem);
    std::vector<std::string> argumentList;
    // The parser takes standard strings, and the list starts with the first real argument, without
    // the program's name.
    for (const QString &argument : arguments)
        argumentList.push_back(argument.toStdString());

    const WindowCommandLine commandLine = parseWindowCommandLine(argumentList);

    QCOMPARE(commandLine.action, action);
    QCOMPARE(QString::fromStdString(commandLine.fileName), fileName);
    QCOMPARE(QString::fromStdString(commandLine.problem), problem);
}

// The parser works on plain strings, so a main without a GUI application is enough.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
