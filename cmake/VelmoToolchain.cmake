# Compiler launcher, linker and warning flags shared by every target.

find_program(VELMO_CCACHE ccache)
if(VELMO_CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${VELMO_CCACHE})
endif()

find_program(VELMO_MOLD mold)
if(VELMO_MOLD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
   AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12.1)
  # Each loadable segment on a page of its own: mold 1.10 can otherwise
  # start the read-only-after-relocation range (which opens with .tbss) a few
  # bytes before its segment's page, and the loader's mprotect then fails
  # with "cannot apply additional memory protection after relocation".
  add_link_options(-fuse-ld=mold -Wl,-z,separate-loadable-segments)
endif()

option(VELMO_WERROR "Treat warnings of the project's own code as errors" ON)

function(velmo_target_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(VELMO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
