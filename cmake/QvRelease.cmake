# The release for Windows users: `cpack` in a Windows build folder makes one
# ZIP archive, Quorvane-VERSION-win64.zip or -win32.zip, holding one folder
# with quorvane.exe, its click sound, a read-me and the licence. The two texts
# go out with Windows line ends, for Notepad.

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(QV_RELEASE_ARCH win64)
else()
  set(QV_RELEASE_ARCH win32)
endif()

# qv_release_text(IN OUT): IN with the project's variables filled in and every
# line ended by a carriage return and a line feed.
function(qv_release_text in out)
  configure_file(${in} ${out}.lf @ONLY)
  file(READ ${out}.lf text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${out} "${text}")
endfunction()

set(release_dir ${CMAKE_BINARY_DIR}/release)
qv_release_text(${PROJECT_SOURCE_DIR}/cmake/release/ReadMe.txt.in ${release_dir}/ReadMe.txt)
qv_release_text(${PROJECT_SOURCE_DIR}/LICENSE ${release_dir}/LICENSE.txt)

install(TARGETS quorvane RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/assets/Quorv1 ${release_dir}/ReadMe.txt ${release_dir}/LICENSE.txt
        DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Quorvane)
set(CPACK_PACKAGE_VENDOR "The Quorvane developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Chat-room mail server for the AOL 4.0 client")
set(CPACK_PACKAGE_FILE_NAME Quorvane-${PROJECT_VERSION}-${QV_RELEASE_ARCH})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
include(CPack)
