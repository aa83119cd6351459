// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/about/about_box.h"
#include "gui/main_window.h"
#include "gui/window_controls.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace quorvane;
using namespace quorvane::test;

// The About box: modal, centred the first time, then placed by the main window.
class TestAboutBox : public QObject
{
    Q_OBJECT

private slots:
    void placement()
    {
        MainWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Place the outer frame, as the designed position and size mean it.
        form.move(164, 213);
        form.resize(QSize(653, 490) - (form.frameGeometry().size() - form.size()));
        QCOMPARE(form.frameGeometry(), QRect(164, 213, 653, 490));

        const QPoint first = showAndClose(form);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(qAbs(first.x() + 296 / 2 - screen.center().x()) <= 8, "first showing centred");
        QVERIFY2(qAbs(first.y() + 176 / 2 - screen.center().y()) <= 40, "first showing centred");

        QCOMPARE(showAndClose(form), QPoint(327, 335));
        form.move(100, 50);
        QCOMPARE(showAndClose(form), QPoint(100 + 163, 50 + 122));
    }

    void contents()
    {
        AboutBox box;
        QCOMPARE(box.windowTitle(), QStringLiteral("About"));
        QVERIFY(okButton(box)->isDefault());
        const auto *changes = control<QPlainTextEdit>(&box, "Changes of this version");
        QCOMPARE(changes->toPlainText().split(QLatin1Char('\n')),
                 (QStringList {QStringLiteral("Version1.10"),
                               QStringLiteral("・The function of a thread was added."),
                               QStringLiteral("・The function of a pointer was added."),
                               QStringLiteral("・Impurities addition of the same kind was "),
                               QStringLiteral("restricted.")}));
        QVERIFY(changes->isReadOnly());
        // Every label, in the order they stand: the designed ones, then the licence.
        QStringList labels;
        for (const QLabel *label : box.findChildren<QLabel *>())
            labels << label->text();
        QCOMPARE(labels,
                 (QStringList {QStringLiteral("Now"), QStringLiteral("Printing"),
                               QStringLiteral("Quorvane"), QStringLiteral("Version: 1.10"),
                               QStringLiteral("Semiconductor carrier statistics"),
                               QStringLiteral("License: GPL-3.0-or-later, with no warranty")}));
    }

private:
    static QPushButton *okButton(const AboutBox &box)
    {
        return control<QPushButton>(&box, QStringLiteral("OK"));
    }

    // Runs Help > Version and presses OK once the box is up; returns where it stood.
    QPoint showAndClose(MainWindow &form)
    {
        QPoint shownAt(-1, -1);
        bool wasModal = false;
        // The window's own box, made with the window and hidden until Version shows it.
        AboutBox *box = form.findChild<AboutBox *>();
        if (!box)
            qFatal("The window has no About box");
        QTimer::singleShot(0, box, [&] {
            shownAt = box->pos();
            wasModal = box->isModal() && box->isVisible();
            okButton(*box)->click();
        });
        form.menuActions().version->trigger();
        [&] {
            QVERIFY(wasModal);
        }();
        return shownAt;
    }
};

QTEST_MAIN(TestAboutBox)
#include "tst_about_box.moc"
