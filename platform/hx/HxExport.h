/*
 * Exports the library's symbols when built with HX_LIBRARY, imports them otherwise.
 */
#pragma once

#include <QtGlobal>

#if defined(HX_LIBRARY)
#define HX_EXPORT Q_DECL_EXPORT
#else
#define HX_EXPORT Q_DECL_IMPORT
#endif
