# Run by cpack after it built the package. CPack gives every package with a
# library under /usr/lib a postinst and a postrm that run ldconfig; the
# picture library is private, found through the program's run path, so
# ldconfig has nothing to do for it. The package is rebuilt without those two
# scripts, but only while they do nothing else.
find_program(DPKG_DEB dpkg-deb REQUIRED)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    set(tree ${CPACK_TOPLEVEL_DIRECTORY}/without-ldconfig)
    file(REMOVE_RECURSE ${tree})
    execute_process(COMMAND ${DPKG_DEB} --raw-extract ${package} ${tree}
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "cannot unpack ${package}")
    endif()
    set(dropped FALSE)
    foreach(script postinst postrm)
        set(path ${tree}/DEBIAN/${script})
        if(NOT EXISTS ${path})
            continue()
        endif()
        file(STRINGS ${path} lines)
        # Everything but the shebang, `set -e`, the argument test and ldconfig.
        list(FILTER lines EXCLUDE REGEX
             "^(#!/bin/sh|set -e|if \\[ \"\\$1\" = \"[a-z]+\" \\]; then|[ \t]*ldconfig|fi|[ \t]*)$")
        if(lines)
            message(FATAL_ERROR "${script} of ${package} does more than run ldconfig: ${lines}")
        endif()
        file(REMOVE ${path})
        set(dropped TRUE)
    endforeach()
    if(dropped)
        execute_process(COMMAND ${DPKG_DEB} --root-owner-group --build ${tree} ${package}
                        OUTPUT_QUIET RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "cannot rebuild ${package}")
        endif()
    endif()
    file(REMOVE_RECURSE ${tree})
endforeach()
