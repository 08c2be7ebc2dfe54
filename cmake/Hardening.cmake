# Debian's hardening flags (what dpkg-buildflags gives a package): position
# independent executable, stack protector, read-only relocations bound at
# start-up, and, in optimised builds, glibc's checked string and memory
# functions. AddressSanitizer and the fuzz build instrument those functions
# themselves, so fortify is left out there.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong)
add_link_options(-Wl,-z,relro -Wl,-z,now)
if(NOT PELTRANO_SANITIZE AND NOT PELTRANO_FUZZ)
  # _FORTIFY_SOURCE needs optimisation; a Debug build would only warn.
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()
