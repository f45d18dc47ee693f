# Compiler launcher, linker and warning flags shared by every target.

find_program(VELMO_CCACHE ccache)
if(VELMO_CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${VELMO_CCACHE})
endif()

find_program(VELMO_MOLD mold)
if(VELMO_MOLD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
   AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12.1)
  add_link_options(-fuse-ld=mold)
endif()

option(VELMO_WERROR "Treat warnings of the project's own code as errors" ON)

function(velmo_target_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(VELMO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
