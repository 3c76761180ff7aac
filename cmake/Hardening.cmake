# Hardening of the programs, per platform.
#  Linux (ELF), as Debian builds its packages: position-independent executables,
#   stack protector, read-only relocations bound at start-up (RELRO, BIND_NOW).
#  Windows (PE, MinGW-w64): address space layout randomisation with high-entropy
#   addresses and data execution prevention (the linker's dynamicbase,
#   high-entropy-va and nxcompat), the stack protector with libssp.
# Both: fortified C library calls in optimised builds (the checks need the
# optimiser; a debug build would only warn).
option(QUILLMARK_HARDENING "Build with the hardening flags" ON)

if(QUILLMARK_HARDENING)
    set(quillmark_fortify "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
    if(WIN32)
        set(quillmark_hardening_compile -fstack-protector-strong)
        # The stack protector at link time pulls in libssp (statically, as the
        # rest of the runtime).
        set(quillmark_hardening_link
            -fstack-protector-strong LINKER:--dynamicbase LINKER:--high-entropy-va LINKER:--nxcompat)
    else()
        include(CheckPIESupported)
        check_pie_supported(LANGUAGES CXX)
        set(CMAKE_POSITION_INDEPENDENT_CODE ON)
        set(quillmark_hardening_compile -fstack-protector-strong)
        set(quillmark_hardening_link LINKER:-z,relro LINKER:-z,now)
    endif()
    add_compile_options(${quillmark_hardening_compile} "${quillmark_fortify}")
    add_link_options(${quillmark_hardening_link})
    string(REPLACE ";" " " quillmark_compile_shown "${quillmark_hardening_compile}")
    string(REPLACE ";" " " quillmark_link_shown "${quillmark_hardening_link}")
    message(STATUS "Hardening (${CMAKE_SYSTEM_NAME}): compile ${quillmark_compile_shown}"
                   " (-D_FORTIFY_SOURCE=2 when optimised), link ${quillmark_link_shown}")
endif()
