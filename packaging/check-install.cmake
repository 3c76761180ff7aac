# Installs the component "quillmark" into a scratch prefix and checks the tree:
# every file in its place, the icons at their sizes with alpha, and AppStream's
# check of the installed tree. Run by CTest as packaging.install_tree.
cmake_minimum_required(VERSION 3.25)

foreach(var BUILD_DIR STAGE APPSTREAM_ID ICON_SIZES APPSTREAMCLI)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "check-install.cmake needs -D${var}=...")
    endif()
endforeach()

file(REMOVE_RECURSE "${STAGE}")
execute_process(
    COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${STAGE}" --component quillmark
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(expected
    bin/quillmark
    share/applications/quillmark.desktop
    share/metainfo/${APPSTREAM_ID}.metainfo.xml
    share/icons/hicolor/scalable/apps/quillmark.svg
    share/doc/quillmark/copyright
    share/doc/quillmark/changelog.gz
    share/man/man1/quillmark.1.gz)
foreach(size IN LISTS ICON_SIZES)
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/quillmark.png)
endforeach()

set(failures "")
foreach(file IN LISTS expected)
    if(NOT EXISTS "${STAGE}/${file}")
        string(APPEND failures "missing: ${file}\n")
    endif()
endforeach()

file(GLOB_RECURSE installed RELATIVE "${STAGE}" "${STAGE}/*")
foreach(file IN LISTS installed)
    if(NOT file IN_LIST expected)
        string(APPEND failures "not expected: ${file}\n")
    endif()
endforeach()

# A PNG's IHDR: width and height (4 bytes each, big-endian) from byte 16, then the
# bit depth and the colour type; 8 and 6 mean 8-bit RGBA.
foreach(size IN LISTS ICON_SIZES)
    set(png "${STAGE}/share/icons/hicolor/${size}x${size}/apps/quillmark.png")
    if(EXISTS "${png}")
        file(READ "${png}" ihdr OFFSET 16 LIMIT 10 HEX)
        math(EXPR side "${size}" OUTPUT_FORMAT HEXADECIMAL)
        string(SUBSTRING "${side}" 2 -1 side)
        string(LENGTH "${side}" digits)
        math(EXPR pad "8 - ${digits}")
        string(REPEAT "0" ${pad} zeros)
        string(TOLOWER "${zeros}${side}${zeros}${side}0806" want)
        if(NOT ihdr STREQUAL want)
            string(APPEND failures "${size}x${size} icon: header ${ihdr}, expected ${want}\n")
        endif()
    endif()
endforeach()

# The compressed documents: gzip's magic, deflate, no flags (so no stored file
# name) and a zero time stamp, so that two builds give the same bytes.
foreach(file share/doc/quillmark/changelog.gz share/man/man1/quillmark.1.gz)
    if(EXISTS "${STAGE}/${file}")
        file(READ "${STAGE}/${file}" header LIMIT 8 HEX)
        if(NOT header STREQUAL "1f8b080000000000")
            string(APPEND failures "${file}: gzip header ${header}, expected 1f8b080000000000\n")
        endif()
    endif()
endforeach()

execute_process(
    COMMAND ${APPSTREAMCLI} validate-tree --no-net --pedantic --strict
            --override=cid-maybe-not-rdns=pedantic "${STAGE}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
message("${output}")
if(NOT result EQUAL 0)
    string(APPEND failures "appstreamcli validate-tree failed: ${result}\n")
endif()

if(failures)
    message(FATAL_ERROR "install tree in ${STAGE}:\n${failures}")
endif()
message("install tree in ${STAGE} is complete")
