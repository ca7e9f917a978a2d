# vantrel_warnings(target): the project's warning set, errors in CI (VANTREL_WERROR).
add_library(vantrel_warnings INTERFACE)
target_compile_options(vantrel_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wcast-align
  -Wformat=2 -Wimplicit-fallthrough -Wno-unused-parameter)
if(VANTREL_WERROR)
  target_compile_options(vantrel_warnings INTERFACE -Werror)
endif()

function(vantrel_warnings target)
  target_link_libraries(${target} PRIVATE vantrel_warnings)
endfunction()
