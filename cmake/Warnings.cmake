# Strict warnings for the project's own targets; errors when QUILLMARK_WERROR is on.
add_library(quillmark_warnings INTERFACE)
target_compile_options(quillmark_warnings INTERFACE
    -Wall -Wextra -Wpedantic
    -Wshadow -Wconversion -Wsign-conversion
    -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
    -Woverloaded-virtual -Wnull-dereference -Wdouble-promotion
    -Wimplicit-fallthrough
    $<$<BOOL:${QUILLMARK_WERROR}>:-Werror>)
# The Windows build is optimised (-O3), where GCC's null-dereference analysis
# reports paths through Qt's inlined containers that never run; it stays a
# warning there.
if(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(quillmark_warnings INTERFACE -Wno-error=null-dereference)
endif()
