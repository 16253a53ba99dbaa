# Installation and the Debian packages: the program in bin/, its manual page
# in share/man/man1/, and in share/doc/flumex/ the README with the documents
# of docs/ beside it in docs/ (so the README's links hold), the licence and
# the example data sets (the component "program", the package flumex); the
# Python module, when it is built, in the interpreter's dist-packages
# (python/CMakeLists.txt; the component "python", the package
# python3-flumex).
include(GNUInstallDirs)

install(TARGETS flumex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
# The manual page names the documentation folder under the prefix installed
# to; it is written by the install step itself (cmake/InstallManual.cmake).
find_program(GZIP_PROGRAM gzip REQUIRED)
install(CODE "
  set(FLUMEX_MANUAL_SOURCE \"${PROJECT_SOURCE_DIR}/docs/flumex.1.in\")
  set(FLUMEX_MANUAL_WORK \"${PROJECT_BINARY_DIR}/man\")
  set(PROJECT_VERSION \"${PROJECT_VERSION}\")
  set(FLUMEX_DOCDIR \"${CMAKE_INSTALL_DOCDIR}\")
  set(FLUMEX_MANDIR \"${CMAKE_INSTALL_MANDIR}\")
  set(GZIP_PROGRAM \"${GZIP_PROGRAM}\")" COMPONENT program)
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/InstallManual.cmake COMPONENT program)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
  DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT program)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR}
  COMPONENT program)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs
  COMPONENT program
  FILES_MATCHING PATTERN "*.md" PATTERN "*.png" PATTERN "*.sh" PATTERN "*.sbatch")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
  COMPONENT program)

# The Debian packages, one per component. The shared libraries each links
# (libpng, oneTBB, GDAL, the C and C++ runtimes) are found by dpkg-shlibdeps;
# the Hershey fonts are read at run time and the window library is loaded
# only when a window opens, so the fonts are a dependency of the program and
# SDL2 a recommendation. The module's package depends on the program's of the
# same version (the fonts, the documents and the examples it names), on the
# interpreter of the version it was built for, and on NumPy, imported with
# the module.
set(CPACK_GENERATOR "DEB")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program)
set(CPACK_PACKAGE_NAME "flumex")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Dam-break flood forecasting")
set(CPACK_PACKAGE_CONTACT "FLUMEX developers <flumex@localhost>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME "flumex")
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION "science")
string(CONCAT CPACK_DEBIAN_PROGRAM_DESCRIPTION
  "FLUMEX forecasts the flood caused by the failure of one dam: the breach peak "
  "with tailwater submergence, its attenuation down the valley, depths and "
  "times of flooding at every cross section.")
set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS "hershey-fonts-data")
set(CPACK_DEBIAN_PROGRAM_PACKAGE_RECOMMENDS "libsdl2-2.0-0")
if(FLUMEX_PYTHON_MODULE)
  list(APPEND CPACK_COMPONENTS_ALL python)
  set(CPACK_DEBIAN_PROGRAM_PACKAGE_SUGGESTS "python3-flumex")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME "python3-flumex")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION "python")
  string(CONCAT CPACK_DEBIAN_PYTHON_DESCRIPTION
    "The Python module flumex: data sets, studies, ensembles and flood maps "
    "of FLUMEX as Python objects and NumPy arrays, computed by the program's "
    "own code, for scripts and notebooks.")
  math(EXPR flumex_next_python_minor "${Python3_VERSION_MINOR} + 1")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
    "flumex (= ${PROJECT_VERSION}), python3 (>= ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}), python3 (<< ${Python3_VERSION_MAJOR}.${flumex_next_python_minor}), python3-numpy")
endif()
set(CPACK_STRIP_FILES ON)
include(CPack)

# The package is built and its contents and dependencies checked as a test
# (not in the sanitizer build, whose program carries the sanitizer runtimes).
if(BUILD_TESTING AND NOT FLUMEX_SANITIZE)
  add_test(NAME DebianPackage.ContentsAndDependencies
    COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/check-package.sh ${PROJECT_BINARY_DIR} ${PROJECT_VERSION})
  set_tests_properties(DebianPackage.ContentsAndDependencies PROPERTIES TIMEOUT 240 RUN_SERIAL FALSE)
  add_test(NAME Install.ManualPageAndLinksUnderTheConfiguredPrefix
    COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/check-install.sh ${PROJECT_BINARY_DIR}
      ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_DOCDIR})
  set_tests_properties(Install.ManualPageAndLinksUnderTheConfiguredPrefix PROPERTIES TIMEOUT 120)
endif()
if(BUILD_TESTING)
  add_test(NAME Scripts.JobsPackagesAndTheExampleLog
    COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/check-scripts.sh ${PROJECT_SOURCE_DIR})
endif()
