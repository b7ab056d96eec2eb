# A Debian package of the installed tree: `cpack -G DEB` in the build
# directory. Its dependencies are worked out by dpkg-shlibdeps from the
# binaries, so they follow whatever the program links.
set(CPACK_PACKAGE_NAME tallyvane)
set(CPACK_PACKAGE_VENDOR "Merrowby")
set(CPACK_PACKAGE_CONTACT "Merrowby <support@merrowby.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Stock keeping for the small shop")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Tallyvane keeps the vendors who supply a shop, the items it stocks, every order,\n"
    "receipt and sale recorded against each item, and the customers who bought them.\n"
    "The companion tool tavrin-cli works on the same data files.")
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
include(CPack)
