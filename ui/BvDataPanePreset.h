#pragma once

#include <QWidget>
#include <map>
#include <vector>

class BvDocumentData;
class BvDoubleLineEditDelegate;
class BvNumericEdit;
class QSpinBox;
class QTimer;

// The Geometry task page: the battery of culverts, the soil layers and the asphalt (top) layers as
// tables, their counts as debounced spin boxes, and the two mesh sizes. Edits go straight to the
// application manager's document data; the page follows the document's change signals.
class BvDataPanePreset : public QWidget
{
    Q_OBJECT

public:
    explicit BvDataPanePreset(QWidget* parent = nullptr);
    ~BvDataPanePreset() override;

    // The product types (BvProductType) of each corrugation profile (BvProfileType) that has one, both
    // ascending, from the builder registry. Built on first use (thread-safe) and kept for the process.
    static const std::map<int, std::vector<int>>& profileProductTypes();

private slots:
    void onProductDataCountChanged(int n);
    void onSpinCountChanged(int n);
    void onNumLayersChanged(int n);
    void onSpinNumLayersChanged(int n);
    void onTopLayerCountChanged(size_t n);
    void onSpinTopLayerCountChanged(int n);
    void onMeshSizesChanged();
    // A value typed into the soil or top-layer table was refused: says why.
    void onValueRefused(const QString& message);

private:
    QWidget* buildCulvertGroup(QWidget* parent);
    QWidget* buildSoilGroup(QWidget* parent);
    QWidget* buildAsphaltGroup(QWidget* parent);
    // Starts (or restarts) the count's single-shot timer, made on first use, which runs apply.
    void restartDebounce(QTimer*& timer, void (BvDataPanePreset::*apply)());
    void applyCount();
    void applyNumLayers();
    void applyTopLayerCount();

    BvDocumentData& m_data;
    QSpinBox* m_countSpin = nullptr;
    QSpinBox* m_numLayersSpin = nullptr;
    QSpinBox* m_topLayerSpin = nullptr;
    BvDoubleLineEditDelegate* m_layerNumbers = nullptr;
    BvNumericEdit* m_meshSizeFine = nullptr;
    BvNumericEdit* m_meshSizeSoil = nullptr;
    QTimer* m_countTimer = nullptr;
    QTimer* m_numLayersTimer = nullptr;
    QTimer* m_topLayerTimer = nullptr;
};
