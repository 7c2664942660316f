# Hardening for the library and the tool, as Debian builds its packages: the
# library runs inside a privileged camera process. Linked per target, never
# through the flag variables; the Android toolchain keeps the NDK's defaults.
add_library(vekimager_hardening INTERFACE)

# vekimager_cxx_probe(VAR CONDITION [FLAG...]): VAR is ON when the
# preprocessor CONDITION holds after <cstdio> for this build's C++ compiler
# and flags (the C++ flags and its build type's, FLAGs added). The hardened
# targets are C++; a build's own flags can say what no build type's name does.
function(vekimager_cxx_probe var condition)
  set(dir ${CMAKE_BINARY_DIR}/CMakeFiles/vekimager_probes)
  file(WRITE ${dir}/${var}.cpp
    "#include <cstdio>\n#if !(${condition})\n#error not so\n#endif\nint main() { return 0; }\n")
  set(CMAKE_TRY_COMPILE_CONFIGURATION ${CMAKE_BUILD_TYPE})
  try_compile(vekimager_probe_${var} ${dir}/${var} SOURCES ${dir}/${var}.cpp COMPILE_DEFINITIONS ${ARGN})
  set(${var} ${vekimager_probe_${var}} PARENT_SCOPE)
endfunction()

if(NOT ANDROID)
  target_compile_options(vekimager_hardening INTERFACE -fstack-protector-strong -fstack-clash-protection)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    target_compile_options(vekimager_hardening INTERFACE -fcf-protection)
  endif()
  # VEKIMAGER_FORTIFY_LEVEL (2) where the build optimises and neither its flags (a distribution's
  # CPPFLAGS, a stronger level) nor the compiler set a level already. Not
  # under the sanitizers: checked calls would hide the calls from their
  # interceptors. glibc's checked calls work only where the build optimises
  # (__OPTIMIZE__).
  vekimager_cxx_probe(vekimager_optimised "defined __OPTIMIZE__")
  vekimager_cxx_probe(vekimager_fortify_set "defined _FORTIFY_SOURCE")
  if(vekimager_fortify_set)
    message(STATUS "_FORTIFY_SOURCE: the build's own")
  elseif(NOT vekimager_optimised)
    message(STATUS "_FORTIFY_SOURCE: none, the build does not optimise")
  elseif(VEKIMAGER_SANITIZE)
    message(STATUS "_FORTIFY_SOURCE: none under the sanitizers")
  else()
    target_compile_definitions(vekimager_hardening INTERFACE _FORTIFY_SOURCE=${VEKIMAGER_FORTIFY_LEVEL})
    message(STATUS "_FORTIFY_SOURCE: ${VEKIMAGER_FORTIFY_LEVEL}")
  endif()
  # Whether the binaries are to call glibc's checked printf and snprintf
  # (tests/CMakeLists.txt): glibc declares them for C++ only from level 2 and
  # through the compiler's __builtin_va_arg_pack (bits/stdio2.h), which gcc
  # has and clang has not.
  get_target_property(vekimager_fortify_definitions vekimager_hardening INTERFACE_COMPILE_DEFINITIONS)
  if(NOT vekimager_fortify_definitions)
    set(vekimager_fortify_definitions "")
  endif()
  list(TRANSFORM vekimager_fortify_definitions PREPEND -D)
  vekimager_cxx_probe(vekimager_checked_printf "__USE_FORTIFY_LEVEL > 1 && defined __va_arg_pack"
    ${vekimager_fortify_definitions})
endif()

# Relocations read-only after start-up and bound at once: the library's
# everywhere, an executable's where the NDK does not already link it so.
add_library(vekimager_relro INTERFACE)
target_link_options(vekimager_relro INTERFACE -Wl,-z,relro -Wl,-z,now)

# Executables: position independent, and vekimager_relro's.
include(CheckPIESupported)
check_pie_supported()
add_library(vekimager_hardening_executable INTERFACE)
target_link_libraries(vekimager_hardening_executable INTERFACE vekimager_hardening)
set_target_properties(vekimager_hardening_executable PROPERTIES INTERFACE_POSITION_INDEPENDENT_CODE ON)
if(NOT ANDROID)
  target_link_libraries(vekimager_hardening_executable INTERFACE vekimager_relro)
endif()
