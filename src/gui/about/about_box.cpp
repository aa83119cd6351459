// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/about/about_box.h"

#include "core/version.h"

#include "gui/toolkit/widget_helpers.h"

#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>

using namespace quorvane;

namespace {

// The box was drawn for a 12-pixel window font, its title at 16 pixels and the words in the
// picture at 12: `scale` keeps those proportions to whatever size the window font has.
QFont centuryFont(const QFont &windowFont, double scale, bool italic)
{
    QFont font = windowFont;
    font.setFamilies({QStringLiteral("Century"), QStringLiteral("Century Schoolbook"),
                      QStringLiteral("C059"), QStringLiteral("serif")});
    if (windowFont.pointSizeF() > 0)
        font.setPointSizeF(windowFont.pointSizeF() * scale);
    else
        font.setPixelSize(qRound(windowFont.pixelSize() * scale));
    font.setItalic(italic);
    return font;
}

QLabel *makeBoxLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

AboutBox::AboutBox(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("About"));
    setModal(true);
    setFont(windowFont());

    // Sizes follow the texts: the designed 296 x 176 is the least the box takes, and it
    // grows, fixed to its contents, where a larger font needs more.
    auto *fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->setSizeConstraint(QLayout::SetFixedSize);
    auto *panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    panel->setMinimumSize(296, 176);
    fill->addWidget(panel);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(6, 6, 6, 4);
    grid->setHorizontalSpacing(7);
    grid->setVerticalSpacing(3);

    // A white square standing in for the program's picture.
    auto *picture = new QFrame(panel);
    picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    picture->setAutoFillBackground(true);
    QPalette white = picture->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    picture->setPalette(white);
    picture->setAccessibleName(QStringLiteral("Now Printing"));
    auto *pictureTopWord = makeBoxLabel(QStringLiteral("Now"), picture);
    auto *pictureBottomWord = makeBoxLabel(QStringLiteral("Printing"), picture);
    auto *words = new QVBoxLayout(picture);
    words->setContentsMargins(4, 4, 4, 4);
    words->setSpacing(4);
    for (QLabel *word : {pictureTopWord, pictureBottomWord}) {
        word->setFont(centuryFont(font(), 1.0, false));
        word->setAlignment(Qt::AlignCenter);
        words->addWidget(word);
    }
    const QSize wordsSize
        = words->minimumSize() + 2 * QSize(picture->frameWidth(), picture->frameWidth());
    const int side = std::max({57, wordsSize.width(), wordsSize.height()});
    picture->setFixedSize(side, side);
    grid->addWidget(picture, 0, 0, Qt::AlignLeft | Qt::AlignTop);

    auto *productName = makeBoxLabel(QStringLiteral("Quorvane"), panel);
    productName->setFont(centuryFont(font(), 4.0 / 3.0, true));
    QPalette black = productName->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    productName->setPalette(black);
    grid->addWidget(productName, 0, 1, Qt::AlignLeft | Qt::AlignTop);
    auto *version = makeBoxLabel(QStringLiteral("Version: 1.10"), panel);
    grid->addWidget(version, 1, 0, 1, 2, Qt::AlignRight);
    auto *comments = makeBoxLabel(QStringLiteral("Semiconductor carrier statistics"), panel);
    comments->setIndent(8);
    grid->addWidget(comments, 2, 0, 1, 2);

    // The button sits on the panel, as drawn; the layout that places it makes it a child.
    auto *okButton = new QPushButton(QStringLiteral("OK"), panel);
    okButton->setDefault(true);
    setDesignedSize(okButton, QSize(66, 21));
    okButton->setAccessibleName(QStringLiteral("OK"));
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    grid->addWidget(okButton, 3, 0, 1, 2, Qt::AlignHCenter);

    auto *changes = new QPlainTextEdit(panel);
    changes->setReadOnly(true);
    changes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    changes->setLineWrapMode(QPlainTextEdit::NoWrap);
    changes->setAccessibleName(QStringLiteral("Changes of this version"));
    changes->setPlainText(QStringLiteral("Version1.10\n"
                                         "・The function of a thread was added.\n"
                                         "・The function of a pointer was added.\n"
                                         "・Impurities addition of the same kind was \n"
                                         "restricted."));
    // Three lines show at a time, as designed, and every line shows whole without scrolling
    // sideways.
    const QFontMetrics metrics = changes->fontMetrics();
    int longestLine = 0;
    for (const QString &line : changes->toPlainText().split(QLatin1Char('\n')))
        longestLine = std::max(longestLine, metrics.size(0, line).width());
    const int documentMargins = 2 * qCeil(changes->document()->documentMargin());
    const int frames = 2 * changes->frameWidth();
    changes->setMinimumWidth(std::max(281,
                                      longestLine + documentMargins + frames
                                          + changes->verticalScrollBar()->sizeHint().width()));
    changes->setFixedHeight(std::max(49, 3 * metrics.lineSpacing() + documentMargins + frames));
    grid->addWidget(changes, 4, 0, 1, 2);
    grid->setRowStretch(4, 1);
    // The licence, below the designed labels: an interactive program shows its legal notice.
    auto *licence
        = makeBoxLabel(QString::fromUtf8(LicenceLine.data(), qsizetype(LicenceLine.size())), panel);
    licence->setIndent(8);
    grid->addWidget(licence, 5, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    // Sized now, so the first showing is centred on the size it will have.
    layout()->activate();
}

int AboutBox::showModalFor(const QWidget *mainWindow)
{
    if (m_shownBefore) {
        const QRect main = mainWindow->frameGeometry();
        move(int(main.left() + main.width() / 4.0), int(main.top() + main.height() / 4.0));
    } else {
        const QScreen *screen
            = mainWindow->screen() ? mainWindow->screen() : QGuiApplication::primaryScreen();
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
        m_shownBefore = true;
    }
    return exec();
}
