// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/widget_helpers.h"

#include "gui/toolkit/hints.h"
#include <QTableView>

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvane {

QFont windowFont()
{
    // A default QFont starts from the application's font, so replacing the families leaves its
    // size as it was.
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("MS PMincho"),
                      QStringLiteral("IPAPMincho"), QApplication::font().family()});
    return font;
}

void setDesignedHeight(QWidget *widget, int designedHeight)
{
    // The hint is read once, so a font set on the widget later needs another call.
    widget->setFixedHeight(std::max(designedHeight, widget->minimumSizeHint().height()));
}

// Finds the border by asking the style how much of a button of the designed size is left for its
// contents. If 75 by 25 leaves 67 by 17, the border is 8 by 8; a caption of 80 by 16 then counts
// as 84 by 18 and the button becomes 92 by 26.
void setDesignedSize(QPushButton *button, const QSize &designedSize)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    // A style may reserve a frame around such buttons, which leaves less room for the caption.
    if (button->isDefault() || button->autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    option.rect = QRect(QPoint(), designedSize);
    const QRect caption
        = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    const QSize border = designedSize - caption.size();
    // A little air around the caption, as a drawn button has.
    const QSize text
        = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()) + QSize(4, 2);
    button->setFixedSize(designedSize.expandedTo(text + border));
}

QTableView *makeReadOnlyTable(QAbstractItemModel *model, QWidget *parent)
{
    auto *table = new QTableView(parent);
    // The view does not own the model, so whoever passes it in keeps charge of its lifetime.
    table->setModel(model);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setMinimumSectionSize(16);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table->horizontalHeader()->setHighlightSections(false);
    return table;
}

void setDesignedRowHeight(QTableView *grid, int designedHeight)
{
    // The grid line is drawn inside the row's height: a font 18 pixels high needs a row of 19.
    const int gridLine = grid->showGrid() ? 1 : 0;
    grid->verticalHeader()->setDefaultSectionSize(
        std::max(designedHeight, grid->fontMetrics().height() + gridLine));
}

// Takes the columns in the order of the header texts; columns beyond that list keep their width.
// Each width is settled before its header is wrapped, because the number of lines depends on it.
void fitColumnsToHeader(QTableView *grid, const QStringList &headerTexts,
                        const QList<int> &designedWidths, bool wrap, const QStringList &widestCells)
{
    QHeaderView *header = grid->horizontalHeader();
    const QFontMetrics metrics = header->fontMetrics();
    const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    int textHeight = metrics.height();
    for (int column = 0; column < headerTexts.size(); ++column) {
        const QString &text = headerTexts.at(column);
        // Measured as drawn, whole pixels rounded up: a header cut short by a fraction of a
        // pixel is drawn elided.
        int textWidth = metrics.size(0, text).width();
        if (wrap) {
            // The whole text's width is discarded, and the longest word alone sets the least
            // width.
            textWidth = 0;
            for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                textWidth = std::max(textWidth, metrics.size(0, word).width());
        }
        // A missing designed width reads as 0, so the header text decides there.
        int width = std::max(designedWidths.value(column), textWidth + margins);
        if (column < widestCells.size()) {
            // A cell keeps the focus frame's margin and one pixel more at each side, and
            // gives a pixel to the grid line.
            const int cellMargins
                = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1)
                + (grid->showGrid() ? 1 : 0);
            width = std::max(
                width, grid->fontMetrics().size(0, widestCells.at(column)).width() + cellMargins);
        }
        grid->setColumnWidth(column, width);
        if (wrap) {
            // The rectangle is far taller than a header needs, so the width alone decides where
            // lines break. A column of 60 with margins of 8 wraps its text at 52.
            const QRect lines = metrics.boundingRect(QRect(0, 0, width - margins, 1 << 16),
                                                     Qt::TextWordWrap, text);
            textHeight = std::max(textHeight, lines.height());
        }
    }
    // The minimum height is only raised, so a second call with shorter texts does not lower the
    // header again.
    header->setMinimumHeight(std::max(header->minimumHeight(), textHeight + margins));
}

QLabel *makeLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // By default a label guesses the format, and a text that looks like markup would be drawn as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLineEdit *makeEdit(const QString &hint, const QString &accessibleName, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    setControlHint(edit, hint);
    edit->setAccessibleName(accessibleName);
    // The classic 21-pixel edit height keeps the settings page within the designed window.
    setDesignedHeight(edit, 21);
    return edit;
}

// The frame is the parent of every label and of the bar, so deleting it deletes the whole formula.
QFrame *makeFormula(const QString &before, const QString &numerator, const QString &denominator,
                    const QString &after, const QString &accessibleName, QWidget *parent)
{
    auto *formula = new QFrame(parent);
    formula->setAccessibleName(accessibleName);
    auto *row = new QHBoxLayout(formula);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(2);
    auto addRichText = [formula, row](const QString &html) {
        // An empty piece gets no label, which would otherwise add spacing to the row.
        if (html.isEmpty())
            return;
        auto *label = new QLabel(html, formula);
        label->setTextFormat(Qt::RichText);
        row->addWidget(label);
    };
    addRichText(before);
    // Without a numerator the denominator is not shown either.
    if (!numerator.isEmpty()) {
        auto *fraction = new QVBoxLayout;
        fraction->setSpacing(0);
        auto *top = new QLabel(numerator, formula);
        auto *bar = new QFrame(formula);
        auto *bottom = new QLabel(denominator, formula);
        top->setTextFormat(Qt::RichText);
        bottom->setTextFormat(Qt::RichText);
        // Both parts lean towards the bar, so the fraction stays together if the row is taller
        // than it needs.
        top->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        bottom->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        bar->setFrameShape(QFrame::HLine);
        bar->setFrameShadow(QFrame::Plain);
        bar->setFixedHeight(1);
        fraction->addWidget(top);
        fraction->addWidget(bar);
        fraction->addWidget(bottom);
        row->addLayout(fraction);
    }
    addRichText(after);
    // Takes up the spare width on the right, so the pieces stay together at the left.
    row->addStretch();
    return formula;
}

// Both forms come from the same string, so a changed hint should be set through here again to keep
// them in step.
void setControlHint(QWidget *widget, const QString &hint)
{
    setHint(widget, hint);
    widget->setAccessibleDescription(longHint(hint));
}

} // namespace quorvane
