#include "gui/about/about_box.h"

#include "gui/main_window.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace {

QFont centuryFont(int pixelSize, bool italic)
{
    QFont font;
    font.setFamilies({QStringLiteral("Century"), QStringLiteral("Century Schoolbook"),
                      QStringLiteral("C059"), QStringLiteral("serif")});
    font.setPixelSize(pixelSize);
    font.setItalic(italic);
    return font;
}

QLabel *placeLabel(const QString &text, QWidget *parent, const QRect &geometry)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    return label;
}

} // namespace

TAboutBox::TAboutBox(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(296, 176);
    setModal(true);

    Panel1 = new QFrame(this);
    Panel1->setGeometry(0, 0, 297, 177);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(2);

    ProductName = placeLabel(QStringLiteral("Quorvane"), Panel1, QRect(72, 8, 191, 20));
    ProductName->setFont(centuryFont(16, true));
    QPalette black = ProductName->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    ProductName->setPalette(black);
    Version = placeLabel(QStringLiteral("Version: 1.10"), Panel1, QRect(214, 64, 70, 14));
    Comments = placeLabel(QStringLiteral("Semiconductor carrier statistics"), Panel1,
                          QRect(16, 80, 238, 14));

    // A white square standing in for the program's picture.
    Panel2 = new QFrame(Panel1);
    Panel2->setGeometry(8, 8, 57, 57);
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel2->setAutoFillBackground(true);
    QPalette white = Panel2->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    Panel2->setPalette(white);
    Panel2->setAccessibleName(QStringLiteral("Now Printing"));
    Label3 = placeLabel(QStringLiteral("Now"), Panel2, QRect(16, 8, 30, 16));
    Label4 = placeLabel(QStringLiteral("Printing"), Panel2, QRect(4, 32, 52, 16));
    Label3->setFont(centuryFont(12, false));
    Label4->setFont(centuryFont(12, false));

    Memo1 = new QPlainTextEdit(Panel1);
    Memo1->setGeometry(8, 120, 281, 49);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setAccessibleName(QStringLiteral("Changes of this version"));
    Memo1->setPlainText(QStringLiteral("Version1.10\n"
                                       "・The function of a thread was added.\n"
                                       "・The function of a pointer was added.\n"
                                       "・Impurities addition of the same kind was \n"
                                       "restricted."));

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setGeometry(111, 96, 66, 21);
    OKButton->setDefault(true);
    OKButton->setAccessibleName(QStringLiteral("OK"));
    connect(OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);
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
