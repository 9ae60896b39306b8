/*
 * Lists the built-in verification tests in a combo box and runs the chosen one when Run is
 * pressed. The names array and the unitTests table are parallel: each item stores its position as
 * data, and onRunClicked uses that data to index the function table. The two must therefore stay
 * in the same order. Close accepts the dialog.
 */
#include "BvDebugDialog.h"

#include "BvVerificationTests.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <iterator>

namespace
{
// The tests in the order of the list; an item's data is its index here.
void (*const unitTests[])() = {UnitTest_BeamCantilever,     UnitTest_BeamCantileverSelfWeight,
                               UnitTest_TriangleCantilever, UnitTest_InterfaceElement,
                               UnitTest_StagedColumn,       UnitTest_ContactMaterial,
                               UnitTest_BeamSimplySupported};
} // namespace

BvDebugDialog::BvDebugDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Debug - Unit Tests"));
    auto* label = new QLabel(tr("Select a unit test:"), this);
    m_tests = new QComboBox(this);
    const QString names[] = {tr("Cantilever Beam"),
                             tr("Cantilever Beam (self-weight)"),
                             tr("Cantilever Triangle (T6 plane-strain)"),
                             tr("Interface 2D6N (imposed displacement)"),
                             tr("Staged Column (2 stacked beams, 2 stages)"),
                             tr("Contact Material (Mohr-Coulomb, BE vs IMPL-EX)"),
                             tr("Simply-Supported Beam (UDL, moment/stress sign)")};
    // A name added or removed without its test fails to compile here, rather than making Run call
    // the wrong function.
    static_assert(std::size(names) == std::size(unitTests), "one name per test");
    for (int i = 0; i < static_cast<int>(std::size(names)); ++i)
        m_tests->addItem(names[i], i);

    auto* run = new QPushButton(tr("Run"), this);
    auto* close = new QPushButton(tr("Close"), this);
    run->setObjectName(QStringLiteral("run"));
    close->setObjectName(QStringLiteral("close"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(run);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_tests);
    layout->addLayout(buttons);

    connect(run, &QPushButton::clicked, this, &BvDebugDialog::onRunClicked);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void BvDebugDialog::onRunClicked()
{
    bool ok = false;
    const int index = m_tests->currentData().toInt(&ok);
    // Data that is not an integer or lies outside the table runs nothing. For example, an empty
    // combo yields an invalid QVariant, whose toInt reports false.
    if (ok && index >= 0 && index < static_cast<int>(std::size(unitTests)))
        unitTests[index]();
}
