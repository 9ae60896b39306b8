#pragma once

#include <QWidget>

class BvDocumentData;
class BvNumericEdit;
class QCheckBox;
class QPushButton;

// The Analysis task page: the solver settings the document keeps, edited in place, and the button
// that runs the analysis. Every value lives in the application manager's document data; the page
// repaints itself whenever the document announces a change of the analysis settings.
class BvDataPaneAnalysis : public QWidget
{
    Q_OBJECT

public:
    explicit BvDataPaneAnalysis(QWidget* parent = nullptr);
    ~BvDataPaneAnalysis() override;

    // Re-reads all six settings into the widgets without emitting any editor signal.
    void setModelDataToUi();

private slots:
    void onRunClicked();
    void onTieContactToggled(bool checked);
    void onAnalysisSettingsChanged();

private:
    // The commits of the numeric edits, called with a finite number the user typed: a whole count
    // from 1, or a tolerance above 0, goes to the setter; false when refused, so that the edit shows
    // the stored value again.
    bool applyCount(double value, void (BvDocumentData::*setter)(int));
    bool applyTolerance(double value, void (BvDocumentData::*setter)(double));

    BvDocumentData& m_data;
    BvNumericEdit* m_maxIter = nullptr;
    BvNumericEdit* m_numSteps = nullptr;
    BvNumericEdit* m_numInitialSubSteps = nullptr;
    BvNumericEdit* m_toleranceR = nullptr;
    BvNumericEdit* m_toleranceU = nullptr;
    QCheckBox* m_tieContact = nullptr;
    QPushButton* m_run = nullptr;
};
