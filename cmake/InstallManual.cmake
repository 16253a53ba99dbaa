# Install step of the manual page: written at install time, so the page names
# the documentation folder under the prefix being installed to (the
# configured one, `cmake --install --prefix`, or the package's), and nothing
# need be built for it beforehand. Takes FLUMEX_MANUAL_SOURCE,
# FLUMEX_MANUAL_WORK, PROJECT_VERSION, FLUMEX_DOCDIR and FLUMEX_MANDIR (both
# relative to the prefix) and GZIP_PROGRAM from the install code before it.
set(FLUMEX_DOC_DIR "${CMAKE_INSTALL_PREFIX}/${FLUMEX_DOCDIR}")
# One work folder per destination: two installs at once never share a file.
string(MD5 flumex_destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(flumex_work "${FLUMEX_MANUAL_WORK}/${flumex_destination}")
file(MAKE_DIRECTORY "${flumex_work}")
configure_file("${FLUMEX_MANUAL_SOURCE}" "${flumex_work}/flumex.1" @ONLY)
execute_process(COMMAND "${GZIP_PROGRAM}" -9 -n -c "${flumex_work}/flumex.1"
  OUTPUT_FILE "${flumex_work}/flumex.1.gz" RESULT_VARIABLE flumex_gzip)
if(NOT flumex_gzip EQUAL 0)
  message(FATAL_ERROR "gzip of the manual page failed: ${flumex_gzip}")
endif()
file(INSTALL "${flumex_work}/flumex.1.gz" DESTINATION "${CMAKE_INSTALL_PREFIX}/${FLUMEX_MANDIR}/man1")
