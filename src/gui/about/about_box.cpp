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

AboutBox::AboutBox(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(296, 176);
    setModal(true);

    bandgapLawLabel = new QFrame(this);
    bandgapLawLabel->setGeometry(0, 0, 297, 177);
    bandgapLawLabel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    bandgapLawLabel->setLineWidth(2);

    ProductName = placeLabel(QStringLiteral("Quorvane"), bandgapLawLabel, QRect(72, 8, 191, 20));
    ProductName->setFont(centuryFont(16, true));
    QPalette black = ProductName->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    ProductName->setPalette(black);
    Version = placeLabel(QStringLiteral("Version: 1.10"), bandgapLawLabel, QRect(214, 64, 70, 14));
    Comments = placeLabel(QStringLiteral("Semiconductor carrier statistics"), bandgapLawLabel,
                          QRect(16, 80, 238, 14));

    // A white square standing in for the program's picture.
    materialConstantsPanel = new QFrame(bandgapLawLabel);
    materialConstantsPanel->setGeometry(8, 8, 57, 57);
    materialConstantsPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    materialConstantsPanel->setAutoFillBackground(true);
    QPalette white = materialConstantsPanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    materialConstantsPanel->setPalette(white);
    materialConstantsPanel->setAccessibleName(QStringLiteral("Now Printing"));
    acceptorEnergyLabel
        = placeLabel(QStringLiteral("Now"), materialConstantsPanel, QRect(16, 8, 30, 16));
    acceptorDensityLabel
        = placeLabel(QStringLiteral("Printing"), materialConstantsPanel, QRect(4, 32, 52, 16));
    acceptorEnergyLabel->setFont(centuryFont(12, false));
    acceptorDensityLabel->setFont(centuryFont(12, false));

    lineBuffer = new QPlainTextEdit(bandgapLawLabel);
    lineBuffer->setGeometry(8, 120, 281, 49);
    lineBuffer->setReadOnly(true);
    lineBuffer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lineBuffer->setLineWrapMode(QPlainTextEdit::NoWrap);
    lineBuffer->setAccessibleName(QStringLiteral("Changes of this version"));
    lineBuffer->setPlainText(QStringLiteral("Version1.10\n"
                                            "・The function of a thread was added.\n"
                                            "・The function of a pointer was added.\n"
                                            "・Impurities addition of the same kind was \n"
                                            "restricted."));

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setGeometry(111, 96, 66, 21);
    OKButton->setDefault(true);
    OKButton->setAccessibleName(QStringLiteral("OK"));
    connect(OKButton, &QPushButton::clicked, this, &AboutBox::OKButtonClick);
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

void MainWindow::showVersion()
{
    if (!aboutBox)
        aboutBox = new AboutBox(this);
    aboutBox->ShowModalFor(this);
}
