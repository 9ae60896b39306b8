/*
 * Builds a form for the report's cover fields and image settings. The cover fields start from the
 * document data and the sizes and font size from the "VerificationReport" settings group. onAccept
 * writes both back and accepts, while cancel writes nothing. The accessors read the spin boxes
 * directly, so their values stay readable after the dialog closes.
 */
#include "BvReportOptionsDialog.h"

#include "BvApplicationManager.h"
#include "BvDocumentData.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{
QSpinBox* spinBox(int minimum, int maximum, int step, int value, const QString& suffix, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setRange(minimum, maximum);
    box->setSingleStep(step);
    box->setSuffix(suffix);
    // The range is set before the value; with QSpinBox's default range of 0 to 99, setting a
    // stored 1600 first would clamp it to 99.
    box->setValue(value);
    return box;
}

QLineEdit* lineEdit(const std::string& text, QWidget* parent)
{
    return new QLineEdit(QString::fromStdString(text), parent);
}
} // namespace

BvReportOptionsDialog::BvReportOptionsDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Report options"));
    QSettings settings;
    settings.beginGroup("VerificationReport");
    const QString px = tr(" px");
    // Stored values default to 1600 x 1200 and a 24 px font; width is held to 600..4000 and height
    // to 400..4000, in steps of 100.
    m_width = spinBox(600, 4000, 100, settings.value("ImageWidth", 1600).toInt(), px, this);
    m_height = spinBox(400, 4000, 100, settings.value("ImageHeight", 1200).toInt(), px, this);
    m_fontSize = spinBox(8, 96, 2, settings.value("FontSize", 24).toInt(), px, this);
    m_fontSize->setToolTip(
        tr("Colorbar legend font size. The whole legend scales proportionally (%1 px = default size).")
            .arg(12));

    // The cover fields start from the document's current metadata, not from the settings.
    const BvDocumentData& data = BvApplicationManager::instance().documentData();
    m_customer = lineEdit(data.customer(), this);
    m_site = lineEdit(data.site(), this);
    m_project = lineEdit(data.project(), this);
    m_designer = lineEdit(data.designer(), this);

    auto* form = new QFormLayout;
    form->addRow(tr("Customer"), m_customer);
    form->addRow(tr("Site"), m_site);
    form->addRow(tr("Project"), m_project);
    form->addRow(tr("Designer"), m_designer);
    form->addRow(tr("Image width"), m_width);
    form->addRow(tr("Image height"), m_height);
    form->addRow(tr("Colorbar font size"), m_fontSize);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &BvReportOptionsDialog::onAccept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(tr("Cover details and the size of the plot images captured for the report."), this));
    layout->addLayout(form);
    layout->addWidget(buttons);
}

int BvReportOptionsDialog::imageWidth() const
{
    return m_width->value();
}

int BvReportOptionsDialog::imageHeight() const
{
    return m_height->value();
}

double BvReportOptionsDialog::fontScale() const
{
    // Against the 12 px default: the default 24 px gives 2.0, and the minimum 8 px gives about
    // 0.667.
    return m_fontSize->value() / 12.0;
}

void BvReportOptionsDialog::onAccept()
{
    QSettings settings;
    settings.beginGroup("VerificationReport");
    // Reached only through OK, so cancelling leaves the stored sizes unchanged.
    settings.setValue("ImageWidth", m_width->value());
    settings.setValue("ImageHeight", m_height->value());
    settings.setValue("FontSize", m_fontSize->value());
    BvDocumentData& data = BvApplicationManager::instance().documentData();
    // All four fields are written back on OK, even when unchanged.
    data.setCustomer(m_customer->text().toStdString());
    data.setSite(m_site->text().toStdString());
    data.setProject(m_project->text().toStdString());
    data.setDesigner(m_designer->text().toStdString());
    accept();
}
