// SPDX-License-Identifier: GPL-3.0-or-later
// An impurity box: the element catalogue, adding and deleting rows of its table.
#include "gui/settings/impurity_panel.h"

#include "core/number_format.h"
#include "gui/settings/impurity_table_model.h"
#include "gui/settings/selector.h"
#include "gui/toolkit/dialogs.h"
#include "gui/toolkit/guarded_call.h"
#include "gui/toolkit/text_conversion.h"
#include "gui/toolkit/widget_helpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

using namespace quorvane;

namespace {

// What tells a donor box from an acceptor box.
struct KindTexts
{
    QString title;
    // All Clear leaves the acceptor selector reading "Accepter", not its placeholder.
    QString clearedText;
    QString selectorHint;
    QString energySymbol;
    QString energyHint;
    QString densityCaption;
    QString densitySymbol;
    QString densityHint;
    QString tableHint;
    QStringList tableHeader;
};

KindTexts kindTexts(ImpurityKind kind)
{
    if (kind == ImpurityKind::Donor) {
        return {QStringLiteral("Donor"),
                QStringLiteral("Donor"),
                QStringLiteral("Select Donor"),
                QStringLiteral("Ed=Ec-Ed "),
                QStringLiteral("Input ionization energy ΔEd[meV]"),
                QStringLiteral("Donor impurity density:"),
                QStringLiteral("Nd "),
                QStringLiteral("Input donor impurity density Nd[cm^-3]"),
                QStringLiteral("Dorpanted donor"),
                {QStringLiteral("Donor"), QStringLiteral("⊿Ed[meV]"), QStringLiteral("Nd[cm^-3]")}};
    }
    return {QStringLiteral("Acceptor"),
            QStringLiteral("Accepter"),
            QStringLiteral("Select Acceptor"),
            QStringLiteral("Ea=Ea-Ev "),
            QStringLiteral("Input ionization energy ΔEa[meV]"),
            QStringLiteral("Acceptor impurity density:"),
            QStringLiteral("Na "),
            QStringLiteral("Input acceptor impurity density Na[cm^-3]"),
            QStringLiteral("Dorpanted Acceptor"),
            {QStringLiteral("Acceptor"), QStringLiteral("⊿Ea[meV]"), QStringLiteral("Na[cm^-3]")}};
}

QPushButton *makeButton(const QString &caption, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setAccessibleName(name);
    button->setAutoDefault(false);
    setDesignedSize(button, QSize(button->sizeHint().width(), 22));
    return button;
}

QTableView *makeImpurityTable(ImpurityTableModel *levels, const QString &hint, const QString &name,
                              const QStringList &headerTexts, QWidget *parent)
{
    QTableView *grid = makeReadOnlyTable(levels, parent);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setControlHint(grid, hint);
    grid->setAccessibleName(name);
    setDesignedRowHeight(grid, 16);
    fitColumnsToHeader(grid, headerTexts, {60, 72, 90}, false);
    grid->setMinimumWidth(grid->horizontalHeader()->length()
                          + grid->verticalScrollBar()->sizeHint().width() + 2 * grid->frameWidth());
    grid->setMinimumHeight(60);
    return grid;
}

} // namespace

ImpurityPanel::ImpurityPanel(ImpurityKind kind, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_placeholder(kindTexts(kind).title)
{
    const KindTexts texts = kindTexts(kind);
    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    auto *box = new QGroupBox(texts.title, this);
    frame->addWidget(box);

    // Selector and two value rows, the two buttons, the table.
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(6, 0, 6, 2);
    grid->setVerticalSpacing(1);
    grid->setHorizontalSpacing(3);
    m_selector = makeSelector(m_placeholder, texts.selectorHint,
                              texts.title + QStringLiteral(" element"), box);
    m_selector->setMinimumWidth(100);
    grid->addWidget(m_selector, 0, 0, Qt::AlignLeft);

    const QString energyCaption = QStringLiteral("Ionization energy:⊿");
    QLabel *energyLabel = makeLabel(energyCaption, box);
    QLabel *energySymbol = makeLabel(texts.energySymbol, box);
    m_energyEdit = makeEdit(texts.energyHint, energyCaption + texts.energySymbol.trimmed(), box);
    QLabel *energyUnit = makeLabel(QStringLiteral("[meV]"), box);
    QLabel *densityLabel = makeLabel(texts.densityCaption, box);
    QLabel *densitySymbol = makeLabel(texts.densitySymbol, box);
    m_densityEdit
        = makeEdit(texts.densityHint, texts.densityCaption + texts.densitySymbol.trimmed(), box);
    QLabel *densityUnit = makeLabel(QStringLiteral("[cm^-3]"), box);
    for (QLineEdit *edit : {m_energyEdit, m_densityEdit})
        edit->setFixedWidth(80);
    // Caption and symbol read as one label, e.g. "Ionization energy:⊿Ed=Ec-Ed".
    auto addValueRow
        = [grid](int row, QLabel *caption, QLabel *symbol, QLineEdit *edit, QLabel *unit) {
              auto *label = new QHBoxLayout;
              label->setSpacing(0);
              label->addWidget(caption);
              label->addWidget(symbol);
              label->addStretch();
              grid->addLayout(label, row, 0);
              grid->addWidget(edit, row, 1);
              grid->addWidget(unit, row, 2);
          };
    addValueRow(1, energyLabel, energySymbol, m_energyEdit, energyUnit);
    addValueRow(2, densityLabel, densitySymbol, m_densityEdit, densityUnit);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    m_addButton = makeButton(QStringLiteral("Add->"), QStringLiteral("Add ") + texts.title, box);
    m_deleteButton
        = makeButton(QStringLiteral("<-Delete"), QStringLiteral("Delete last ") + texts.title, box);
    buttons->addStretch();
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_deleteButton);
    grid->addLayout(buttons, 0, 1, 1, 2);

    m_levels = new ImpurityTableModel(texts.tableHeader, this);
    m_table = makeImpurityTable(m_levels, texts.tableHint, texts.title + QStringLiteral(" table"),
                                texts.tableHeader, box);
    grid->addWidget(m_table, 0, 3, 3, 1);
    grid->setColumnStretch(3, 1);

    bindEvents();
}

