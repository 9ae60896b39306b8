#pragma once

#include "BvDocumentContents.h"
#include "BvMeshResultsSnapshot.h"

#include <string>

// Document text in memory, for the tests and the fuzz target (no test framework needed).
namespace DocumentTest
{
// BvDocumentSerializer::write into a string.
std::string writeText(const BvDocumentContents& contents, const BvMeshResultsSnapshot* results = nullptr);
// BvDocumentSerializer::read from a string; its exceptions pass to the caller.
BvDocumentContents readText(const std::string& text, BvMeshResultsSnapshot* results = nullptr);
} // namespace DocumentTest
