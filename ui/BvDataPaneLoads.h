#pragma once

#include <QWidget>
#include <array>

class BvDocumentData;
class BvPanelPair;
class BvProductPlacementSource;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;

// The Loads task page: self weight and the load factors, the traffic scheme with its railway or road
// parameters, the generic distributed-load profile and wheel loads, and how traffic loads are drawn.
// It holds no data: edits go straight to the document, whose change signals rewrite the widgets.
class BvDataPaneLoads : public QWidget
{
    Q_OBJECT

public:
    explicit BvDataPaneLoads(QWidget* parent = nullptr);
    ~BvDataPaneLoads() override;

    // Significant digits of the factors, positions and lengths shown in the page's edits.
    static constexpr int factorDigits = 6;

    // Rewrites every widget from the document, each with its signals blocked.
    void setModelDataToUi();

    // Where the first road axle starts when LM1 or LM2 is picked: the first product's x offset from
    // the first ground-surface point, at least 0 and, when skylineWidth > 0, at most skylineWidth
    // [m]. 0 without a placement (null, no builder slots, or a first product that failed to build).
    static double roadStartX(const BvProductPlacementSource* placement, double skylineWidth);

private slots:
    void onCheckBoxToggled(bool checked);
    void onSelfWeightChanged(bool value);
    void onGammaSwEdited();
    void onGammaGenericEdited();
    void onGammaSwChanged(double value);
    void onGammaGenericChanged(double value);
    void onSchemeComboChanged(int index);
    void onTrafficSchemeChanged(int value);
    void onSWParamWidgetChanged();
    void onRailwaySWParamsChanged();
    void onRoadParamWidgetChanged();
    void onRoadLoadParamsChanged();
    void onRoadDetailsClicked();
    void onRenderModeComboChanged(int index);
    void onAddDistributedPointClicked();
    void onRemoveDistributedPointClicked();
    void onClearDistributedPointsClicked();
    void onAddWheelClicked();
    void onRemoveWheelClicked();
    void onClearWheelsClicked();

private:
    QWidget* buildProfilePanel(QWidget* parent);
    QWidget* buildWheelPanel(QWidget* parent);
    void connectSignals();

    // Traffic section (BvDataPaneLoadsTraffic.cpp).
    QWidget* buildSchemeRow(QWidget* parent);
    QWidget* buildRailwayGroup(QWidget* parent);
    QWidget* buildRoadGroup(QWidget* parent);
    void updateTrafficSchemeUi();
    void setRailwaySWParamsToUi();
    void setRoadLoadParamsToUi();
    // Regenerates the loads of the stored scheme when the application has a build cache.
    void updateLoads();

    BvDocumentData& m_data;

    QCheckBox* m_selfWeightCheck = nullptr;
    QLineEdit* m_gammaSwEdit = nullptr;
    QLineEdit* m_gammaGenericEdit = nullptr;

    QComboBox* m_schemeCombo = nullptr;
    QWidget* m_railwayGroup = nullptr;
    QComboBox* m_alphaCombo = nullptr;
    QComboBox* m_phiTypeCombo = nullptr;
    QDoubleSpinBox* m_phiSpin = nullptr;
    QLabel* m_phiRangeHint = nullptr;
    QLabel* m_railwayX0Label = nullptr;
    QLineEdit* m_railwayX0Edit = nullptr;
    QLineEdit* m_slipperEdit = nullptr;

    QWidget* m_roadGroup = nullptr;
    QLabel* m_lanesLabel = nullptr;
    QSpinBox* m_lanesSpin = nullptr;
    std::array<QLabel*, 3> m_laneLabels{};
    std::array<QWidget*, 3> m_laneRows{};
    std::array<QDoubleSpinBox*, 3> m_laneSpins{};
    std::array<QLabel*, 3> m_laneHints{};
    QLabel* m_udlLabel = nullptr;
    QWidget* m_udlRow = nullptr;
    QDoubleSpinBox* m_udlSpin = nullptr;
    QLineEdit* m_roadX0Edit = nullptr;
    QPushButton* m_detailsButton = nullptr;
    QComboBox* m_renderModeCombo = nullptr;

    QTableView* m_profileTable = nullptr;
    QTableView* m_wheelTable = nullptr;
    QPushButton* m_addPointButton = nullptr;
    QPushButton* m_removePointButton = nullptr;
    QPushButton* m_clearPointsButton = nullptr;
    QPushButton* m_addWheelButton = nullptr;
    QPushButton* m_removeWheelButton = nullptr;
    QPushButton* m_clearWheelsButton = nullptr;
    BvPanelPair* m_loadPanels = nullptr;
};
