# Android through the NDK's own toolchain file, found from the environment.
# Stops with a message that names the variable when no NDK is there.
if(DEFINED ENV{ANDROID_NDK_HOME} AND NOT "$ENV{ANDROID_NDK_HOME}" STREQUAL "")
  set(_vekimager_ndk "$ENV{ANDROID_NDK_HOME}")
elseif(DEFINED ENV{ANDROID_NDK} AND NOT "$ENV{ANDROID_NDK}" STREQUAL "")
  set(_vekimager_ndk "$ENV{ANDROID_NDK}")
else()
  message(FATAL_ERROR "No Android NDK: set ANDROID_NDK_HOME (or ANDROID_NDK) to the NDK's folder.")
endif()

set(_vekimager_ndk_toolchain "${_vekimager_ndk}/build/cmake/android.toolchain.cmake")
if(NOT EXISTS "${_vekimager_ndk_toolchain}")
  message(FATAL_ERROR "ANDROID_NDK_HOME/ANDROID_NDK is ${_vekimager_ndk}, which has no build/cmake/android.toolchain.cmake.")
endif()
include("${_vekimager_ndk_toolchain}")
