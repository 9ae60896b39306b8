/*
 * Chooses export or import linkage for the library's symbols, depending on OVBASE_LIBRARY.
 */
#pragma once

#include <QtGlobal>

#if defined(OVBASE_LIBRARY)
#define OVBASE_EXPORT Q_DECL_EXPORT
#else
#define OVBASE_EXPORT Q_DECL_IMPORT
#endif
