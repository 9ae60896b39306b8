/*
 * Chooses export or import linkage for HXOCC_EXPORT by HXOCC_LIBRARY.
 */
#pragma once

#include <QtGlobal>

#if defined(HXOCC_LIBRARY)
#define HXOCC_EXPORT Q_DECL_EXPORT
#else
#define HXOCC_EXPORT Q_DECL_IMPORT
#endif
