# Installs the library, its header, a CMake package and a pkg-config file,
# all under the GNUInstallDirs folders and relocatable with the prefix.
include(CMakePackageConfigHelpers)

set(vekimager_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/vekimager_utils)

install(TARGETS vekimager_utils EXPORT vekimager_utilsTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES include/vekimager_utils.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT vekimager_utilsTargets
  NAMESPACE vekimager_utils::
  DESTINATION ${vekimager_cmake_dir})

configure_package_config_file(cmake/vekimager_utilsConfig.cmake.in
  ${PROJECT_BINARY_DIR}/vekimager_utilsConfig.cmake
  INSTALL_DESTINATION ${vekimager_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/vekimager_utilsConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/vekimager_utilsConfig.cmake
  ${PROJECT_BINARY_DIR}/vekimager_utilsConfigVersion.cmake
  DESTINATION ${vekimager_cmake_dir})

# The .pc finds the prefix from its own folder, so the install can move.
file(RELATIVE_PATH VEKIMAGER_PC_PREFIX
  /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
# No libcrypto in it: only the shared library is installed, which names its
# libcrypto itself, and a consumer needs no OpenSSL development files.
configure_file(cmake/vekimager_utils.pc.in ${PROJECT_BINARY_DIR}/vekimager_utils.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/vekimager_utils.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
