# Hardening of the programs, as Debian builds its packages: position-independent
# executables, stack protector, read-only relocations bound at start-up
# (RELRO, BIND_NOW), and fortified C library calls in optimised builds (the
# checks need the optimiser; a debug build would only warn).
option(QUILLMARK_HARDENING "Build with the hardening flags" ON)

if(QUILLMARK_HARDENING)
    include(CheckPIESupported)
    check_pie_supported(LANGUAGES CXX)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    add_compile_options(
        -fstack-protector-strong
        "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
    add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
