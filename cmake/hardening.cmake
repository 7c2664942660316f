# Hardening for the library and the tool, as Debian builds its packages: the
# library runs inside a privileged camera process. Linked per target, never
# through the flag variables; the Android toolchain keeps the NDK's defaults.
add_library(vekimager_hardening INTERFACE)
# The optimised build types, the only ones where glibc's checked calls work
# (tests/CMakeLists.txt runs hardening-check on them).
set(vekimager_optimised_build_types Release RelWithDebInfo MinSizeRel)
string(REPLACE ";" "," vekimager_optimised_configs "${vekimager_optimised_build_types}")
if(NOT ANDROID)
  target_compile_options(vekimager_hardening INTERFACE -fstack-protector-strong -fstack-clash-protection)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    target_compile_options(vekimager_hardening INTERFACE -fcf-protection)
  endif()
  # Checked calls would hide the calls from the sanitizers' interceptors.
  # -U first: some compilers define it already.
  if(NOT VEKIMAGER_SANITIZE)
    target_compile_options(vekimager_hardening INTERFACE
      "$<$<CONFIG:${vekimager_optimised_configs}>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  endif()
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
