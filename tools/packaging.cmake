# A Debian package of the installed tree: `cpack -G DEB` in the build
# directory. Its dependencies are worked out by dpkg-shlibdeps from the
# binaries, so they follow whatever the program links.
set(CPACK_PACKAGE_NAME tallyvane)
set(CPACK_PACKAGE_VENDOR "Merrowby")
set(CPACK_PACKAGE_CONTACT "Merrowby <support@merrowby.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Stock keeping for the small shop")
# Debian's tools show the description in lines of at most 80 characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Tallyvane keeps the vendors who supply a shop, the items it stocks,\n"
    "every order, receipt and sale recorded against each item, and the\n"
    "customers who bought them. The companion tool tavrin-cli works on the\n"
    "same data files.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so no binary names them: Qt's window-system plugins,
# and the opener of the help documents.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-liberation2")
# The picture library ships in the package itself.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/resource_library)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian/drop_ldconfig_scripts.cmake)
include(CPack)

# What every Debian package carries in its documentation folder: the
# copyright file and, for a package that is its own upstream, changelog.gz.
set(package_docs ${CMAKE_BINARY_DIR}/package-docs)
find_program(TAVRIN_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${package_docs}/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/debian/changelog
            ${package_docs}/changelog
    COMMAND ${TAVRIN_GZIP} -9nf ${package_docs}/changelog
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog
    COMMENT "Compressing the package's changelog"
    VERBATIM)
add_custom_target(tavrin_package_docs ALL DEPENDS ${package_docs}/changelog.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${package_docs}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tallyvane)
