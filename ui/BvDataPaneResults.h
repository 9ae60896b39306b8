#pragma once

#include <QWidget>
#include <array>

class BvDocumentData;
class BvNumericEdit;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

// The Results task page: what the scene shows of the analysis results (kind, component, deformed
// shape, step, scales, bending sign, visible domains), the partial factors of the verification and
// the report button. Its widgets mirror the document's result display options; it is not connected
// to the document's signals and shows changes made elsewhere at the next setModelDataToUi.
class BvDataPaneResults : public QWidget
{
    Q_OBJECT

public:
    explicit BvDataPaneResults(QWidget* parent = nullptr);
    ~BvDataPaneResults() override;

    // Re-reads every widget from the document; stores the first offered component when the stored
    // one is not offered for the stored kind. No other setter is called.
    void setModelDataToUi();

public slots:
    void setProgress(double p);

private slots:
    void onResultChanged(int idx);
    void onComponentChanged(int idx);
    void onDefoSourceChanged(int idx);
    void onStepChanged(int idx);
    void onFlipBendingToggled();
    void onDomainVisibilityToggled();
    void onGenerateReport();

private:
    enum Gamma
    {
        GammaM0,
        GammaM1,
        GammaM2,
        GammaMsoil,
        GammaCount
    };

    // Refill the component combo (for kind 6 only the checks of the run's limit state) and the step
    // combo (the records of the active document's analysis model, with the note of an unfinished
    // analysis), without storing anything.
    void fillComponentCombo();
    void fillStepCombo();
    // Stores the factor of the one spin box that moved; the others may show a rounded stand-in.
    void onVerificationGammaEdited(Gamma gamma);
    // The commit of a scale edit: 0 to 1e9 goes to the setter; false when refused.
    bool applyScale(double value, void (BvDocumentData::*setter)(double));
    void selectByData(QComboBox* combo, int value);

    BvDocumentData& m_data;
    QComboBox* m_result = nullptr;
    QComboBox* m_component = nullptr;
    QComboBox* m_defoSource = nullptr;
    QComboBox* m_step = nullptr;
    // Shown while the active model's results come from an analysis that did not complete every stage.
    QLabel* m_incomplete = nullptr;
    BvNumericEdit* m_deformScale = nullptr;
    BvNumericEdit* m_diagramScale = nullptr;
    QCheckBox* m_flipBending = nullptr;
    QCheckBox* m_showCulverts = nullptr;
    QCheckBox* m_showInterfaces = nullptr;
    QCheckBox* m_showConcreteCorners = nullptr;
    QCheckBox* m_showSoil = nullptr;
    QCheckBox* m_showTopLayers = nullptr;
    std::array<QDoubleSpinBox*, GammaCount> m_gamma{};
    QPushButton* m_report = nullptr;
    // Set while the page writes into its own widgets, so that no write is taken for an edit.
    bool updating = false;
};
