#include "gui/main_window.h"

#include "gui/table_headers.h"

#include "gui/toolkit/hints.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace quorvane;

namespace {

const char dataFileFilter[] = "*.txt|*.txt";
const char pictureFilter[]
    = "All File(*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)|*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf"
      "|JPEG image file(*.jpg)|*.jpg|JPEG image file (*.jpeg)|*.jpeg|Bitmap (*.bmp)|*.bmp"
      "|Icon (*.ico)|*.ico";

} // namespace

TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent)
    , OpenDialog1(FileDialog::Kind::Open, QString::fromLatin1(dataFileFilter))
    , SaveDialog1(FileDialog::Kind::Save, QString::fromLatin1(dataFileFilter))
    , SavePictureDialog1(FileDialog::Kind::Save, QString::fromLatin1(pictureFilter))
{
    // 1. The designed window, with its events bound so that the steps below that set
    // check boxes run their handlers.
    setWindowTitle(QStringLiteral("Quorvane (version100)"));
    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(2, 2, 2, 0);
    column->setSpacing(2);
    PageControl1 = new QTabWidget(central);
    PageControl1->setAccessibleName(QStringLiteral("Pages"));
    TabSheet1 = new QWidget;
    TabSheet2 = new QWidget;
    TabSheet3 = new QWidget;
    PageControl1->addTab(TabSheet1, QStringLiteral("Settings"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Fig,(Temperature dependence)"));
    PageControl1->addTab(TabSheet3, QStringLiteral("Data"));
    column->addWidget(PageControl1, 1);

    auto *statusLine = new QHBoxLayout;
    statusLine->setSpacing(2);
    StatusBar1 = new StatusBar({420, 50}, central);
    StatusBar1->setAccessibleName(QStringLiteral("Status"));
    StatusBar1->Panels(0)->setAccessibleName(QStringLiteral("Status message"));
    StatusBar1->Panels(1)->setAccessibleName(QStringLiteral("Progress percentage"));
    StatusBar1->Panels(0)->setText(QStringLiteral("Quorvane"));
    ProgressBar1 = new QProgressBar(central);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setAccessibleName(QStringLiteral("Calculation progress"));
    statusLine->addWidget(StatusBar1, 1);
    statusLine->addWidget(ProgressBar1);
    column->addLayout(statusLine);
    setCentralWidget(central);

    buildMenu();
    buildSettingsPage();
    buildFiguresPage();
    buildDataPage();
    resize(653, 490);
    bindEvents();

    // 2.
    DonorCount = 0;
    AcceptorCount = 0;
    // 3.
    SaveS1->setEnabled(false);
    // 4.
    CheckBox3->setChecked(false);
    Panel2->hide();
    // 5.
    PageControl1->setCurrentWidget(TabSheet1);
    PageControl2->setCurrentWidget(TabSheet4);
    // 6.
    writeHeaderRow(StringGrid1, resultTableHeader());
    // 7.
    writeHeaderRow(StringGrid2, donorTableHeader());
    writeHeaderRow(StringGrid3, acceptorTableHeader());
    // 8.
    Edit5->setText(QStringLiteral("10"));
    Edit6->setText(QStringLiteral("1000"));
    Edit7->setText(QStringLiteral("10"));
    // 9.
    Edit11->setReadOnly(true);
    Edit12->setReadOnly(true);
    Edit13->setReadOnly(true);
    // 10.
    for (int position = 0; position < 4; ++position)
        Chart1->Series(position).SetActive(true);
    // 11. Each change runs its click handler.
    CheckBox1->setChecked(true);
    CheckBox2->setChecked(true);
    CheckBox4->setChecked(false);
    CheckBox5->setChecked(true);
    RadioButton2->setChecked(true);
    RadioButton4->setChecked(true);
    // 12.
    GroupBox7->show();
    // 13. A bar without a percentage text is as close as Qt styles come to "smooth".
    ProgressBar1->setTextVisible(false);
    // 14.
    Memo1.Hide();
    // 15.
    StatusBar1->setFocusPolicy(Qt::NoFocus);
    StatusBar1->setAttribute(Qt::WA_TransparentForMouseEvents);
    // 16.
    Help1->setVisible(false);
    Pouse1->setEnabled(false);
    Stop1->setEnabled(false);
    Restart1->setEnabled(false);
    // 17.
    m_hintRouter = new HintRouter(StatusBar1->Panels(0), this);
    for (QAction *menu : {FileF1, RunR1, HelpH1})
        m_hintRouter->watchMenu(menu->menu());
    // 18.
    Chart1->Repaint();
}

TForm1::~TForm1() = default;

void TForm1::ExitX1Click()
{
    close();
}
