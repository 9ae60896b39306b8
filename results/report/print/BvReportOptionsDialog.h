#pragma once

#include <QDialog>

class QLineEdit;
class QSpinBox;

// Asks for the report's cover details (customer, site, project, designer, written back to the
// document) and the size of the captured plots and their legend font, kept in the settings group
// "VerificationReport".
class BvReportOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit BvReportOptionsDialog(QWidget* parent = nullptr);

    int imageWidth() const;
    int imageHeight() const;
    // The legend font size against its default of 12 pixels.
    double fontScale() const;

public slots:
    // Stores the sizes, sets the document's metadata and accepts.
    void onAccept();

private:
    QSpinBox* m_width;
    QSpinBox* m_height;
    QSpinBox* m_fontSize;
    QLineEdit* m_customer;
    QLineEdit* m_site;
    QLineEdit* m_project;
    QLineEdit* m_designer;
};
