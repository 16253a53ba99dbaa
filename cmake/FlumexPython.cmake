# Whether the Python module is built: FLUMEX_PYTHON asks for it, and it is
# built when pybind11, the interpreter's headers and NumPy are all found. Not
# in a sanitizer or fuzz build: an extension built with AddressSanitizer
# cannot be loaded into an interpreter that was not.
#
# The interpreter is Debian's own (/usr/bin/python3, whose dist-packages holds
# NumPy) unless Python3_EXECUTABLE names another: an interpreter of a version
# manager earlier on PATH would otherwise be taken and lack NumPy.
set(FLUMEX_PYTHON_MODULE OFF)
if(FLUMEX_PYTHON AND NOT FLUMEX_SANITIZE AND NOT FLUMEX_FUZZ)
  if(NOT DEFINED Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
    set(Python3_EXECUTABLE /usr/bin/python3)
  endif()
  find_package(Python3 COMPONENTS Interpreter Development.Module NumPy)
  if(Python3_FOUND)
    find_package(pybind11 CONFIG)
  endif()
  if(Python3_FOUND AND pybind11_FOUND)
    set(FLUMEX_PYTHON_MODULE ON)
    # The libraries the module links are static: their code must be
    # position-independent to go into a shared object.
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    # Where cmake --install puts the module, under the prefix: the
    # interpreter's own dist-packages, searched by Debian's Python under both
    # /usr and /usr/local.
    set(FLUMEX_PYTHON_INSTALL_DIR
      "lib/python${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}/dist-packages"
      CACHE STRING "Folder under the installation prefix for the Python module")
    message(STATUS "Python module: built for ${Python3_EXECUTABLE} ${Python3_VERSION}")
  else()
    message(STATUS "Python module: not built (needs pybind11-dev, python3-dev and python3-numpy)")
  endif()
endif()
