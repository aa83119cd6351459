// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/number_parse.h"
#include "gui/fake_dialogs.h"
#include "gui/main_window.h"
#include "gui/quorvane_application.h"
#include "gui/settings/input_model_support.h"
#include "gui/toolkit/guarded_call.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <stdexcept>

using namespace quorvane;

using quorvane::test::settingsOf;
using quorvane::test::typeOver;

namespace {

class Thrower : public QObject
{
public:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            throw std::runtime_error("boom");
        if (event->type() == QEvent::User + 1)
            quorvane::parseNumber("12x");
        return QObject::event(event);
    }
};

} // namespace

// An exception escaping an event handler is shown in a message box; the loop goes on.
class TestErrorDisplay : public QObject
{
    Q_OBJECT

private slots:
    void escapingExceptionIsShownAndLoopContinues()
    {
        FakeDialogs dialogs;
        Thrower thrower;
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::Type(QEvent::User + 1)));
        bool laterEventRan = false;
        QTimer::singleShot(0, this, [&] { laterEventRan = true; });
        QTRY_VERIFY(laterEventRan);
        QCOMPARE(dialogs.messages.size(), 2);
        QCOMPARE(dialogs.messages.at(0), QStringLiteral("Quorvane: boom"));
        QVERIFY2(dialogs.messages.at(1).contains(QStringLiteral("12x")),
                 qPrintable(dialogs.messages.at(1)));
    }

    // A handler's exception must not leave through Qt's signal emission (Qt's code has no
    // clean-ups for it and leaks its guards): the menu command shows it and returns.
    void handlerExceptionStopsAtTheMenuCommand()
    {
        FakeDialogs dialogs;
        MainWindow form;
        typeOver(settingsOf(form).startTemperatureEdit, QStringLiteral("12x"));
        bool escaped = false;
        try {
            form.menuActions().run->trigger();
        } catch (...) {
            escaped = true;
        }
        QVERIFY(!escaped);
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY2(dialogs.messages.first().startsWith(QStringLiteral("Quorvane: ")),
                 qPrintable(dialogs.messages.first()));
        QCOMPARE(form.runController()->state(), RunState::Idle);
    }

    // A handler that fails inside another one, started by a signal the outer one emits: the
    // failure is shown once, where it is caught, and the outer handler goes on after the signal.
    void nestedHandlerFailureIsShownWhereCaught()
    {
        FakeDialogs dialogs;
        QAction change;
        QObject::connect(&change, &QAction::triggered, &change,
                         [] { quorvane::guardedCall([] { throw std::runtime_error("inner"); }); });
        bool outerWentOn = false;
        bool escaped = false;
        try {
            quorvane::guardedCall([&] {
                change.trigger();
                outerWentOn = true;
            });
        } catch (...) {
            escaped = true;
        }
        QVERIFY(!escaped);
        QVERIFY(outerWentOn);
        QCOMPARE(dialogs.messages, QStringList {QStringLiteral("Quorvane: inner")});
    }
};

int main(int argc, char *argv[])
{
    QuorvaneApplication application(argc, argv);
    TestErrorDisplay test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_error_display.moc"