// The selector follows only the user's pick and typing, never a text set from code.
void ImpurityPanel::bindEvents()
{
    connect(m_selector, &QComboBox::textActivated, this,
            [this](const QString &) { guardedCall([this] { selectElement(false); }); });
    connect(m_selector->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString &) { guardedCall([this] { selectElement(true); }); });
    connect(m_addButton, &QPushButton::clicked, this,
            [this] { guardedCall([this] { addLevel(); }); });
    connect(m_deleteButton, &QPushButton::clicked, this,
            [this] { guardedCall([this] { deleteLastLevel(); }); });
}

std::vector<ImpurityLevel> ImpurityPanel::levels() const
{
    return m_levels->levels();
}

int ImpurityPanel::levelCount() const
{
    return m_levels->levelCount();
}

void ImpurityPanel::setLevels(const std::vector<ImpurityLevel> &levels)
{
    m_levels->setLevels(levels);
}

void ImpurityPanel::addCatalogueLevel(const QString &element, const QString &density)
{
    // Setting the selector from code does not run its change handler, so it is run here.
    m_selector->setEditText(element);
    m_selector->setCurrentIndex(
        m_selector->findText(element, Qt::MatchExactly | Qt::MatchCaseSensitive));
    selectElement(false);
    m_densityEdit->setText(density);
    addLevel();
}

void ImpurityPanel::clear()
{
    // Only the text: the list and its selected entry stay.
    m_selector->setEditText(kindTexts(m_kind).clearedText);
    removeAllLevels();
    m_energyEdit->clear();
    m_densityEdit->clear();
}

QList<QWidget *> ImpurityPanel::inputsLockedWhileRunning() const
{
    return {m_selector, m_energyEdit, m_densityEdit, m_addButton, m_deleteButton};
}

void ImpurityPanel::setListedMaterial(const MaterialPreset *preset)
{
    m_listedMaterial = preset;
}

void ImpurityPanel::useMaterial(const MaterialPreset *preset, bool startsNewTable)
{
    m_selector->clear();
    m_energyEdit->clear();
    m_densityEdit->clear();
    m_selector->setEditText(m_placeholder);
    if (preset) {
        const auto &catalogue = m_kind == ImpurityKind::Donor ? preset->donors : preset->acceptors;
        for (const CatalogueEntry &entry : catalogue)
            m_selector->addItem(fromStd(entry.element));
        // Filling an empty list makes Qt select and show its first entry; the selector is to
        // keep showing its placeholder with no entry selected.
        m_selector->setCurrentIndex(-1);
        m_selector->setEditText(m_placeholder);
    }
    if (startsNewTable)
        removeAllLevels();
}

void ImpurityPanel::selectElement(bool typed)
{
    if (typed)
        forgetSelectedEntry(m_selector);
    showCatalogueEnergy();
}

// The entry is found by the material selected in its list and the element's selected position,
// never by the element's name: several elements of one list share an energy, and a typed name
// has no position at all. A material typed, not selected, has no catalogue energies.
void ImpurityPanel::showCatalogueEnergy()
{
    const std::optional<double> energy
        = catalogueEnergyMeV(m_listedMaterial, m_kind, m_selector->currentIndex());
    if (energy)
        m_energyEdit->setText(fromStd(formatSettingValue(*energy, systemDecimalSeparator())));
    if (m_selector->currentText().isEmpty())
        m_selector->setEditText(m_placeholder);
}

void ImpurityPanel::addLevel()
{
    // Texts are kept as typed: only a missing energy or density is refused, silently, and a
    // text of blanks counts as given.
    if (m_energyEdit->text().isEmpty() || m_densityEdit->text().isEmpty())
        return;
    if (refuseDuplicateLevel())
        return;
    m_levels->append({toStd(m_selector->currentText()), toStd(m_energyEdit->text()),
                      toStd(m_densityEdit->text())});
    m_selector->setEditText(m_placeholder);
    m_energyEdit->clear();
    m_densityEdit->clear();
}

// There is no row selection: the last row goes.
void ImpurityPanel::deleteLastLevel()
{
    m_levels->removeLast();
}

// Exact whole-text comparison of element and energy; the density plays no part, and an
// energy typed as 39.0 is another level than one typed as 39.
bool ImpurityPanel::refuseDuplicateLevel() const
{
    const std::string element = toStd(m_selector->currentText());
    const std::string energy = toStd(m_energyEdit->text());
    for (const ImpurityLevel &level : m_levels->levels()) {
        if (level.element == element && level.energy == energy) {
            showUserError(QStringLiteral("Already impurited"));
            return true;
        }
    }
    return false;
}

void ImpurityPanel::removeAllLevels()
{
    m_levels->setLevels({});
}
