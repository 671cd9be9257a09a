include_guard(GLOBAL)

# The hardening a distribution builds its packages with, for the project's own
# targets through the interface target qor_hardening (qor_build links it);
# GoogleTest, which a cross build compiles from source, keeps its own flags.
# QOR_HARDENING=OFF builds without it.
option(QOR_HARDENING "Build with stack protection, fortified functions and hardened linking" ON)

add_library(qor_hardening INTERFACE)
if(NOT QOR_HARDENING)
  return()
endif()

# The sanitizers intercept the C library's functions themselves, which the
# fortified ones would bypass.
if(NOT QOR_SANITIZE AND NOT QOR_BUILD_FUZZ)
  target_compile_definitions(qor_hardening INTERFACE
    $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()
target_compile_options(qor_hardening INTERFACE -fstack-protector-strong
  -Wformat -Werror=format-security)
target_link_options(qor_hardening INTERFACE -fstack-protector-strong)

if(WIN32)
  # mingw-w64's ld has no -z: ASLR with high entropy, DEP and terminal-server
  # awareness are PE characteristics. The stack protector and the fortified
  # functions come from libssp, linked in statically with the runtime.
  target_link_options(qor_hardening INTERFACE
    -Wl,--dynamicbase,--high-entropy-va,--nxcompat,--tsaware)
else()
  target_compile_options(qor_hardening INTERFACE -fstack-clash-protection -fcf-protection)
  target_link_options(qor_hardening INTERFACE -Wl,-z,relro -Wl,-z,now)
  # Position-independent executables; code that links Qt is built with -fPIC,
  # as Qt asks.
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
