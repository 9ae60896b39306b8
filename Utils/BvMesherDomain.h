#pragma once

#include <cstdint>
#include <vector>

// The plain mesh of one product or of the whole battery, from which the analysis model is built.
// Element records refer to nodes by 0-based index into nodes, and a node's id equals its index;
// element kinds are the flag bits below. Coordinates are metres (x horizontal, y vertical).
struct BvMesherDomain
{
    // Element kinds (one single bit per element).
    enum Flags : std::int32_t
    {
        SoilTriangle = 2,
        ConcreteTriangle = 4,
        SteelLine = 8,
        SteelConcreteInterface = 0x10,
        SteelSoilInterface = 0x20,
        ConcreteSoilInterface = 0x40,
        TopLayerTriangle = 0x80,
        SkylineTopLayerInterface = 0x100
    };

    struct node
    {
        double x = 0.0;
        double y = 0.0;
        double z = 0.0; // 0 in the planar model
        std::int32_t id = 0;
        std::int32_t stage = 0;
        bool fixX = false;
        bool fixY = false;
        bool fixRotation = false;
        std::int32_t constraintTag = -1; // -1: no label for the support
    };

    struct line_element
    {
        std::int64_t node0 = 0;
        std::int64_t node1 = 0;
        std::int32_t id = 0;
        std::int32_t stage = 0;
        std::int32_t flags = 0;
        std::int32_t product = -1; // product row, the builder's position in the battery
    };

    struct triangle_element
    {
        std::int64_t node0 = 0;
        std::int64_t node1 = 0;
        std::int64_t node2 = 0;
        std::int32_t id = 0;
        std::int32_t stage = 0;
        std::int32_t flags = 0;
        std::int32_t product = -1;
        std::int32_t side = -1; // 0 or 1 on the two footings of a product
    };

    // a0, a1: the structure-side edge; b0, b1: the matching nodes of the region around it.
    struct cohesive_element
    {
        std::int64_t a0 = 0;
        std::int64_t a1 = 0;
        std::int64_t b0 = 0;
        std::int64_t b1 = 0;
        std::int32_t id = 0;
        std::int32_t stage = 0;
        std::int32_t flags = 0;
    };

    struct line_quadratic_element
    {
        std::int64_t node0 = 0;
        std::int64_t node1 = 0;
        std::int64_t mid = 0;
        std::int32_t id = 0;
        std::int32_t stage = 0;
        std::int32_t flags = 0;
        std::int32_t product = -1;
    };

    // mid01, mid12, mid20: midside nodes of the edges node0-node1, node1-node2, node2-node0.
    struct triangle_quadratic_element
    {
        std::int64_t node0 = 0;
        std::int64_t node1 = 0;
        std::int64_t node2 = 0;
        std::int64_t mid01 = 0;
        std::int64_t mid12 = 0;
        std::int64_t mid20 = 0;
        std::int32_t id = 0;
        std::int32_t stage = 0;
        std::int32_t flags = 0;
        std::int32_t product = -1;
        std::int32_t side = -1;
        std::int32_t topLayer = -1; // index of the top layer on top-layer triangles
    };

    // Side A (structure edge: ends, midside), then side B in the same order; the analysis interface
    // element takes the six nodes in this order.
    struct cohesive_quadratic_element
    {
        std::int64_t a0 = 0;
        std::int64_t a1 = 0;
        std::int64_t aMid = 0;
        std::int64_t b0 = 0;
        std::int64_t b1 = 0;
        std::int64_t bMid = 0;
        std::int32_t id = 0;
        std::int32_t stage = 0;
        std::int32_t flags = 0;
    };

    std::vector<node> nodes;
    std::vector<line_element> lineElements;
    std::vector<triangle_element> triangleElements;
    std::vector<cohesive_element> cohesiveElements;
    std::vector<line_quadratic_element> lineQuadraticElements;
    std::vector<triangle_quadratic_element> triangleQuadraticElements;
    std::vector<cohesive_quadratic_element> cohesiveQuadraticElements;
};
