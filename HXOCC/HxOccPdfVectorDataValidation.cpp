/*
 * The checks run one after another and stop at the first failure, so each later check can rely on
 * the earlier ones. The coordinate count is compared only once every verb is known. The group
 * indices are read only after their list is known to have the same length as the verbs.
 */
#include "HxOccPdfVectorDataValidation.h"

bool validatePdfVectorData(const HxOccPdfVectorData& data, std::string& message)
{
    message.clear();
    if (data.verbs.size() != data.groupIndices.size())
    {
        message = "the verbs (" + std::to_string(data.verbs.size()) + ") and the group indices (" +
                  std::to_string(data.groupIndices.size()) + ") must have one entry per primitive";
        return false;
    }
    // Counted in 64 bits so that no list length can overflow the expected size.
    unsigned long long expected = 0;
    for (size_t i = 0; i < data.verbs.size(); ++i)
    {
        const int verb = data.verbs[i];
        if (verb != 0 && verb != 1)
        {
            message =
                "primitive " + std::to_string(i) + " has an unknown verb (" + std::to_string(verb) + ")";
            return false;
        }
        // A segment adds 4 and a cubic adds 8. For example, verbs {0, 1, 0} expect 4 + 8 + 4 = 16
        // coordinates.
        expected += verb == 0 ? 4 : 8;
    }
    if (expected != data.coordinates.size())
    {
        message = "the verbs describe " + std::to_string(expected) + " coordinates but " +
                  std::to_string(data.coordinates.size()) + " are present";
        return false;
    }
    for (size_t i = 0; i < data.groupIndices.size(); ++i)
    {
        const int group = data.groupIndices[i];
        // Negative indices are rejected before the cast, which would otherwise turn them into huge
        // unsigned values; the message then shows the index as the int it was.
        if (group < 0 || static_cast<size_t>(group) >= data.groups.size())
        {
            message = "primitive " + std::to_string(i) + " belongs to group " + std::to_string(group) +
                      ", which is not in a table of " + std::to_string(data.groups.size());
            return false;
        }
    }
    if (data.rotation != 0 && data.rotation != 90 && data.rotation != 180 && data.rotation != 270)
    {
        message = "the page rotation must be 0, 90, 180 or 270, not " + std::to_string(data.rotation);
        return false;
    }
    // Written so that a NaN fails the test.
    if (!(data.cropX1 - data.cropX0 > 0) || !(data.cropY1 - data.cropY0 > 0))
    {
        message = "the crop box has no area";
        return false;
    }
    // The same negated form makes zero, negative and NaN user units all fail.
    if (!(data.userUnit > 0))
    {
        message = "the user unit must be positive";
        return false;
    }
    return true;
}
