# Third-party packages, all from Debian 12 (see tools/debian-packages.txt).

find_package(Qt5 5.15 REQUIRED COMPONENTS Core Gui Widgets OpenGL Network PrintSupport Concurrent Svg Test)
# Qt's test module defines the build folder for QFINDTESTDATA, which we do not use; the absolute path
# in every test's command line would keep ccache from sharing objects between checkouts.
get_target_property(qt_test_definitions Qt5::Test INTERFACE_COMPILE_DEFINITIONS)
list(FILTER qt_test_definitions EXCLUDE REGEX "^QT_TESTCASE_BUILDDIR=")
set_target_properties(Qt5::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${qt_test_definitions}")
find_package(Boost 1.74 REQUIRED COMPONENTS filesystem)
find_package(Eigen3 3.4 REQUIRED NO_MODULE)
find_package(OpenMP REQUIRED COMPONENTS CXX)
find_package(RapidJSON REQUIRED)
find_package(OpenCASCADE REQUIRED)
find_package(Threads REQUIRED)

if(NOT TARGET RapidJSON::RapidJSON)
  add_library(RapidJSON::RapidJSON INTERFACE IMPORTED)
  set_target_properties(RapidJSON::RapidJSON PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${RapidJSON_INCLUDE_DIRS}${RAPIDJSON_INCLUDE_DIRS}")
endif()

# OpenCASCADE toolkits the wrapper library and the program use.
add_library(Vantrel::OCCT INTERFACE IMPORTED)
set_target_properties(Vantrel::OCCT PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${OpenCASCADE_INCLUDE_DIR}"
  INTERFACE_LINK_LIBRARIES "TKernel;TKMath;TKG2d;TKG3d;TKGeomBase;TKGeomAlgo;TKBRep;TKTopAlgo;TKBool;TKBO;TKPrim;TKFillet;TKOffset;TKMesh;TKShHealing;TKXSBase;TKIGES;TKSTEP;TKSTEPBase;TKSTEPAttr;TKSTEP209")

# SuiteSparse's UMFPACK has no CMake package in Debian 12.
find_path(UMFPACK_INCLUDE_DIR umfpack.h PATH_SUFFIXES suitesparse REQUIRED)
find_library(UMFPACK_LIBRARY umfpack REQUIRED)
find_library(AMD_LIBRARY amd REQUIRED)
find_library(SUITESPARSECONFIG_LIBRARY suitesparseconfig REQUIRED)
add_library(Vantrel::UMFPACK INTERFACE IMPORTED)
set_target_properties(Vantrel::UMFPACK PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${UMFPACK_INCLUDE_DIR}"
  INTERFACE_LINK_LIBRARIES "${UMFPACK_LIBRARY};${AMD_LIBRARY};${SUITESPARSECONFIG_LIBRARY}")

# QScintilla for Qt 5 ships no CMake config in Debian.
find_path(QSCINTILLA_INCLUDE_DIR Qsci/qsciscintilla.h PATHS /usr/include/x86_64-linux-gnu/qt5 REQUIRED)
find_library(QSCINTILLA_LIBRARY qscintilla2_qt5 REQUIRED)
add_library(Vantrel::QScintilla INTERFACE IMPORTED)
set_target_properties(Vantrel::QScintilla PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${QSCINTILLA_INCLUDE_DIR}"
  INTERFACE_LINK_LIBRARIES "${QSCINTILLA_LIBRARY};Qt5::Widgets;Qt5::PrintSupport")

# Netgen 6.2: the libraries live in the multiarch netgen/ folder. Debian's build was made with
# OCCGEOMETRY, _OCC64 and PARALLEL, which change class layouts, so every includer must define them.
set(NETGEN_LIBRARY_DIR /usr/lib/x86_64-linux-gnu/netgen)
find_package(MPI REQUIRED COMPONENTS C)
add_library(Vantrel::Netgen INTERFACE IMPORTED)
set_target_properties(Vantrel::Netgen PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "/usr/include/netgen;/usr/include/netgen/include;/usr/include/netgen/occ;${MPI_C_INCLUDE_DIRS}"
  INTERFACE_COMPILE_DEFINITIONS "OCCGEOMETRY;_OCC64;PARALLEL;OMPI_SKIP_MPICXX"
  INTERFACE_LINK_LIBRARIES "${NETGEN_LIBRARY_DIR}/libocc.so;${NETGEN_LIBRARY_DIR}/libinterface.so;${NETGEN_LIBRARY_DIR}/libmesh.so;${NETGEN_LIBRARY_DIR}/libngcore.so;${NETGEN_LIBRARY_DIR}/libnglib.so;Vantrel::OCCT"
  INTERFACE_LINK_OPTIONS "-Wl,-rpath,${NETGEN_LIBRARY_DIR}")

if(VANTREL_BUILD_TESTS)
  find_package(GTest REQUIRED)
  # The update-check tests serve compressed bodies made with zlib (Debian zlib1g-dev).
  find_package(ZLIB REQUIRED)
endif()
