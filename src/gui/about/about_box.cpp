#include "gui/about/about_box.h"

#include "gui/main_window.h"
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

TAboutBox::TAboutBox(QWidget *parent)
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
    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(2);
    Panel1->setMinimumSize(296, 176);
    fill->addWidget(Panel1);
    auto *grid = new QGridLayout(Panel1);
    grid->setContentsMargins(6, 6, 6, 4);
    grid->setHorizontalSpacing(7);
    grid->setVerticalSpacing(3);

    // A white square standing in for the program's picture.
    Panel2 = new QFrame(Panel1);
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel2->setAutoFillBackground(true);
    QPalette white = Panel2->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    Panel2->setPalette(white);
    Panel2->setAccessibleName(QStringLiteral("Now Printing"));
    Label3 = makeBoxLabel(QStringLiteral("Now"), Panel2);
    Label4 = makeBoxLabel(QStringLiteral("Printing"), Panel2);
    auto *words = new QVBoxLayout(Panel2);
    words->setContentsMargins(4, 4, 4, 4);
    words->setSpacing(4);
    for (QLabel *word : {Label3, Label4}) {
        word->setFont(centuryFont(font(), 1.0, false));
        word->setAlignment(Qt::AlignCenter);
        words->addWidget(word);
    }
    const QSize wordsSize
        = words->minimumSize() + 2 * QSize(Panel2->frameWidth(), Panel2->frameWidth());
    const int side = std::max({57, wordsSize.width(), wordsSize.height()});
    Panel2->setFixedSize(side, side);
    grid->addWidget(Panel2, 0, 0, Qt::AlignLeft | Qt::AlignTop);

    ProductName = makeBoxLabel(QStringLiteral("Quorvane"), Panel1);
    ProductName->setFont(centuryFont(font(), 4.0 / 3.0, true));
    QPalette black = ProductName->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    ProductName->setPalette(black);
    grid->addWidget(ProductName, 0, 1, Qt::AlignLeft | Qt::AlignTop);
    Version = makeBoxLabel(QStringLiteral("Version: 1.10"), Panel1);
    grid->addWidget(Version, 1, 0, 1, 2, Qt::AlignRight);
    Comments = makeBoxLabel(QStringLiteral("Semiconductor carrier statistics"), Panel1);
    Comments->setIndent(8);
    grid->addWidget(Comments, 2, 0, 1, 2);

    // The button sits on the panel, as drawn; the layout that places it makes it a child.
    OKButton = new QPushButton(QStringLiteral("OK"), Panel1);
    OKButton->setDefault(true);
    setDesignedSize(OKButton, QSize(66, 21));
    OKButton->setAccessibleName(QStringLiteral("OK"));
    connect(OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);
    grid->addWidget(OKButton, 3, 0, 1, 2, Qt::AlignHCenter);

    Memo1 = new QPlainTextEdit(Panel1);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setAccessibleName(QStringLiteral("Changes of this version"));
    Memo1->setPlainText(QStringLiteral("Version1.10\n"
                                       "・The function of a thread was added.\n"
                                       "・The function of a pointer was added.\n"
                                       "・Impurities addition of the same kind was \n"
                                       "restricted."));
    // Three lines show at a time, as designed, and every line shows whole without scrolling
    // sideways.
    const QFontMetrics metrics = Memo1->fontMetrics();
    int longestLine = 0;
    for (const QString &line : Memo1->toPlainText().split(QLatin1Char('\n')))
        longestLine = std::max(longestLine, metrics.size(0, line).width());
    const int documentMargins = 2 * qCeil(Memo1->document()->documentMargin());
    const int frames = 2 * Memo1->frameWidth();
    Memo1->setMinimumWidth(std::max(281,
                                    longestLine + documentMargins + frames
                                        + Memo1->verticalScrollBar()->sizeHint().width()));
    Memo1->setFixedHeight(std::max(49, 3 * metrics.lineSpacing() + documentMargins + frames));
    grid->addWidget(Memo1, 4, 0, 1, 2);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);
    // Sized now, so the first showing is centred on the size it will have.
    layout()->activate();
}

int TAboutBox::ShowModalFor(const QWidget *mainWindow)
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

void TAboutBox::OKButtonClick()
{
    accept();
}

void TForm1::VersionA1Click()
{
    if (!AboutBox)
        AboutBox = new TAboutBox(this);
    AboutBox->ShowModalFor(this);
}
