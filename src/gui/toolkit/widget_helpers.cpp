#include "gui/toolkit/widget_helpers.h"

#include "gui/toolkit/hints.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace quorvane {

QLabel *makeLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLineEdit *makeEdit(const QString &hint, const QString &accessibleName, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    setControlHint(edit, hint);
    edit->setAccessibleName(accessibleName);
    // The classic 21-pixel edit height keeps the settings page within the designed window.
    edit->setFixedHeight(21);
    return edit;
}

QFrame *makeFormula(const QString &before, const QString &numerator, const QString &denominator,
                    const QString &after, const QString &accessibleName, QWidget *parent)
{
    auto *formula = new QFrame(parent);
    formula->setAccessibleName(accessibleName);
    auto *row = new QHBoxLayout(formula);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(2);
    auto addRichText = [formula, row](const QString &html) {
        if (html.isEmpty())
            return;
        auto *label = new QLabel(html, formula);
        label->setTextFormat(Qt::RichText);
        row->addWidget(label);
    };
    addRichText(before);
    if (!numerator.isEmpty()) {
        auto *fraction = new QVBoxLayout;
        fraction->setSpacing(0);
        auto *top = new QLabel(numerator, formula);
        auto *bar = new QFrame(formula);
        auto *bottom = new QLabel(denominator, formula);
        top->setTextFormat(Qt::RichText);
        bottom->setTextFormat(Qt::RichText);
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
    row->addStretch();
    return formula;
}

void setControlHint(QWidget *widget, const QString &hint)
{
    setHint(widget, hint);
    widget->setAccessibleDescription(longHint(hint));
}

} // namespace quorvane
