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
    bandgapLawLabel = new QFrame(this);
    bandgapLawLabel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    bandgapLawLabel->setLineWidth(2);
    bandgapLawLabel->setMinimumSize(296, 176);
    fill->addWidget(bandgapLawLabel);
    auto *grid = new QGridLayout(bandgapLawLabel);
    grid->setContentsMargins(6, 6, 6, 4);
    grid->setHorizontalSpacing(7);
    grid->setVerticalSpacing(3);

    // A white square standing in for the program's picture.
    materialConstantsPanel = new QFrame(bandgapLawLabel);
    materialConstantsPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    materialConstantsPanel->setAutoFillBackground(true);
    QPalette white = materialConstantsPanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    materialConstantsPanel->setPalette(white);
    materialConstantsPanel->setAccessibleName(QStringLiteral("Now Printing"));
    acceptorEnergyLabel = makeBoxLabel(QStringLiteral("Now"), materialConstantsPanel);
    acceptorDensityLabel = makeBoxLabel(QStringLiteral("Printing"), materialConstantsPanel);
    auto *words = new QVBoxLayout(materialConstantsPanel);
    words->setContentsMargins(4, 4, 4, 4);
    words->setSpacing(4);
    for (QLabel *word : {acceptorEnergyLabel, acceptorDensityLabel}) {
        word->setFont(centuryFont(font(), 1.0, false));
        word->setAlignment(Qt::AlignCenter);
        words->addWidget(word);
    }
    const QSize wordsSize = words->minimumSize()
        + 2 * QSize(materialConstantsPanel->frameWidth(), materialConstantsPanel->frameWidth());
    const int side = std::max({57, wordsSize.width(), wordsSize.height()});
    materialConstantsPanel->setFixedSize(side, side);
    grid->addWidget(materialConstantsPanel, 0, 0, Qt::AlignLeft | Qt::AlignTop);

    ProductName = makeBoxLabel(QStringLiteral("Quorvane"), bandgapLawLabel);
    ProductName->setFont(centuryFont(font(), 4.0 / 3.0, true));
    QPalette black = ProductName->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    ProductName->setPalette(black);
    grid->addWidget(ProductName, 0, 1, Qt::AlignLeft | Qt::AlignTop);
    Version = makeBoxLabel(QStringLiteral("Version: 1.10"), bandgapLawLabel);
    grid->addWidget(Version, 1, 0, 1, 2, Qt::AlignRight);
    Comments = makeBoxLabel(QStringLiteral("Semiconductor carrier statistics"), bandgapLawLabel);
    Comments->setIndent(8);
    grid->addWidget(Comments, 2, 0, 1, 2);

    // The button sits on the panel, as drawn; the layout that places it makes it a child.
    OKButton = new QPushButton(QStringLiteral("OK"), bandgapLawLabel);
    OKButton->setDefault(true);
    setDesignedSize(OKButton, QSize(66, 21));
    OKButton->setAccessibleName(QStringLiteral("OK"));
    connect(OKButton, &QPushButton::clicked, this, &AboutBox::OKButtonClick);
    grid->addWidget(OKButton, 3, 0, 1, 2, Qt::AlignHCenter);

    lineBuffer = new QPlainTextEdit(bandgapLawLabel);
    lineBuffer->setReadOnly(true);
    lineBuffer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lineBuffer->setLineWrapMode(QPlainTextEdit::NoWrap);
    lineBuffer->setAccessibleName(QStringLiteral("Changes of this version"));
    lineBuffer->setPlainText(QStringLiteral("Version1.10\n"
                                            "・The function of a thread was added.\n"
                                            "・The function of a pointer was added.\n"
                                            "・Impurities addition of the same kind was \n"
                                            "restricted."));
    // Three lines show at a time, as designed, and every line shows whole without scrolling
    // sideways.
    const QFontMetrics metrics = lineBuffer->fontMetrics();
    int longestLine = 0;
    for (const QString &line : lineBuffer->toPlainText().split(QLatin1Char('\n')))
        longestLine = std::max(longestLine, metrics.size(0, line).width());
    const int documentMargins = 2 * qCeil(lineBuffer->document()->documentMargin());
    const int frames = 2 * lineBuffer->frameWidth();
    lineBuffer->setMinimumWidth(
        std::max(281,
                 longestLine + documentMargins + frames
                     + lineBuffer->verticalScrollBar()->sizeHint().width()));
    lineBuffer->setFixedHeight(std::max(49, 3 * metrics.lineSpacing() + documentMargins + frames));
    grid->addWidget(lineBuffer, 4, 0, 1, 2);
    grid->setRowStretch(4, 1);
    // The licence, below the designed labels: an interactive program shows its legal notice.
    auto *licence = makeBoxLabel(
        QString::fromUtf8(LicenceLine.data(), qsizetype(LicenceLine.size())), bandgapLawLabel);
    licence->setIndent(8);
    grid->addWidget(licence, 5, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    // Sized now, so the first showing is centred on the size it will have.
    layout()->activate();
}

int AboutBox::ShowModalFor(const QWidget *mainWindow)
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

void AboutBox::OKButtonClick()
{
    accept();
}
