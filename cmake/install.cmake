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

# The .pc finds the prefix from its own folder, so the install can move;
# installed under /usr it names /usr itself, so that pkg-config knows the
# folders for the system's and gives no -I or -L for them. Which is decided
# when it is installed: `cmake --install --prefix` may name another prefix
# than the build's. No libcrypto in it: only the shared library is installed,
# which names its libcrypto itself, and a consumer needs no OpenSSL
# development files.
file(RELATIVE_PATH VEKIMAGER_PC_PREFIX
  /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" VEKIMAGER_PC_PREFIX "\${pcfiledir}/${VEKIMAGER_PC_PREFIX}")
configure_file(cmake/vekimager_utils.pc.in ${PROJECT_BINARY_DIR}/vekimager_utils.pc @ONLY)
set(VEKIMAGER_PC_PREFIX /usr)
configure_file(cmake/vekimager_utils.pc.in ${PROJECT_BINARY_DIR}/pc-usr/vekimager_utils.pc @ONLY)
install(CODE "
  set(vekimager_pc ${PROJECT_BINARY_DIR}/vekimager_utils.pc)
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(vekimager_pc ${PROJECT_BINARY_DIR}/pc-usr/vekimager_utils.pc)
  endif()
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig\"
    TYPE FILE FILES \"\${vekimager_pc}\")")
