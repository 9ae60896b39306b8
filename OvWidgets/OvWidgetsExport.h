/*
 * Marks the library's symbols as exported when OVWIDGETS_LIBRARY is defined and as imported
 * otherwise.
 */
#pragma once

#include <QtGlobal>

#if defined(OVWIDGETS_LIBRARY)
#define OVWIDGETS_EXPORT Q_DECL_EXPORT
#else
#define OVWIDGETS_EXPORT Q_DECL_IMPORT
#endif
