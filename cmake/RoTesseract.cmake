# The imported target RoTesseract: the Tesseract engine and the Leptonica image library, found through
# their pkg-config files (Debian's libtesseract-dev and libleptonica-dev). Include this file where the
# target is needed.
include_guard(GLOBAL)

find_package(PkgConfig REQUIRED)
pkg_check_modules(RO_TESSERACT REQUIRED IMPORTED_TARGET GLOBAL tesseract lept)
add_library(RoTesseract ALIAS PkgConfig::RO_TESSERACT)
