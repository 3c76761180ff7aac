# GoogleTest for the Windows test programs, built from the source that Debian's
# libgtest-dev ships (/usr/src/googletest), so that the same version tests both
# platforms. Its own build gives GTest::gtest and GTest::gtest_main.
set(quillmark_googletest_source /usr/src/googletest CACHE PATH "GoogleTest's source")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(${quillmark_googletest_source} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
