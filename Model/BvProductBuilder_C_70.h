#pragma once

#include "BvProductBuilderC.h"

// The K70 C culvert: a closed circular pipe of K70 sheet. Its sheet is drawn with the first plate
// set 12 pitches back instead of plate offsets, so sheet and soil block are 12 pitches deeper.
class BvProductBuilder_C_70 : public BvProductBuilderC
{
public:
    BvProductBuilder_C_70();

    BvProfileType::Value profileType() const override;
    const QString& displayName() const override;

protected:
    const std::vector<int>* plateOffsetIntervals() const override { return nullptr; }
    // Five shapes per plate (four rings and a front or back piece), the soil block, materials.
    void buildVisualShapes() override;

private:
    // New copies of the plates whose ends are turned about (cx, cy) by half a lap length of arc,
    // away from their neighbour vertex.
    static std::vector<boost::shared_ptr<HxShapeEdge>>
    extendedOnCircle(const std::vector<boost::shared_ptr<HxShapeEdge>>& plates, double cx, double cy,
                     double h);
};
