/*
 * Formats a user warning and writes it as one line to standard error.
 */
#include "BvUserWarning.h"

#include <iostream>

void BvUserWarning::write(const std::string& subject, const std::string& text)
{
    std::cerr << ("[" + subject + "] WARNING: " + text + "\n");
}
