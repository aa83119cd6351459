// SPDX-License-Identifier: GPL-3.0-or-later
// Files the window is handed that are no files of its own, at each of its doors (File > Open,
// File > Import measurement..., a drop on the window): a named pipe, an endless device, a 2 GiB
// sparse file, a measurement of one 10 MB line, UTF-16 text without its byte order mark. Each is
// refused at once with one short message naming the file, free of control bytes, and the window
// keeps what it had.

#include "gui/files/io_test_support.h"
#include "special_files.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <memory>

using namespace quorvane;
using namespace quorvane::test;

namespace {

enum class Door { Open, Import, Drop };
enum class Input { Pipe, EndlessDevice, SparseFile, TenMegabyteLine, Utf16 };

// A measurement of one row whose temperature is 10 MB of digits.
QByteArray tenMegabyteLine()
{
    return "T,n\n" + QByteArray(10 << 20, '1') + ",1e15\n";
}

// Without its byte order mark: a measurement in UTF-16 with one is read.
QByteArray utf16Measurement()
{
    QByteArray bytes;
    for (const char byte : QByteArray("T,n\r\n100,1e15\r\n"))
        bytes.append(byte).append('\0');
    return bytes;
}

bool hasControlCharacter(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20; });
}

} // namespace

Q_DECLARE_METATYPE(Door)
Q_DECLARE_METATYPE(Input)

class TestInputFiles : public QObject, FileWindowFixture
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(openWindow()); }
    void cleanup() { closeWindow(); }

    void refusedAtEveryDoor_data();
    void refusedAtEveryDoor();

private:
    // Hands the file in at `door`; false when a drop of it was not even taken.
    [[nodiscard]] bool enter(Door door, const QString &fileName);
};

bool TestInputFiles::enter(Door door, const QString &fileName)
{
    switch (door) {
    case Door::Open:
        m_dialogs->fileNames = {fileName};
        m_form->menuActions().open->trigger();
        return true;
    case Door::Import:
        m_dialogs->fileNames = {fileName};
        m_form->menuActions().importMeasurement->trigger();
        return true;
    case Door::Drop: {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(fileName)});
        QDragEnterEvent enterEvent(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton,
                                   Qt::NoModifier);
        QApplication::sendEvent(m_form.get(), &enterEvent);
        if (!enterEvent.isAccepted())
            return false;
        QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_form.get(), &drop);
        // The window imports once the drop has ended.
        QCoreApplication::processEvents();
        return true;
    }
    }
    return false;
}

void TestInputFiles::refusedAtEveryDoor_data()
{
    QTest::addColumn<Door>("door");
    QTest::addColumn<Input>("input");
    QTest::addColumn<QString>("reason");

    const struct
    {
        const char *name;
        Door door;
    } doors[] = {{"Open", Door::Open}, {"Import", Door::Import}, {"drop", Door::Drop}};
    for (const auto &door : doors) {
        const bool open = door.door == Door::Open;
        QTest::addRow("%s, named pipe", door.name)
            << door.door << Input::Pipe << "it is not a regular file";
        QTest::addRow("%s, /dev/zero", door.name)
            << door.door << Input::EndlessDevice << "it is not a regular file";
        QTest::addRow("%s, 2 GiB sparse file", door.name)
            << door.door << Input::SparseFile
            << (open ? "is UTF-16 (or binary)" : "is larger than 16 MiB");
        QTest::addRow("%s, one 10 MB line", door.name)
            << door.door << Input::TenMegabyteLine
            << (open ? "longer than the 32767 characters a box can take"
                     : "\"" + QString(40, QLatin1Char('1')) + QChar(0x2026)
                        + "\" in the T column is not a finite number");
        QTest::addRow("%s, UTF-16", door.name)
            << door.door << Input::Utf16
            << (open ? "is UTF-16 (or binary)"
                     : "holds NUL bytes: it is binary, or UTF-16 without a byte order mark");
    }
}

void TestInputFiles::refusedAtEveryDoor()
{
    QFETCH(Door, door);
    QFETCH(Input, input);
    QFETCH(QString, reason);
    // What the window has before: a measurement and typed donors.
    const QString measured = m_folder->filePath(QStringLiteral("measured.csv"));
    QVERIFY(writeFile(measured, "T,n\n300,1e16\n200,8e15\n"));
    QVERIFY(enter(Door::Import, measured));
    const auto measurement = m_form->comparisons().measurement();
    QVERIFY(measurement);
    const std::vector<ImpurityLevel> donors = {{"P", "45", "2E16"}};
    m_form->donorPanel().setLevels(donors);

    QString fileName = m_folder->filePath(QStringLiteral("input.csv"));
    std::unique_ptr<ReleasedPipe> pipe;
    switch (input) {
    case Input::Pipe:
        pipe = std::make_unique<ReleasedPipe>(fileName);
        QVERIFY(pipe->made());
        break;
    case Input::EndlessDevice:
        fileName = QStringLiteral("/dev/zero");
        break;
    case Input::SparseFile:
        QVERIFY(makeSparseFile(fileName, 2LL << 30));
        break;
    case Input::TenMegabyteLine:
        QVERIFY(writeFile(fileName, tenMegabyteLine()));
        break;
    case Input::Utf16:
        QVERIFY(writeFile(fileName, utf16Measurement()));
        break;
    }

    QVERIFY(enter(door, fileName));

    QCOMPARE(m_dialogs->messages.size(), 1);
    const QString message = m_dialogs->messages.first();
    QCOMPARE(m_dialogs->captions.first(), errorCaption());
    QVERIFY2(message.contains(reason), qPrintable(message));
    const QString named = door == Door::Open ? fileName : QFileInfo(fileName).fileName();
    QVERIFY2(message.contains(named), qPrintable(message));
    QVERIFY2(message.size() < 300, qPrintable(message.left(300)));
    QVERIFY2(!hasControlCharacter(message), qPrintable(message));
    if (pipe)
        QCOMPARE(pipe->releasedReaders(), 0);
    QCOMPARE(m_form->comparisons().measurement(), measurement);
    QCOMPARE(m_form->donorPanel().levels(), donors);
    QCOMPARE(m_form->runController()->state(), RunState::Idle);
}

QTEST_MAIN(TestInputFiles)
#include "tst_input_files.moc"
