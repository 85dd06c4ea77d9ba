# The imported target RoOpenCV: OpenCV core and imgproc. Debian's runtime and -dev packages of the two
# modules ship no CMake package, so the libraries and headers are looked up directly when
# find_package finds nothing. Include this file where the target is needed.
include_guard(GLOBAL)

find_package(OpenCV QUIET COMPONENTS core imgproc)
add_library(RoOpenCV INTERFACE IMPORTED GLOBAL)
if(OpenCV_FOUND)
  target_include_directories(RoOpenCV INTERFACE ${OpenCV_INCLUDE_DIRS})
  target_link_libraries(RoOpenCV INTERFACE opencv_core opencv_imgproc)
else()
  find_path(RO_OPENCV_INCLUDE_DIR opencv2/core.hpp PATH_SUFFIXES opencv4 REQUIRED)
  find_library(RO_OPENCV_CORE_LIBRARY opencv_core REQUIRED)
  find_library(RO_OPENCV_IMGPROC_LIBRARY opencv_imgproc REQUIRED)
  target_include_directories(RoOpenCV INTERFACE ${RO_OPENCV_INCLUDE_DIR})
  target_link_libraries(RoOpenCV INTERFACE ${RO_OPENCV_IMGPROC_LIBRARY} ${RO_OPENCV_CORE_LIBRARY})
endif()
