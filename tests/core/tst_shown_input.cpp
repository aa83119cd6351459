// SPDX-License-Identifier: GPL-3.0-or-later
// Input as a message shows it: the start of a long text, control bytes and bytes that are no
// UTF-8 escaped, every well-formed character kept whole.

#include "core/shown_input.h"

#include <QTest>

#include <string>

using namespace quorvane;

// Feeds raw bytes to shownInput and compares the result byte for byte, covering the cut after 40
// characters, the escapes for control bytes and the treatment of malformed UTF-8. quotedInput gets
// one check, that it adds double quotes around the same escaped text. Both sides are QByteArray,
// so input that is no valid text survives the trip through the table.
class TestShownInput : public QObject
{
    Q_OBJECT

private slots:
    void shownInput_data();
    void shownInput();
    void quotedInput();
};

void TestShownInput::shownInput_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("shown");

    QTest::newRow("plain") << QByteArray("1e15") << QByteArray("1e15");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("40 characters") << QByteArray(40, 'a') << QByteArray(40, 'a');
    // Exactly 40 characters pass whole, and the forty-first is replaced by an ellipsis.
    QTest::newRow("41 characters") << QByteArray(41, 'a') << QByteArray(40, 'a') + "\u2026";
    QTest::newRow("10 MB") << QByteArray(10 << 20, '1') << QByteArray(40, '1') + "\u2026";
    QTest::newRow("CR LF tab") << QByteArray("n\r\n\t1") << QByteArray("n\\r\\n\\t1");
    // The explicit length keeps the embedded NULs, at which a plain literal would end after the T.
    QTest::newRow("NUL") << QByteArray("T\0,\0n", 5) << QByteArray("T\\x00,\\x00n");
    // The literals are split because a hex escape takes in every hex digit after it: \x1f9 would
    // be one escape, not a byte followed by 9.
    QTest::newRow("unit separator and DEL") << QByteArray("45\x1f"
                                                          "9\x7f")
                                            << QByteArray("45\\x1F9\\x7F");
    QTest::newRow("UTF-16 byte order mark") << QByteArray("\xff\xfeT") << QByteArray("\\xFF\\xFET");
    QTest::newRow("two-, three-, four-byte characters")
        << QByteArray("\xc2\xb5m \xe2\x82\xac \xf0\x9f\x98\x80")
        << QByteArray("\xc2\xb5m \xe2\x82\xac \xf0\x9f\x98\x80");
    // An escape counts as the one character it stands for.
    QTest::newRow("40 CRs and one more")
        << QByteArray(41, '\r') << QByteArray("\\r").repeated(40) + "\u2026";
    // The limit counts characters and not bytes: the 40 signs kept here are 120 bytes long.
    QTest::newRow("42 euro signs") << QByteArray("\xe2\x82\xac").repeated(42)
                                   << QByteArray("\xe2\x82\xac").repeated(40) + "\u2026";
    QTest::newRow("Latin-1 micro sign") << QByteArray("\xb5m") << QByteArray("\\xB5m");
    // A lead byte with nothing after it is escaped by itself, and the reader must not look past
    // the end for the rest.
    QTest::newRow("cut two-byte character") << QByteArray("a\xc3") << QByteArray("a\\xC3");
    // C0 80 has the shape of a two-byte character but encodes a value that fits in one byte. UTF-8
    // forbids such forms, so each byte is escaped.
    QTest::newRow("overlong NUL") << QByteArray("\xc0\x80") << QByteArray("\\xC0\\x80");
    QTest::newRow("overlong slash in three bytes")
        << QByteArray("\xe0\x80\xaf") << QByteArray("\\xE0\\x80\\xAF");
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << QByteArray("\\xED\\xA0\\x80");
    QTest::newRow("beyond U+10FFFF")
        << QByteArray("\xf4\x90\x80\x80") << QByteArray("\\xF4\\x90\\x80\\x80");
    // The parenthesis is no continuation byte, so only the lead byte is escaped and the ASCII
    // character is kept.
    QTest::newRow("lead byte before ASCII") << QByteArray("\xe2(") << QByteArray("\\xE2(");
}

void TestShownInput::shownInput()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, shown);
    QCOMPARE(QByteArray::fromStdString(quorvane::shownInput(input.toStdString())), shown);
}

void TestShownInput::quotedInput()
{
    // The carriage return becomes a visible backslash and r before the quotes are added.
    QCOMPARE(quorvane::quotedInput("a\rb"), std::string("\"a\\rb\""));
}

QTEST_APPLESS_MAIN(TestShownInput)
#include "tst_shown_input.moc"
