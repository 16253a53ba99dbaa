# Installation and the Debian package: the program in bin/, its manual page
# in share/man/man1/, and the README, the documentation of the results files
# and the example data sets in share/doc/flumex/.
include(GNUInstallDirs)

configure_file(${PROJECT_SOURCE_DIR}/docs/flumex.1.in ${PROJECT_BINARY_DIR}/man/flumex.1 @ONLY)
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/man/flumex.1.gz
  COMMAND ${GZIP_PROGRAM} -9 -n -c ${PROJECT_BINARY_DIR}/man/flumex.1 > ${PROJECT_BINARY_DIR}/man/flumex.1.gz
  DEPENDS ${PROJECT_BINARY_DIR}/man/flumex.1
  COMMENT "Compressing the manual page")
add_custom_target(flumex_manual ALL DEPENDS ${PROJECT_BINARY_DIR}/man/flumex.1.gz)

install(TARGETS flumex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/man/flumex.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}
  FILES_MATCHING PATTERN "*.md" PATTERN "*.png" PATTERN "*.sh" PATTERN "*.sbatch")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# The Debian package. The shared libraries the program links (libpng, oneTBB,
# the C and C++ runtimes) are found by dpkg-shlibdeps; the Hershey fonts are
# read at run time and the window library is loaded only when a window opens,
# so the fonts are a dependency and SDL2 a recommendation.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "flumex")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Dam-break flood forecasting")
set(CPACK_PACKAGE_DESCRIPTION
  "FLUMEX forecasts the flood caused by the failure of one dam: the breach peak\n with tailwater submergence, its attenuation down the valley, depths and\n times of flooding at every cross section.")
set(CPACK_PACKAGE_CONTACT "FLUMEX developers <flumex@localhost>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "science")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "hershey-fonts-data")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsdl2-2.0-0")
set(CPACK_STRIP_FILES ON)
include(CPack)

# The package is built and its contents and dependencies checked as a test
# (not in the sanitizer build, whose program carries the sanitizer runtimes).
if(BUILD_TESTING AND NOT FLUMEX_SANITIZE)
  add_test(NAME DebianPackage.ContentsAndDependencies
    COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/check-package.sh ${PROJECT_BINARY_DIR} ${PROJECT_VERSION})
  set_tests_properties(DebianPackage.ContentsAndDependencies PROPERTIES TIMEOUT 240 RUN_SERIAL FALSE)
endif()
