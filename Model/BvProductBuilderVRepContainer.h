#pragma once

#include <QMetaType>
#include <boost/shared_ptr.hpp>
#include <vector>

class HxShape;

// The display shapes of one product (structure first, then footings, then soil), handed out by
// value; the shapes themselves are shared with the builder.
using BvProductBuilderVRepContainer = std::vector<boost::shared_ptr<HxShape>>;

Q_DECLARE_METATYPE(BvProductBuilderVRepContainer)

// Registers BvProductBuilderVRepContainer under its own name, so queued signals and QVariants can
// carry it; returns the metatype id. Safe to call more than once.
int registerProductBuilderVRepContainerMetaType();
