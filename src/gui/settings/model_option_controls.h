// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/model_options.h"

#include <QList>
#include <QObject>
#include <QString>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QWidget;

namespace quorvane {

// The settings page's controls of the model options, one per row of the options table. An option
// of two choices made for every material is a check box ticked for its second ("Fermi-Dirac
// statistics"); any other is a list in the Models group, its designed choice first. A choice
// published for other materials than the one shown stays listed but cannot be picked, and a
// list keeps a choice it already shows: the run says why it cannot use it.
class ModelOptionControls : public QObject
{
    Q_OBJECT

public:
    // Adds the check boxes to `switches` and builds the Models group of the lists, all children
    // of `parent`, as this is.
    ModelOptionControls(QBoxLayout *switches, QWidget *parent);

    ModelOptions options() const;
    // Shows `options`; a control whose state changes runs its handlers as the user's change does.
    void setOptions(const ModelOptions &options);
    // Offers the choices made for `material`, a material's name as the selector shows it.
    void setMaterial(const QString &material);
    // The group of the lists, which Advanced mode shows and hides; nullptr when there is none.
    QGroupBox *modelsGroup() const { return m_modelsGroup; }
    QList<QWidget *> controls() const;

private:
    struct Control
    {
        const ModelOptionDescriptor *option;
        QCheckBox *check = nullptr;
        QComboBox *list = nullptr;
    };

    void addList(Control &control);
    // Handler: the list's hint describes its choice, and whether the material allows it.
    void describeChoice(const Control &control);

    QList<Control> m_controls;
    QGroupBox *m_modelsGroup = nullptr;
    QString m_material;
};

} // namespace quorvane
