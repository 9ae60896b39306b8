#include "BvProductBuilderVRepContainer.h"

int registerProductBuilderVRepContainerMetaType()
{
    return qRegisterMetaType<BvProductBuilderVRepContainer>("BvProductBuilderVRepContainer");
}
