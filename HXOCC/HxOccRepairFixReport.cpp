#include "HxOccRepairFixReport.h"

#include <ShapeFix_Shape.hxx>

std::string globalFixReport(bool performed, const ShapeFix_Shape& tool)
{
    const char* const failed = " - Failed.\n";
    // The tool answers false when it found nothing to fix; its DONE bits then only name the kind of
    // shape it looked at, so only a FAIL bit says that it failed.
    if (!performed)
        return tool.Status(ShapeExtend_FAIL) ? failed : " - Nothing done, shape is OK.\n";
    if (tool.Status(ShapeExtend_OK))
        return " - Nothing done, shape is OK.\n";
    static const char* const doneLines[] = {" - Some free edge fixed.\n",   " - Some free wire fixed.\n",
                                            " - Some free face fixed.\n",   " - Some free shell fixed.\n",
                                            " - Some free solid fixed.\n",  " - Some entity (D6) fixed.\n",
                                            " - Some entity (D7) fixed.\n", " - Some entity (D8) fixed.\n"};
    static const ShapeExtend_Status doneBits[] = {ShapeExtend_DONE1, ShapeExtend_DONE2, ShapeExtend_DONE3,
                                                  ShapeExtend_DONE4, ShapeExtend_DONE5, ShapeExtend_DONE6,
                                                  ShapeExtend_DONE7, ShapeExtend_DONE8};
    std::string text;
    for (int i = 0; i < 8; ++i)
        if (tool.Status(doneBits[i]))
            text += doneLines[i];
    if (tool.Status(ShapeExtend_FAIL))
        text += failed;
    return text;
}
