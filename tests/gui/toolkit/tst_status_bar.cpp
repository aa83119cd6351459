// SPDX-License-Identifier: GPL-3.0-or-later
// The status line as accessibility tools read it: each panel is named by the text it shows and
// keeps its role as its description.

#include "gui/main_window.h"
#include "gui/window_shell.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QTest>

using namespace quorvane;
using namespace quorvane::test;

class TestStatusBar : public QObject
{
    Q_OBJECT

private slots:
    void panelIsNamedByItsText_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("text");
        QTest::newRow("message with a menu command's hint") << "Status message"
                                                            << "Calculation";
        QTest::newRow("percentage empty at start") << "Progress percentage" << QString();
    }
    void panelIsNamedByItsText()
    {
        QFETCH(QString, role);
        QFETCH(QString, text);
        MainWindow form;
        form.menuActions().run->hover();
        QLabel *panel = control<QLabel>(&form, role);
        QCOMPARE(panel->text(), text);
        QAccessibleInterface *readable = QAccessible::queryAccessibleInterface(panel);
        QVERIFY(readable);
        QCOMPARE(readable->text(QAccessible::Name), text);
        QCOMPARE(readable->text(QAccessible::Description), role);
        QCOMPARE(readable->role(), QAccessible::StaticText);
    }
};

QTEST_MAIN(TestStatusBar)
#include "tst_status_bar.moc"
