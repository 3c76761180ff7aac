# The resources of the Windows executable: the application icon, made at build
# time from the images in packaging/icons (the sizes in packaging/icons/sizes),
# the version record from the project's version, and the manifest.
find_program(QUILLMARK_ICOTOOL icotool REQUIRED)

function(quillmark_add_windows_resources target)
    set(dir ${PROJECT_SOURCE_DIR}/packaging/windows)
    set(QUILLMARK_ICO ${CMAKE_CURRENT_BINARY_DIR}/quillmark.ico)
    set(QUILLMARK_MANIFEST ${dir}/quillmark.manifest)
    set(images)
    foreach(size IN LISTS QUILLMARK_ICON_SIZES)
        list(APPEND images ${PROJECT_SOURCE_DIR}/packaging/icons/quillmark-${size}.png)
    endforeach()
    # icotool stores each image as a 32-bit bitmap with its alpha channel, in
    # the order of the list.
    add_custom_command(OUTPUT ${QUILLMARK_ICO}
        COMMAND ${QUILLMARK_ICOTOOL} --create --output=${QUILLMARK_ICO} ${images}
        DEPENDS ${images} ${PROJECT_SOURCE_DIR}/packaging/icons/sizes
        COMMENT "Making the application icon quillmark.ico"
        VERBATIM)
    add_custom_target(${target}_ico DEPENDS ${QUILLMARK_ICO})

    set(rc ${CMAKE_CURRENT_BINARY_DIR}/quillmark.rc)
    configure_file(${dir}/quillmark.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${QUILLMARK_ICO};${QUILLMARK_MANIFEST}")
    add_dependencies(${target} ${target}_ico)
    # A GUI program: no console window.
    set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE TRUE)
endfunction()
